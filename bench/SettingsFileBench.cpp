// The crash guard of one start-up ("InitOK" false, true, false, true, each
// in the settings file before the step it guards) written by the engine's
// settings store beside the toolkit's own store doing the same: both read
// the file again and rename a new one into place under the file's lock,
// the toolkit's forcing the lock file and the new file to the disk on each
// write. The file lies beside the benchmark program (a disk, not a memory
// file system), with a dozen other settings in it. Rows: wall time of the
// four writes; the note gives the ratio.

#include "engine/SettingsFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <unistd.h>

#include <string>

namespace {

const char kGuard[] = "Filters/TVB/Brisel/InitOK";

QString benchFile(const char* what) {
  const QString dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  const QString path = dir + QStringLiteral("/settings-bench-%1-%2.conf").arg(::getpid()).arg(QLatin1String(what));
  QFile::remove(path);
  QSettings seed(path, QSettings::IniFormat);
  seed.setValue("LangNo", "en");
  for (int i = 0; i < 12; ++i) seed.setValue(QStringLiteral("Filters/TVB/Brisel/Tools/Option%1").arg(i), i);
  seed.setValue("Filters/TVB/Brisel/Presets/UserPreset1", QString(400, 'p'));
  return path;
}

// The four writes of the guard in every iteration, through the store.
template <class Store>
void crashGuardWrites(benchmark::State& state, Store& store, const QString& path) {
  for (auto _ : state)
    for (const bool value : {false, true, false, true}) {
      store.setValue(kGuard, value);
      store.sync();
    }
  QFile::remove(path);
}

void BM_CrashGuardWrites_SettingsFile(benchmark::State& state) {
  const QString path = benchFile("engine");
  Tavro::SettingsFile store(path);
  crashGuardWrites(state, store, path);
}
BENCHMARK(BM_CrashGuardWrites_SettingsFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CrashGuardWrites_ToolkitStore(benchmark::State& state) {
  const QString path = benchFile("toolkit");
  QSettings store(path, QSettings::IniFormat);
  crashGuardWrites(state, store, path);
}
BENCHMARK(BM_CrashGuardWrites_ToolkitStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
