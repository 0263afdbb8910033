#pragma once
// What the pixel storage asks of colour management. Colour management
// implements these; the storage only builds formats, asks for a conversion
// object and runs it over interleaved pixels.

#include "cmm/Profile.h"
#include "engine/RefCounted.h"
#include "storage/PixelFormat.h"

#include <QString>
#include <cstdint>

namespace Tavro::CMM {

using ProfilePtr = cProfile::ptr_t;

inline uint32_t profileColorSpace(const cProfile& p) {
  return p.colorSpace;
}

// A counted converter of runs of interleaved pixels from the layout of its
// input pixel-format word to the layout of its output word. Input and output
// may be the same memory when both words have the same pixel size.
class cProcessing : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<cProcessing>;
  virtual void Process(const void* input, void* output, int32_t count) = 0;
  virtual uint32_t inputFormat() const = 0;
  virtual uint32_t outputFormat() const = 0;
};

}  // namespace Tavro::CMM

namespace Tavro::DataStorage {

// Layout of a colour-management pixel-format word; the empty format for a
// word that has no layout here.
PixelFormat pixelFormatFromCMM(uint32_t word);

// Builds (runs nothing) the conversion from (src, srcProfile) to
// (dst, dstProfile); null when none is needed or none can be made. A side
// without a profile may get its model's built-in profile in place.
void convertPixels(CMM::cProcessing::ptr_t& result, const PixelFormat& src, CMM::ProfilePtr& srcProfile,
                   const PixelFormat& dst, CMM::ProfilePtr& dstProfile, int intent, int proofingIntent,
                   int flags);

// The process-wide profile manager.
class cManagerCMM_Profile {
public:
  static cManagerCMM_Profile& instance();
  // The name of a colour model's built-in profile; empty for other codes.
  static QString builtinProfileName(int model) {
    switch (model) {
      case 1: return QStringLiteral("*Gray22");
      case 2: return QStringLiteral("*sRGB");
      case 3: return QStringLiteral("*CMYK");
      case 4: return QStringLiteral("*Lab");
      case 5: return QStringLiteral("*sRGB");
      default: return QString();
    }
  }
  // The profile registered under the name; null for an empty or unknown one.
  CMM::ProfilePtr profile(const QString& name);
};

// Bytes of one pixel in the layout of a pixel-format word: sample size (4 for
// float) times colour plus extra channels.
constexpr int bytesPerPixelOfWord(uint32_t w) {
  return int((w & 7) ? (w & 7) : 4) * int(((w >> 3) & 15) + ((w >> 7) & 7));
}

}  // namespace Tavro::DataStorage
