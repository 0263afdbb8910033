// What the pixel storage calls of colour management. Kept in a unit of its
// own: the storage tests link their own stand-ins for these.
#include "cmm/CMMProcessing.h"
#include "cmm/ManagerCMM.h"

namespace Tavro::DataStorage {

// The facade is constructed on the first call and shared from then on.
cManagerCMM_Profile& cManagerCMM_Profile::instance() {
  static cManagerCMM_Profile facade;
  return facade;
}

CMM::ProfilePtr cManagerCMM_Profile::profile(const QString& name) {
  CMM::cManagerCMM_Profile* m = CMM::cManagerCMM_Profile::instance();
  return m ? m->profile(name) : CMM::ProfilePtr();
}

// An empty result means either that no conversion is needed or that none could be set up; the
// caller cannot tell which from result alone. The profile arguments are also outputs: a missing
// one may be replaced by the built-in for its colour model.
void convertPixels(CMM::cProcessing::ptr_t& result, const PixelFormat& src, CMM::ProfilePtr& srcProfile,
                   const PixelFormat& dst, CMM::ProfilePtr& dstProfile, int intent, int proofingIntent, int flags) {
  result.reset();
  const int sm = colorModelOf(src), dm = colorModelOf(dst);
  if (sm == dm && srcProfile == dstProfile) return;
  CMM::cManagerCMM_Profile* pm = CMM::cManagerCMM_Profile::instance();
  if (!pm) return;
  // Colour model 0 gets no default, so a missing profile there ends at the next check.
  if (sm != 0 && !srcProfile) srcProfile = pm->profile(CMM::cManagerCMM_Profile::builtinProfileName(sm));
  if (dm != 0 && !dstProfile) dstProfile = pm->profile(CMM::cManagerCMM_Profile::builtinProfileName(dm));
  // Compared again because filling in a default can make the profiles equal, for instance when the
  // source already carried the built-in that the destination just received.
  if ((sm == dm && srcProfile == dstProfile) || !srcProfile || !dstProfile) return;
  const uint32_t sw = cmmFromPixelFormat(src), dw = cmmFromPixelFormat(dst);
  if (!sw || !dw) return;
  CMM::cManagerCMM_XForm* xm = CMM::cManagerCMM_XForm::instance();
  if (!xm) return;
  CMM::cXForm::ptr_t xf = xm->xform(srcProfile, sw, dstProfile, dw, CMM::cProfile::ptr_t(), uint32_t(intent),
                                    uint32_t(proofingIntent), uint32_t(flags));
  if (!xf || !xf->isValid()) return;
  result = CMM::createCMMProcessing(xf);
}

}  // namespace Tavro::DataStorage
