// Transform creation and throughput of our transforms beside Little CMS on
// the same profiles and pixel formats.

#include "cmm/CMMProcessing.h"
#include "cmm/XForm.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <random>
#include <vector>

using namespace Tavro::CMM;

namespace {

const char* const kSrgb = "/usr/share/color/icc/colord/sRGB.icc";
const char* const kAdobe = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
const char* const kCmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
// 1,048,576 pixels per conversion call.
constexpr int kPixels = 1 << 20;

// A path that cannot be opened yields an empty array, so the benchmarks depend on these profiles
// being installed at the paths above.
QByteArray bytesOf(const char* path) {
  QFile f(QString::fromLatin1(path));
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

cProfile::ptr_t ours(const char* path) {
  const QByteArray b = bytesOf(path);
  cProfile::ptr_t p(new cProfile);
  p->loadFromMemory(b.constData(), size_t(b.size()));
  return p;
}

// Describes one conversion twice: the words are for our transform, the types for Little CMS. Each
// word and type pair must mean the same pixel layout, because the buffers are sized from the words
// and handed to both libraries.
struct Case {
  const char* in;
  const char* out;
  uint32_t inWord, outWord;
  cmsUInt32Number inType, outType;
  // Reaches only Little CMS. The RGBA case asks it to copy alpha, which it otherwise leaves
  // unwritten in the output.
  cmsUInt32Number lcmsFlags;
  bool display;
};

// 0: RGB8, 1: RGBA8 -> BGRA8, 2: RGB16, 3: CMYK8 -> RGB8, 4: float RGB.
const Case kCases[] = {
    {kSrgb, kAdobe, 393241, 393241, TYPE_RGB_8, TYPE_RGB_8, 0, false},
    {kSrgb, kAdobe, 393369, 396441, TYPE_RGBA_8, TYPE_BGRA_8, cmsFLAGS_COPY_ALPHA, true},
    {kSrgb, kAdobe, 393242, 393242, TYPE_RGB_16, TYPE_RGB_16, 0, false},
    {kCmyk, kSrgb, 524321, 393241, TYPE_CMYK_8, TYPE_RGB_8, 0, false},
    {kSrgb, kAdobe, 393240, 393240, TYPE_RGB_FLT, TYPE_RGB_FLT, 0, false},
};
const char* const kNames[] = {"RGB8_to_RGB8", "RGBA8_to_BGRA8", "RGB16_to_RGB16", "CMYK8_to_RGB8", "RGBf_to_RGBf"};

// The display factory chooses its own output word from the input's, while the other one keeps the
// word given to the transform. The transform gets raw profile pointers, and the callers keep both
// profiles alive for longer than the result.
cProcessing::ptr_t makeOurs(const Case& c, const cProfile::ptr_t& in, const cProfile::ptr_t& out) {
  cXForm::ptr_t x(new cXForm(in.get(), c.inWord, out.get(), c.outWord, 0, 0));
  return c.display ? Tavro::DataStorage::createDisplayProcessing(x) : createCMMProcessing(x);
}

std::vector<uint8_t> randomPixels(uint32_t word) {
  std::vector<uint8_t> v(size_t(Word::pixelBytes(word)) * kPixels);
  // The fixed seed gives both libraries the same pixels in every run.
  std::mt19937 rng(7);
  // A sample size of 0 is treated as 32-bit float. Such samples are drawn from 0 to 1, since
  // random bytes would also produce NaNs and huge values; integer formats can take any byte
  // pattern.
  if (Word::sampleSize(word) == 0) {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    float* f = reinterpret_cast<float*>(v.data());
    // Counts floats, not bytes: three-channel float pixels take 12 bytes, so 1,048,576 of them
    // hold 3,145,728 values.
    for (size_t i = 0; i < v.size() / 4; ++i) f[i] = d(rng);
  } else {
    for (auto& b : v) b = uint8_t(rng());
  }
  return v;
}

void BM_CreateOurs(benchmark::State& st) {
  const Case& c = kCases[st.range(0)];
  cProfile::ptr_t in = ours(c.in), out = ours(c.out);
  // The temporary is destroyed in each iteration, so the time covers creation and release, as the
  // Little CMS loop does with cmsDeleteTransform. Loading the profiles stays outside.
  for (auto _ : st) benchmark::DoNotOptimize(makeOurs(c, in, out));
}

void BM_CreateLcms(benchmark::State& st) {
  const Case& c = kCases[st.range(0)];
  const QByteArray a = bytesOf(c.in), b = bytesOf(c.out);
  cmsHPROFILE in = cmsOpenProfileFromMem(a.constData(), cmsUInt32Number(a.size()));
  cmsHPROFILE out = cmsOpenProfileFromMem(b.constData(), cmsUInt32Number(b.size()));
  for (auto _ : st) {
    cmsHTRANSFORM t = cmsCreateTransform(in, c.inType, out, c.outType, 0, c.lcmsFlags);
    benchmark::DoNotOptimize(t);
    cmsDeleteTransform(t);
  }
  cmsCloseProfile(in);
  cmsCloseProfile(out);
}

void BM_RunOurs(benchmark::State& st) {
  const Case& c = kCases[st.range(0)];
  cProfile::ptr_t in = ours(c.in), out = ours(c.out);
  // Built once before the loop, so only the conversion is timed. It is declared after the profiles
  // and therefore destroyed before them.
  cProcessing::ptr_t p = makeOurs(c, in, out);
  const std::vector<uint8_t> src = randomPixels(c.inWord);
  std::vector<uint8_t> dst(size_t(Word::pixelBytes(c.outWord)) * kPixels);
  for (auto _ : st) {
    p->Process(src.data(), dst.data(), kPixels);
    // Makes the compiler assume that dst is read, so the writes are not optimised away.
    benchmark::ClobberMemory();
  }
  // Items are pixels, so the reported rate is pixels per second.
  st.SetItemsProcessed(int64_t(st.iterations()) * kPixels);
}

void BM_RunLcms(benchmark::State& st) {
  const Case& c = kCases[st.range(0)];
  const QByteArray a = bytesOf(c.in), b = bytesOf(c.out);
  cmsHPROFILE in = cmsOpenProfileFromMem(a.constData(), cmsUInt32Number(a.size()));
  cmsHPROFILE out = cmsOpenProfileFromMem(b.constData(), cmsUInt32Number(b.size()));
  cmsHTRANSFORM t = cmsCreateTransform(in, c.inType, out, c.outType, 0, c.lcmsFlags);
  const std::vector<uint8_t> src = randomPixels(c.inWord);
  std::vector<uint8_t> dst(size_t(Word::pixelBytes(c.outWord)) * kPixels);
  for (auto _ : st) {
    cmsDoTransform(t, src.data(), dst.data(), kPixels);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(int64_t(st.iterations()) * kPixels);
  cmsDeleteTransform(t);
  cmsCloseProfile(in);
  cmsCloseProfile(out);
}

void allCases(benchmark::internal::Benchmark* b) {
  // The bound has to follow the length of kCases. The benchmarks index the table with this
  // argument unchecked, so a larger bound would read past its end and a new case is not run until
  // the bound is raised.
  for (int i = 0; i < 5; ++i) b->Arg(i);
}

}  // namespace

BENCHMARK(BM_CreateOurs)->Apply(allCases)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateLcms)->Apply(allCases)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunOurs)->Apply(allCases)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunLcms)->Apply(allCases)->Unit(benchmark::kMillisecond);
