/*
 * Checks the layer's state handling: the GPU option, the InitOK guard that init writes around the
 * device set-up, the error report, release, and the cache folders on disk. The tests of options
 * and guard compare the recorded store events or the filtered log as whole lists, so a change in
 * the order of steps fails them. Binder::open stands for a device that is open; without it the
 * layer starts unavailable. The folder tests work inside the fixture's private home and temporary
 * directories.
 */
#include "GPGPU/OpenCLlayout.h"
#include "tests/GPGPU/GpgpuFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Tavro::GPGPU::testing::Binder;
using Tavro::Test::GpgpuTest;
using Tavro::Test::LogCapture;

const QString kUseGpu = QStringLiteral("Brisel/Option/UseGPU");

// Keeps only the layer's own trace, picked by its two prefixes, so that other warnings in the
// category cannot upset the exact list comparisons.
QStringList layerLines(const LogCapture& log) {
  QStringList out;
  for (const QString& t : log.texts(QtWarningMsg, "default"))
    if (t.startsWith(QLatin1String("OCL-")) || t.startsWith(QLatin1String("Set InitOK"))) out << t;
  return out;
}

bool touch(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write("x", 1) == 1;
}

using OpenCLlayoutTest = GpgpuTest;

TEST_F(OpenCLlayoutTest, UseGpuOnInTheSettingsStillLeavesTheGpuOffWhileUnavailable) {
  services.store.setValue(kUseGpu, true);
  layer().setOption(kUseGpu);
  EXPECT_FALSE(layer().isGPUEnabled());
  // The same setting with a device open turns it on; off stays off.
  Binder::open();
  layer().setOption(kUseGpu);
  EXPECT_TRUE(layer().isGPUEnabled());
  services.store.setValue(kUseGpu, false);
  layer().setOption(kUseGpu);
  EXPECT_FALSE(layer().isGPUEnabled());
}

TEST_F(OpenCLlayoutTest, SetOptionLogsThePreviousKeyAndRemembersTheNewOne) {
  LogCapture log;
  layer().setOption(QStringLiteral("First"));
  layer().setOption(kUseGpu);
  // The first line of each call prints the key held before it: empty on the first call, First on
  // the second.
  EXPECT_EQ(layerLines(log), QStringList({"OCL-sO: \n", "OCL-sO.b2\n", "OCL-sO.c\n", "OCL-sO.+\n", "OCL-sO: First\n",
                                          "OCL-sO.b2\n", "OCL-sO.c\n", "OCL-sO.+\n"}));
  EXPECT_EQ(Binder::useGpuKey(), kUseGpu);
}

TEST_F(OpenCLlayoutTest, InitOnAFreshStoreArmsAndStoresTheGuard) {
  LogCapture log;
  layer().init();
  // The guard goes to 0 before step 3 and to 1 after it, so a crash in between leaves false in the
  // store for the next start to find.
  EXPECT_EQ(layerLines(log), QStringList({"OCL-i.0\n", "OCL-i.1\n", "OCL-i.2\n", "Set InitOK to 0\n", "OCL-i.3\n",
                                          "Set InitOK to 1\n", "OCL-i.+\n"}));
  // Every write is flushed at once, so a crash right after keeps it.
  EXPECT_EQ(services.store.events, QStringList({"InitOK=false", "sync", "InitOK=true", "sync"}));
  // A true guard says only that init came to its end, not that a device is available.
  EXPECT_FALSE(layer().isAvailable());
}

TEST_F(OpenCLlayoutTest, InitAfterACrashSkipsTheDeviceSetUp) {
  services.store.setValue(QStringLiteral("InitOK"), false);
  // Drops the record of the seeding write, so the check below sees only what init writes.
  services.store.events.clear();
  LogCapture log;
  layer().init();
  // The trace jumps from step 1 to the end, and the guard stays false rather than being armed
  // again.
  EXPECT_EQ(layerLines(log), QStringList({"OCL-i.0\n", "OCL-i.1\n", "OCL-i.+\n"}));
  EXPECT_TRUE(services.store.events.isEmpty());
}

TEST_F(OpenCLlayoutTest, TheErrorReportSwitchesTheGpuOffAndRaisesTheFlagOnce) {
  struct Case {
    const char* key;  // null: no option key set
    bool stored;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"Brisel/Option/UseGPU", true}}) {
    SCOPED_TRACE(c.key ? c.key : "no key");
    Binder::restore();
    services.store.clear();
    Binder::open();
    if (c.key) {
      services.store.setValue(QString::fromLatin1(c.key), true);
      layer().setOption(QString::fromLatin1(c.key));
      ASSERT_TRUE(layer().isGPUEnabled());
    }
    services.store.events.clear();
    LogCapture log;
    layer().reportGPUError();
    EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains("Algorithm retry due to error in GPU implementation\n"));
    EXPECT_FALSE(layer().isGPUEnabled());
    EXPECT_TRUE(layer().takeErrorFlag());
    // Taking the flag clears it, so one report is seen once.
    EXPECT_FALSE(layer().takeErrorFlag());
    // Stored without a flush.
    EXPECT_EQ(services.store.events, c.stored ? QStringList({QString::fromLatin1(c.key) + "=false"}) : QStringList());
  }
}

