// What the pixel storage calls of colour management: the conversion between
// two storage formats with their profiles.
#include "cmm/CMMProcessing.h"
#include "storage/CMMInterface.h"

namespace Tavro::DataStorage {

// Both profile parameters work in and out: a missing one may be filled in here, and it stays
// filled even when no conversion results.
void convertPixels(CMM::cProcessing::ptr_t& result, const PixelFormat& src, CMM::ProfilePtr& srcProfile,
                   const PixelFormat& dst, CMM::ProfilePtr& dstProfile, int intent, int proofingIntent, int flags) {
  // Cleared first, so that each early return below leaves null instead of the caller's previous
  // conversion.
  result.reset();
  const int sm = colorModelOf(src), dm = colorModelOf(dst);
  if (sm == dm && srcProfile == dstProfile) return;
  CMM::cManagerCMM_Profile* pm = CMM::cManagerCMM_Profile::instance();
  if (!pm) return;
  if (sm != 0 && !srcProfile) srcProfile = pm->profile(CMM::cManagerCMM_Profile::builtinProfileName(sm));
  if (dm != 0 && !dstProfile) dstProfile = pm->profile(CMM::cManagerCMM_Profile::builtinProfileName(dm));
  // Tested again because a built-in profile may have made the sides equal: an RGB source without a
  // profile and an RGB destination holding the built-in one pass the first test and can stop here.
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
