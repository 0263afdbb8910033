#pragma once
// The storage's processing objects: the dynamic converter that picks its
// formatters from the transform's words at construction, and the static
// converters whose unpack and pack are fixed by their two words. Both use
// the same per-sample arithmetic (PixelFormatters.h).

#include "cmm/ManagerCMM.h"
#include "cmm/PixelFormatters.h"
#include "cmm/Processing.h"
#include "cmm/XForm.h"

namespace Tavro::DataStorage::Detail {

// Sample kind of a plane word: Lab words of every size take the planes' Lab
// encodings; everything else the general conversions.
constexpr int planeKind(uint32_t w) {
  const uint32_t s = CMM::Word::sampleSize(w);
  const bool lab = CMM::Word::colorSpace(w) == CMM::Word::kCsLab;
  if (s == 1) return lab ? CMM::Detail::kLab8 : CMM::Detail::kU8;
  if (s == 2) return lab ? CMM::Detail::kLab16 : CMM::Detail::kU16;
  if (s == 0) return lab ? CMM::Detail::kLabF : CMM::Detail::kF32;
  return -1;
}

struct InputConvDo {
  template <uint32_t W>
  static const uint8_t* unpack(const uint8_t* src, uint16_t* words) {
    constexpr int n = int(CMM::Word::samplesPerPixel(W));
    return CMM::Detail::unpackPixel < planeKind(W), CMM::Word::orderBits(W),
           CMM::Word::colorChannels(W) == 1 && planeKind(W)<CMM::Detail::kLab8>(src, words, n);
  }
};
struct OutputConvDo {
  template <uint32_t W>
  static uint8_t* pack(const uint16_t* words, uint8_t* dst) {
    constexpr int n = int(CMM::Word::samplesPerPixel(W));
    return CMM::Detail::packPixel<planeKind(W), CMM::Word::orderBits(W)>(words, dst, n);
  }
};

struct sCommonConv : public CMM::cColorFormat {
  explicit sCommonConv(uint32_t w = 0) : cColorFormat(w) {}
};
struct sInputConv : public sCommonConv, public InputConvDo {
  explicit sInputConv(uint32_t w = 0);
  CMM::Detail::UnpackFn unpack = nullptr;
};
struct sOutputConv : public sCommonConv, public OutputConvDo {
  explicit sOutputConv(uint32_t w = 0);
  CMM::Detail::PackFn pack = nullptr;
};

template <uint32_t W>
struct tCommonConv : public CMM::tColorFormat<W> {};
template <uint32_t W>
struct tInputConv : public tCommonConv<W>, public InputConvDo {
  static const uint8_t* unpackOne(const uint8_t* src, uint16_t* words) { return InputConvDo::unpack<W>(src, words); }
};
template <uint32_t W>
struct tOutputConv : public tCommonConv<W>, public OutputConvDo {
  static uint8_t* packOne(const uint16_t* words, uint8_t* dst) { return OutputConvDo::pack<W>(words, dst); }
};

}  // namespace Tavro::DataStorage::Detail

namespace Tavro::CMM {

// The per-pixel loop with both layouts fixed at compile time.
template <class In, class Out>
class tStaticProcessor : public In, public Out {
public:
  static void run(const uint8_t* src, uint8_t* dst, int32_t count, const cXForm& xf) {
    if (count <= 0) return;
    constexpr int cIn = int(In::colours), eIn = int(In::extras);
    constexpr int cOut = int(Out::colours), eOut = int(Out::extras);
    constexpr int k = cIn > 3 ? cIn : 3;
    uint16_t inWords[kMaxLutChannels] = {};
    uint16_t outWords[kMaxLutChannels] = {};
    for (int j = k + eIn; j < k + eOut; ++j) inWords[j] = 0xFFFF;
    for (int32_t p = 0; p < count; ++p) {
      src = In::unpackOne(src, inWords);
      xf.evalPixel(inWords, outWords);
      for (int j = 0; j < eOut; ++j) outWords[cOut + j] = inWords[k + j];
      dst = Out::packOne(outWords, dst);
    }
  }
};

}  // namespace Tavro::CMM

namespace Tavro::DataStorage {

// Holds the transform it runs; the base of both storage converters.
class cOwningProcessing : public CMM::cProcessing {
public:
  explicit cOwningProcessing(const CMM::cXForm::ptr_t& xf) : m_owner(xf) {}
  uint32_t inputFormat() const override { return m_owner->inputFormat(); }
  uint32_t outputFormat() const override { return m_owner->outputFormat(); }
  const CMM::cXForm::ptr_t& xform() const { return m_owner; }

protected:
  CMM::cXForm::ptr_t m_owner;
};

class cDefCMMProcessing : public cOwningProcessing,
                          private CMM::Detail::tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv> {
public:
  explicit cDefCMMProcessing(const CMM::cXForm::ptr_t& xf)
      : cOwningProcessing(xf), tDynamicProcessor(xf->inputFormat(), xf->outputFormat()) {}
  void Process(const void* input, void* output, int32_t count) override {
    run(static_cast<const uint8_t*>(input), static_cast<uint8_t*>(output), count, *m_owner);
  }
};

template <uint32_t Src, uint32_t Dst>
class tDefCMMProcessing : public cOwningProcessing,
                          private CMM::tStaticProcessor<Detail::tInputConv<Src>, Detail::tOutputConv<Dst>> {
public:
  explicit tDefCMMProcessing(const CMM::cXForm::ptr_t& xf) : cOwningProcessing(xf) {}
  void Process(const void* input, void* output, int32_t count) override {
    CMM::tStaticProcessor<Detail::tInputConv<Src>, Detail::tOutputConv<Dst>>::run(
        static_cast<const uint8_t*>(input), static_cast<uint8_t*>(output), count, *m_owner);
  }
};

// The static converter of a supported word pair; null for any other pair.
CMM::cProcessing* createStaticProcessing(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf);
// Whether a static converter exists for the pair.
bool hasStaticProcessing(uint32_t src, uint32_t dst);

// The display converter the view wraps a transform in, chosen by the
// transform's input word alone; null for other colour spaces.
CMM::cProcessing::ptr_t createDisplayProcessing(const CMM::cXForm::ptr_t& xf);

}  // namespace Tavro::DataStorage

namespace Tavro::CMM {

// The converter for a transform: static for canonical pairs, dynamic
// otherwise; null (with a message) for an invalid transform or an
// unsupported word.
cProcessing::ptr_t createCMMProcessing(const cXForm::ptr_t& xf);

}  // namespace Tavro::CMM