TEST_F(OpenCLlayoutTest, ReleaseTwiceReleasesTheHandlesOnce) {
  Binder::installFake();
  Binder::open();
  layer().release();
  layer().release();
  EXPECT_EQ(fakeCl().count("clReleaseCommandQueue"), 1u);
  EXPECT_EQ(fakeCl().count("clReleaseContext"), 1u);
  EXPECT_FALSE(layer().isAvailable());
  EXPECT_FALSE(layer().isGPUEnabled());
  EXPECT_EQ(layer().context(), nullptr);
}

TEST_F(OpenCLlayoutTest, ReleaseWithoutATableCallsNothing) {
  // Handles set but no entry: the null entries are never jumped to.
  Binder::open();
  layer().release();
  EXPECT_FALSE(layer().isAvailable());
}

TEST_F(OpenCLlayoutTest, CacheCleanUpRemovesStaleFilesButSparesTheFallbackFolderAndLinks) {
  const QString primary = layer().cacheFilePath(QString());
  const QString temp = layer().tempCachePath(QString(), true);
  const QString win32 = layer().tempCachePath(QString(), false);
  ASSERT_FALSE(primary.isEmpty());
  ASSERT_FALSE(temp.isEmpty());
  // Stops the test before any file is written or removed if a folder lies outside the fixture's
  // directories.
  ASSERT_TRUE(primary.startsWith(homeRoot()));
  ASSERT_TRUE(temp.startsWith(tempRoot()));
  // Passing true asks for the folder itself, false for its win32 subfolder.
  ASSERT_EQ(win32, temp + "/win32");

  // A file elsewhere that a planted link points at must survive.
  const QString victim = tempRoot() + "/victim.cache";
  ASSERT_TRUE(touch(victim));
  // The first two are stale caches that must go; the third lies in the spared subfolder and the
  // fourth has another suffix.
  for (const QString& f : {primary + "/programBlur8.cache", temp + "/programBox32.cache", win32 + "/programBlur8.cache",
                           primary + "/keep.txt"})
    ASSERT_TRUE(touch(f)) << f.toStdString();
  ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(temp + "/link.cache").constData()), 0);

  layer().removeCacheFiles();
  EXPECT_FALSE(QFileInfo::exists(primary + "/programBlur8.cache"));
  EXPECT_FALSE(QFileInfo::exists(temp + "/programBox32.cache"));
  EXPECT_TRUE(QFileInfo::exists(win32 + "/programBlur8.cache"));
  EXPECT_TRUE(QFileInfo::exists(primary + "/keep.txt"));
  EXPECT_TRUE(QFileInfo::exists(victim));
  // QFileInfo::exists would follow the link to the victim, so isSymLink is what shows that the
  // link itself is still there.
  EXPECT_TRUE(QFileInfo(temp + "/link.cache").isSymLink());
}

TEST_F(OpenCLlayoutTest, TheTemporaryCacheFolderIsPrivateToTheUser) {
  const QString temp = layer().tempCachePath(QString(), false);
  ASSERT_FALSE(temp.isEmpty());
  for (const QString& dir : {temp, QFileInfo(temp).path()}) {
    struct stat st;
    // lstat looks at the entry itself, so a link in the folder's place would not pass with its
    // target's mode and owner.
    ASSERT_EQ(::lstat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << dir.toStdString();
    EXPECT_EQ(st.st_uid, ::geteuid());
  }
  // Never the shared name another user could have made first.
  EXPECT_NE(QFileInfo(temp).path(), tempRoot() + "/Brisel");
}

TEST_F(OpenCLlayoutTest, AFolderPlantedByAnotherUserOrALinkIsRefused) {
  const QString folder = QFileInfo(layer().tempCachePath(QString(), true)).absoluteFilePath();
  ASSERT_TRUE(QDir(folder).removeRecursively());
  // A link in its place, pointing at a folder that would otherwise be used.
  const QString elsewhere = tempRoot() + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(folder).constData()), 0);
  EXPECT_TRUE(layer().tempCachePath(QStringLiteral("Blur8"), false).isEmpty());
  ASSERT_EQ(::unlink(QFile::encodeName(folder).constData()), 0);

  // Changing the owner needs root, so an ordinary run ends before this case.
  if (::geteuid() == 0) {
    // Root can hand the folder to someone else, as another user would own it.
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    EXPECT_TRUE(layer().tempCachePath(QStringLiteral("Blur8"), false).isEmpty());
  }
}

}  // namespace
