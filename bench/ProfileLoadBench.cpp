// Loading ICC profiles from memory: the colour engine's eager reader beside
// Little CMS opening the same bytes (which reads tags only on demand) and
// Little CMS opening them and reading every tag.

#include "cmm/Profile.h"

#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <vector>

using namespace Tavro::CMM;

namespace {

// Reads the files into memory once, so the timed loops touch no disk and every reader gets the
// same bytes.
struct Corpus {
  std::vector<QByteArray> all;  // every system profile this engine loads
  QByteArray small, large;
  Corpus() {
    // Silences the engine's critical messages, which files it cannot load might otherwise print.
    // The rule holds for the whole process, so it also covers the timed loads later.
    QLoggingCategory::setFilterRules(QStringLiteral("lib.cmm.critical=false"));
    QDirIterator it(QStringLiteral("/usr/share/color/icc"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      if (!f.endsWith(QLatin1String(".icc"), Qt::CaseInsensitive) &&
          !f.endsWith(QLatin1String(".icm"), Qt::CaseInsensitive))
        continue;
      QFile file(f);
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QByteArray b = file.readAll();
      cProfile::ptr_t p(new cProfile);
      // A file the engine rejects is left out for Little CMS too, so all readers work through the
      // same list.
      if (!p->loadFromMemory(b.constData(), static_cast<size_t>(b.size()))) continue;
      all.push_back(b);
      // Stays empty if no such file was found or loaded, which BM_OneProfile checks. If several
      // paths end this way, the last one visited wins.
      if (f.endsWith(QLatin1String("colord/sRGB.icc"))) small = b;
      if (f.endsWith(QLatin1String("ITULab.icc"))) large = b;
    }
  }
};

const Corpus& corpus() {
  // Built on the first call, which the benchmarks make before their timed loops.
  static const Corpus c;
  return c;
}

void loadOurs(const QByteArray& b) {
  // A new object for each load, so making and destroying it is part of the time, as opening and
  // closing is for Little CMS.
  cProfile::ptr_t p(new cProfile);
  benchmark::DoNotOptimize(p->loadFromMemory(b.constData(), static_cast<size_t>(b.size())));
}

void openLcms(const QByteArray& b) {
  cmsHPROFILE h = cmsOpenProfileFromMem(b.constData(), static_cast<cmsUInt32Number>(b.size()));
  benchmark::DoNotOptimize(h);
  cmsCloseProfile(h);
}

void openLcmsAndReadTags(const QByteArray& b) {
  cmsHPROFILE h = cmsOpenProfileFromMem(b.constData(), static_cast<cmsUInt32Number>(b.size()));
  const cmsInt32Number n = cmsGetTagCount(h);
  // The tag data belongs to the profile and is released by cmsCloseProfile, so nothing is freed
  // here and the handle must stay open until the loop ends.
  for (cmsInt32Number i = 0; i < n; ++i) benchmark::DoNotOptimize(cmsReadTag(h, cmsGetTagSignature(h, i)));
  cmsCloseProfile(h);
}

// The reader is a template argument, so each one gets its own copy of the same loop with the call
// fixed at compile time.
template <void (*Load)(const QByteArray&)>
void BM_AllProfiles(benchmark::State& state) {
  const auto& c = corpus().all;
  for (auto _ : state)
    for (const QByteArray& b : c) Load(b);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.size()));
  // The rate is value times iterations over seconds, and kInvert turns it over into time per
  // profile. With 100 profiles taking 2 ms an iteration, the value is 0.0001, the rate 0.05 and
  // the counter 20 microseconds.
  state.counters["us_per_profile"] =
      benchmark::Counter(static_cast<double>(c.size()) * 1e-6,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <void (*Load)(const QByteArray&), bool Large>
void BM_OneProfile(benchmark::State& state) {
  const QByteArray& b = Large ? corpus().large : corpus().small;
  // A missing profile ends this benchmark with a message, and the others still run.
  if (b.isEmpty()) {
    state.SkipWithError("profile not installed");
    return;
  }
  for (auto _ : state) Load(b);
  state.SetBytesProcessed(state.iterations() * b.size());
}

}  // namespace

BENCHMARK(BM_AllProfiles<loadOurs>)->Name("AllProfiles/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllProfiles<openLcms>)->Name("AllProfiles/lcms_open")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllProfiles<openLcmsAndReadTags>)->Name("AllProfiles/lcms_open_read_tags")->Unit(benchmark::kMicrosecond);
// The names share a prefix up to the slash, so a filter on that prefix runs the three readers of
// one profile side by side.
BENCHMARK(BM_OneProfile<loadOurs, false>)->Name("sRGB_matrix_shaper/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneProfile<openLcms, false>)->Name("sRGB_matrix_shaper/lcms_open")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneProfile<openLcmsAndReadTags, false>)
    ->Name("sRGB_matrix_shaper/lcms_open_read_tags")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneProfile<loadOurs, true>)->Name("ITULab_430KB_lut/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneProfile<openLcms, true>)->Name("ITULab_430KB_lut/lcms_open")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneProfile<openLcmsAndReadTags, true>)
    ->Name("ITULab_430KB_lut/lcms_open_read_tags")
    ->Unit(benchmark::kMicrosecond);
