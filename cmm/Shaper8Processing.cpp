/*
 * Converts 32-bit display pixels through a matrix shaper, starting from entry tables that the
 * constructor fills for each channel and byte value. A short call works out the shaper's exit for
 * the pixels as they come, while a long one first makes a table of exit bytes that later calls of
 * any length share. That table is made once per converter, even when several threads call Process
 * together.
 */
#include "cmm/Shaper8Processing.h"

#include "cmm/BgraRun.h"
#include "cmm/PixelFormatters.h"

namespace Tavro::DataStorage {

namespace {
using ByteArith = CMM::Detail::SampleArith<CMM::Detail::kU8>;
// Pixels in one call from which the exit tables pay for their making.
constexpr int32_t kTabledRun = 256;
using Shaper = CMM::sMatrixShaper;
}  // namespace

CMM::cProcessing* cShaper8Processing::create(const CMM::cXForm::ptr_t& xf) {
  if (!xf || !xf->isValid()) return nullptr;
  if (xf->inputFormat() != CMM::Word::kDisplayBGRA || xf->outputFormat() != CMM::Word::kDisplayBGRA) return nullptr;
  const Shaper& shaper = xf->combinedShaper();
  if (xf->pixelRoutine() != &CMM::cXForm::combinedShaperPixel || !shaper.isValid()) return nullptr;
  // The low three bits may vary, as they choose the optional steps handled below; the rest must be
  // kCombined and nothing else.
  if ((shaper.flags & ~7u) != Shaper::kCombined) return nullptr;
  return new cShaper8Processing(xf);
}

cShaper8Processing::cShaper8Processing(const CMM::cXForm::ptr_t& xf) : cOwningProcessing(xf) {
  const Shaper& shaper = xf->combinedShaper();
  const bool pre = (shaper.flags & Shaper::kPreCurves) != 0;
  // A channel has only 256 inputs, so the widening and any pre-curve are done here once and the
  // loops need not know of them.
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) {
      const uint16_t w = ByteArith::in(uint8_t(v), c);
      m_entry[c][v] = pre ? shaper.combinedEntry<Shaper::kCombined | Shaper::kPreCurves>(c, w)
                          : shaper.combinedEntry<Shaper::kCombined>(c, w);
    }
  static const RunFn runs[4] = {
      &cShaper8Processing::run<Shaper::kCombined>, &cShaper8Processing::run<Shaper::kCombined | 1>,
      &cShaper8Processing::run<Shaper::kCombined | 2>, &cShaper8Processing::run<Shaper::kCombined | 3>};
  // The pre-curves are in the entry tables; matrix and curves pick the loop.
  static const RunFn tabled[2] = {&cShaper8Processing::runTabled<Shaper::kCombined>,
                                  &cShaper8Processing::runTabled<Shaper::kCombined | Shaper::kMatrix>};
  // Both arrays rely on kMatrix being 1 and kCurves being 2: with both set, the picks are runs[3]
  // and tabled[1].
  m_run = runs[shaper.flags & (Shaper::kMatrix | Shaper::kCurves)];
  m_runTabled = tabled[shaper.flags & Shaper::kMatrix];
}

template <uint32_t F>
void cShaper8Processing::run(const uint8_t* src, uint8_t* dst, int32_t count) const {
  const Shaper& shaper = m_owner->combinedShaper();
  convertBgraRun(src, dst, count, [&](uint32_t r, uint32_t g, uint32_t b) {
    const int32_t v[3] = {m_entry[0][r], m_entry[1][g], m_entry[2][b]};
    uint16_t rgb[3];
    shaper.combinedExit<F>(v, rgb);
    // Red 1, green 2 and blue 3 pack to 0x010203, blue lowest.
    return uint32_t(ByteArith::out(rgb[0], 0)) << 16 | uint32_t(ByteArith::out(rgb[1], 1)) << 8 |
           ByteArith::out(rgb[2], 2);
  });
}

// The matrix as the shaper computes it; the clamp, the curves and the
// narrowing as one lookup per channel.
template <uint32_t F>
void cShaper8Processing::runTabled(const uint8_t* src, uint8_t* dst, int32_t count) const {
  const Shaper& shaper = m_owner->combinedShaper();
  const uint8_t* exit = m_exit.data();
  convertBgraRun(src, dst, count, [&](uint32_t r, uint32_t g, uint32_t b) {
    const int32_t v[3] = {m_entry[0][r], m_entry[1][g], m_entry[2][b]};
    int64_t m[3];
    if constexpr ((F & Shaper::kMatrix) != 0)
      CMM::fixedMatrixStep(shaper.matrix, v, m);
    else
      for (int c = 0; c < 3; ++c) m[c] = v[c];
    // Each channel owns 65536 entries, so a green value of 300 reads entry 65836. Without the
    // clamp, a matrix result out of range would read another channel's entries or leave the table.
    const auto at = [&](int c) { return uint32_t(exit[65536 * c + CMM::clamp16(CMM::shaperFromFixed(m[c]))]); };
    return at(0) << 16 | at(1) << 8 | at(2);
  });
}

void cShaper8Processing::Process(const void* input, void* output, int32_t count) {
  if (count <= 0) return;
  const auto* src = static_cast<const uint8_t*>(input);
  auto* dst = static_cast<uint8_t*>(output);
  // A first call of 255 pixels goes this way; once a call of 256 has made the tables, short calls
  // use them too.
  if (count < kTabledRun && !m_exitReady.load(std::memory_order_acquire)) {
    (this->*m_run)(src, dst, count);
    return;
  }
  // Threads arriving during the making wait here, and call_once makes m_exit visible to them
  // before runTabled reads it. If the allocation throws, the next caller to get here tries again.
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
