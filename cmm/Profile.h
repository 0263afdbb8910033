#pragma once
// The colour engine's ICC profile: the header fields it uses, cached media
// white and black points, and one tag object per tag signature. Filled once
// (from ICC bytes or by a built-in builder), then shared read-only.

#include "cmm/ColorMath.h"
#include "cmm/IccTags.h"
#include "core/RefCounted.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <memory>

class QDataStream;

namespace Tavro::CMM {

class cProfile : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<cProfile>;

  cProfile();
  ~cProfile() override;
  cProfile(const cProfile&) = delete;
  cProfile& operator=(const cProfile&) = delete;

  bool load(const QString& fileName);
  bool loadFromMemory(const void* data, size_t size);
  bool read(QDataStream& stream, const QString& name);

  const cTagValue* findTag(uint32_t sig) const;
  template <class T>
  const T* tagAs(uint32_t sig) const {
    const cTagValue* v = findTag(sig);
    return v ? std::get_if<T>(v) : nullptr;
  }
  const std::map<uint32_t, std::unique_ptr<cTagValue>>& tags() const { return m_tags; }

  void setTag(uint32_t sig, std::unique_ptr<cTagValue> value, bool deferUpdate = false);
  void setTextTag(uint32_t sig, const QString& text);
  void setXYZTag(uint32_t sig, const sXYZ& xyz);
  void setCurveTag(uint32_t sig, const sCurve& curve);
  void setChromaticityTag(uint32_t sig, const sChromaticities& c);
  void setLutTag(uint32_t sig, const cLUT& lut);

  bool chromaticAdaptation(sMat3& out) const;
  static int colorSpaceCode(uint32_t colorSpace);
  bool isVersion4() const { return version >= 0x04000000u; }
  void updateMediaPoints();

  // Header fields, read directly by the transform code.
  uint32_t deviceClass = 0xFFFFFFFFu;
  uint32_t colorSpace = kSigRgb;
  uint32_t pcs = kSigXyz;
  uint32_t renderingIntent = 0;
  sXYZ illuminant = kD50;
  sXYZ mediaWhite = kD50;
  sXYZ mediaBlack{0, 0, 0};
  uint32_t version = 0x02300000u;
  uint32_t flags = 0;
  uint32_t attributes = 0;
  uint32_t cmmType = iccSig("TVRO");
  uint32_t platform = iccSig("*nih");
  uint32_t manufacturer = iccSig("TVRO");
  uint32_t model = 0;
  uint32_t creator = iccSig("TVRO");
  QDateTime created;
  uint8_t profileId[16] = {};

private:
  template <class T>
  void setTypedTag(uint32_t sig, const T& value);
  void equalizeShaperCurves();

  std::map<uint32_t, std::unique_ptr<cTagValue>> m_tags;
};

}  // namespace Tavro::CMM
