// The layout of a colour-management pixel-format word as a storage format.
#include "cmm/CmmLog.h"
#include "cmm/ColorFormat.h"
#include "storage/CMMInterface.h"
#include "storage/ChannelTraits.h"

#include <algorithm>

namespace Tavro::DataStorage {

// An unsupported word gives an empty format (count 0), which callers can test for.
PixelFormat pixelFormatFromCMM(uint32_t w) {
  using namespace CMM::Word;
  if (w & kFlavor) {
    qCCritical(lcCmm, "CMM Flavor in color format not supported\n");
    return PixelFormat();
  }
  const uint32_t s = sampleSize(w);
  if (s >= 3) return PixelFormat();
  const int type = s == 0 ? kTypeF32 : s == 1 ? kTypeU8 : kTypeU16;
  int first = 0, last = -1;
  switch (colorSpace(w)) {
  case kCsLab: first = 9, last = 11; break;
  case kCsGray: first = 1, last = 1; break;
  case kCsRgb: first = 2, last = 4; break;
  case kCsCmyk: first = 5, last = 8; break;
  default: return PixelFormat();
  }
  // One element more than a format holds, for the -1 pair that ends the list.
  PixelFormat::Entry e[PixelFormat::kMaxEntries + 1];
  int n = 0;
  for (int id = first; id <= last; ++id) e[n++] = {id, type};
  if (extraChannels(w) == 1) e[n++] = {kAlphaId, type};
  // The rotation must come before the reversal. With both flags, red, green, blue, alpha becomes
  // alpha, red, green, blue and then blue, green, red, alpha.
  if (w & kLastFirst) std::rotate(e, e + n - 1, e + n);
  if (w & kReverse) std::reverse(e, e + n);
  e[n] = {-1, 0};
  return PixelFormat(e);
}

}  // namespace Tavro::DataStorage
