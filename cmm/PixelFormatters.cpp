/*
 * Turns the sample kind and order of a pixel-format word into a pointer to one of the header's
 * per-pixel templates. Both are known only at run time, so two nested switches pick an instance in
 * which they are compile-time constants. The converter constructors store that pointer, and
 * tDynamicProcessor::run calls it once per pixel.
 */
#include "cmm/PixelFormatters.h"

namespace Tavro::CMM::Detail {

namespace {

template <int K>
UnpackFn unpackerOfKind(uint32_t order, bool grey) {
  switch (order) {
  case 0: return grey ? &unpackPixel<K, 0, true> : &unpackPixel<K, 0, false>;
  case Word::kReverse: return grey ? &unpackPixel<K, Word::kReverse, true> : &unpackPixel<K, Word::kReverse, false>;
  case Word::kLastFirst:
    return grey ? &unpackPixel<K, Word::kLastFirst, true> : &unpackPixel<K, Word::kLastFirst, false>;
  // Both order bits set: of four samples, memIndex puts logical 0, 1, 2, 3 at positions 2, 1, 0,
  // 3.
  default:
    return grey ? &unpackPixel<K, Word::kReverse | Word::kLastFirst, true>
                : &unpackPixel<K, Word::kReverse | Word::kLastFirst, false>;
  }
}

// Needs no grey variant: output colours start at word 0 whatever their number, so a grey sample
// and one extra come from words 0 and 1.
template <int K>
PackFn packerOfKind(uint32_t order) {
  switch (order) {
  case 0: return &packPixel<K, 0>;
  case Word::kReverse: return &packPixel<K, Word::kReverse>;
  case Word::kLastFirst: return &packPixel<K, Word::kLastFirst>;
  default: return &packPixel<K, Word::kReverse | Word::kLastFirst>;
  }
}

int engineKind(uint32_t w) {
  switch (Word::sampleSize(w)) {
  case 1: return kU8;
  case 2: return kU16;
  case 0: return Word::colorSpace(w) == Word::kCsLab ? kEngineLabF : kF32;
  default: return -1;
  }
}

}  // namespace

UnpackFn unpackerFor(int kind, uint32_t order, bool grey) {
  switch (kind) {
  case kU8: return unpackerOfKind<kU8>(order, grey);
  case kU16: return unpackerOfKind<kU16>(order, grey);
  case kF32: return unpackerOfKind<kF32>(order, grey);
  // The Lab kinds ignore `grey`, as their samples 0 to 2 are three separate coordinates.
  case kLab8: return unpackerOfKind<kLab8>(order, false);
  case kLab16: return unpackerOfKind<kLab16>(order, false);
  case kLabF: return unpackerOfKind<kLabF>(order, false);
  case kEngineLabF: return unpackerOfKind<kEngineLabF>(order, false);
  default: return nullptr;
  }
}

PackFn packerFor(int kind, uint32_t order) {
  switch (kind) {
  case kU8: return packerOfKind<kU8>(order);
  case kU16: return packerOfKind<kU16>(order);
  case kF32: return packerOfKind<kF32>(order);
  case kLab8: return packerOfKind<kLab8>(order);
  case kLab16: return packerOfKind<kLab16>(order);
  case kLabF: return packerOfKind<kLabF>(order);
  case kEngineLabF: return packerOfKind<kEngineLabF>(order);
  default: return nullptr;
  }
}

sInputConv::sInputConv(uint32_t w) : sCommonConv(w) {
  const int k = engineKind(w);
  // The early return leaves `unpack` null, which makes run() return dst with nothing written.
  if (k < 0) {
    qCCritical(lcCmm).nospace() << "Unsupported bytes size:" << ' ' << sampleSize();
    return;
  }
  unpack = unpackerFor(k, orderBits(), colorChannels() == 1);
}

sOutputConv::sOutputConv(uint32_t w) : sCommonConv(w) {
  const int k = engineKind(w);
  if (k < 0) {
    qCCritical(lcCmm).nospace() << "Unsupported bytes size:" << ' ' << sampleSize();
    return;
  }
  pack = packerFor(k, orderBits());
}

}  // namespace Tavro::CMM::Detail
