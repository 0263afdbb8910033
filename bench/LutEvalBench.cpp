// Evaluating LUT tags of real profiles pixel by pixel: the colour engine's
// cLUT beside Little CMS evaluating the pipeline it reads from the same tag.

#include "cmm/Profile.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <random>
#include <vector>

using namespace Tavro::CMM;

namespace {

// One profile opened by both engines, with the input they share. The raw pointers belong to the
// profiles: lut to ours, pipeline to theirs. Both stay null when the file can't be opened or
// loaded, which BM_Eval tests.
struct Case {
  cProfile::ptr_t ours;
  cmsHPROFILE theirs = nullptr;
  const cLUT* lut = nullptr;
  cmsPipeline* pipeline = nullptr;
  std::vector<uint16_t> input;
  int inputs = 0, outputs = 0;
};

constexpr int kPixels = 16384;

Case makeCase(const char* file, uint32_t sig, bool tetrahedral) {
  Case c;
  QFile f(QString::fromLatin1(file));
  if (!f.open(QIODevice::ReadOnly)) return c;
  static std::vector<QByteArray> keep;  // Little CMS reads tags lazily from these bytes
  keep.push_back(f.readAll());
  const QByteArray& b = keep.back();
  c.ours = cProfile::ptr_t(new cProfile);
  if (!c.ours->loadFromMemory(b.constData(), static_cast<size_t>(b.size()))) return c;
  if (tetrahedral) {
    // The tag is read as const, so a copy is switched to tetrahedral and put back; lut is fetched
    // only afterwards, to point at the tag now in the profile.
    cLUT copy = *c.ours->tagAs<cLUT>(sig);
    copy.setTetrahedral(true);
    c.ours->setLutTag(sig, copy);
  }
  c.lut = c.ours->tagAs<cLUT>(sig);
  c.theirs = cmsOpenProfileFromMem(b.constData(), static_cast<cmsUInt32Number>(b.size()));
  c.pipeline = static_cast<cmsPipeline*>(cmsReadTag(c.theirs, static_cast<cmsTagSignature>(sig)));
  c.inputs = c.lut->inputChannels();
  c.outputs = c.lut->outputChannels();
  std::mt19937 rng(1);
  // Interleaved samples: 16384 * 3 = 49152 values for three inputs, 65536 for four. The seed is
  // fixed, so runs are comparable.
  c.input.resize(static_cast<size_t>(kPixels * c.inputs));
  for (uint16_t& v : c.input) v = static_cast<uint16_t>(rng() & 0xFFFF);
  return c;
}

// The static is built once, so both engines' rows evaluate the same pixels.
const Case& labCase() {
  static const Case c = makeCase("/usr/share/color/icc/ITULab.icc", iccSig("A2B0"), true);
  return c;
}
const Case& cmykCase() {
  static const Case c = makeCase("/usr/share/color/icc/ghostscript/default_cmyk.icc", iccSig("A2B0"), false);
  return c;
}

// Ours is a compile-time constant, so choosing the engine costs nothing per pixel.
template <const Case& (*Get)(), bool Ours>
void BM_Eval(benchmark::State& state) {
  const Case& c = Get();
  if (!c.lut || !c.pipeline) {
    state.SkipWithError("profile not installed");
    return;
  }
  uint16_t out[16];
  for (auto _ : state) {
    for (int i = 0; i < kPixels; ++i) {
      // With four inputs, pixel 2 starts at value 8.
      const uint16_t* in = c.input.data() + i * c.inputs;
      if (Ours)
        c.lut->evaluate(in, out);
      else
        cmsPipelineEval16(in, out, c.pipeline);
      benchmark::DoNotOptimize(out);
    }
  }
  // Items are pixels, so the reported rate is pixels per second.
  state.SetItemsProcessed(state.iterations() * kPixels);
}

}  // namespace

BENCHMARK(BM_Eval<labCase, true>)->Name("ITULab_A2B0_mft2_3to3/ours_tetrahedral");
BENCHMARK(BM_Eval<labCase, false>)->Name("ITULab_A2B0_mft2_3to3/lcms");
BENCHMARK(BM_Eval<cmykCase, true>)->Name("CMYK_A2B0_mft2_4to3/ours");
BENCHMARK(BM_Eval<cmykCase, false>)->Name("CMYK_A2B0_mft2_4to3/lcms");
