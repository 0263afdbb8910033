#include "cmm/Shaper8Processing.h"

#include "cmm/PixelFormatters.h"

#include <cstring>

namespace Tavro::DataStorage {

namespace {
using ByteArith = CMM::Detail::SampleArith<CMM::Detail::kU8>;
constexpr uint32_t kNoShapedColour = 0xFFFFFFFFu;  // alpha is not part of the key, so no colour packs to this
// Pixels in one call from which the exit tables pay for their making.
constexpr int32_t kTabledRun = 256;
using Shaper = CMM::sMatrixShaper;
}  // namespace

CMM::cProcessing* cShaper8Processing::create(const CMM::cXForm::ptr_t& xf) {
  if (!xf || !xf->isValid()) return nullptr;
  if (xf->inputFormat() != CMM::Word::kDisplayBGRA || xf->outputFormat() != CMM::Word::kDisplayBGRA) return nullptr;
  const Shaper& shaper = xf->combinedShaper();
  if (xf->pixelRoutine() != &CMM::cXForm::combinedShaperPixel || !shaper.isValid()) return nullptr;
  if ((shaper.flags & ~7u) != Shaper::kCombined) return nullptr;
  return new cShaper8Processing(xf);
}

cShaper8Processing::cShaper8Processing(const CMM::cXForm::ptr_t& xf) : cOwningProcessing(xf) {
  const Shaper& shaper = xf->combinedShaper();
  const bool pre = (shaper.flags & Shaper::kPreCurves) != 0;
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) {
      const uint16_t w = ByteArith::in(uint8_t(v), c);
      m_entry[c][v] = pre ? shaper.combinedEntry<Shaper::kCombined | Shaper::kPreCurves>(c, w)
                          : shaper.combinedEntry<Shaper::kCombined>(c, w);
    }
  static const RunFn runs[4] = {&cShaper8Processing::run<Shaper::kCombined>,
                                &cShaper8Processing::run<Shaper::kCombined | 1>,
                                &cShaper8Processing::run<Shaper::kCombined | 2>,
                                &cShaper8Processing::run<Shaper::kCombined | 3>};
  // The pre-curves are in the entry tables; matrix and curves pick the loop.
  static const RunFn tabled[2] = {&cShaper8Processing::runTabled<Shaper::kCombined>,
                                  &cShaper8Processing::runTabled<Shaper::kCombined | Shaper::kMatrix>};
  m_run = runs[shaper.flags & (Shaper::kMatrix | Shaper::kCurves)];
  m_runTabled = tabled[shaper.flags & Shaper::kMatrix];
}

// A pixel is read whole before it is written whole, so in place is safe.
template <uint32_t F>
void cShaper8Processing::run(const uint8_t* src, uint8_t* dst, int32_t count) const {
  const Shaper& shaper = m_owner->combinedShaper();
  uint32_t last = kNoShapedColour, out = 0;
  for (int32_t i = 0; i < count; ++i, src += 4, dst += 4) {
    uint32_t px;
    std::memcpy(&px, src, sizeof px);
    const uint32_t bgr = px & 0xFFFFFFu;
    if (bgr != last) {
      const int32_t v[3] = {m_entry[0][px >> 16 & 0xFF], m_entry[1][px >> 8 & 0xFF], m_entry[2][px & 0xFF]};
      uint16_t rgb[3];
      shaper.combinedExit<F>(v, rgb);
      out = uint32_t(ByteArith::out(rgb[0], 0)) << 16 | uint32_t(ByteArith::out(rgb[1], 1)) << 8 |
            ByteArith::out(rgb[2], 2);
      last = bgr;
    }
    const uint32_t word = out | (px & 0xFF000000u);
    std::memcpy(dst, &word, sizeof word);
  }
}

// The matrix as the shaper computes it; the clamp, the curves and the
// narrowing as one lookup per channel.
template <uint32_t F>
void cShaper8Processing::runTabled(const uint8_t* src, uint8_t* dst, int32_t count) const {
  const Shaper& shaper = m_owner->combinedShaper();
  const uint8_t* exit = m_exit.data();
  uint32_t last = kNoShapedColour, out = 0;
  for (int32_t i = 0; i < count; ++i, src += 4, dst += 4) {
    uint32_t px;
    std::memcpy(&px, src, sizeof px);
    const uint32_t bgr = px & 0xFFFFFFu;
    if (bgr != last) {
      const int32_t v[3] = {m_entry[0][px >> 16 & 0xFF], m_entry[1][px >> 8 & 0xFF], m_entry[2][px & 0xFF]};
      int64_t r[3];
      if constexpr ((F & Shaper::kMatrix) != 0) CMM::fixedMatrixStep(shaper.matrix, v, r);
      else for (int c = 0; c < 3; ++c) r[c] = v[c];
      const auto at = [&](int c) { return exit[65536 * c + CMM::clamp16(CMM::shaperFromFixed(r[c]))]; };
      out = uint32_t(at(0)) << 16 | uint32_t(at(1)) << 8 | at(2);
      last = bgr;
    }
    const uint32_t word = out | (px & 0xFF000000u);
    std::memcpy(dst, &word, sizeof word);
  }
}

void cShaper8Processing::Process(const void* input, void* output, int32_t count) {
  if (count <= 0) return;
  const auto* src = static_cast<const uint8_t*>(input);
  auto* dst = static_cast<uint8_t*>(output);
  if (count < kTabledRun && !m_exitReady.load(std::memory_order_acquire)) {
    (this->*m_run)(src, dst, count);
    return;
  }
  std::call_once(m_exitMade, [this] {
    const Shaper& shaper = m_owner->combinedShaper();
    const bool curves = (shaper.flags & Shaper::kCurves) != 0;
    std::vector<uint8_t> exit(3 * 65536);
    for (int c = 0; c < 3; ++c)
      for (uint32_t t = 0; t < 65536; ++t) {
        const uint16_t w = curves ? CMM::eval16(shaper.curveIndex, uint16_t(t), shaper.curves[c].data()) : uint16_t(t);
        exit[65536 * c + t] = ByteArith::out(w, c);
      }
    m_exit.swap(exit);
    m_exitReady.store(true, std::memory_order_release);
  });
  (this->*m_runTabled)(src, dst, count);
}

}  // namespace Tavro::DataStorage
