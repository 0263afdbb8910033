/*
 * Exercises the OpenCL layer's buildProgram() against a fake driver, mainly the choice between a
 * cached binary and a build from source. Helpers compute the expected cache file independently
 * with zlib: a checksum, a device hash and a source CRC, followed by the binary. Tests plant such
 * files or let a build save one, then compare the fake's call counts, the stored bytes and the
 * captured log. The fixture opens the fake before each test. A rejected cache leaves the layer
 * available, whereas a failed source build logs its text and closes it.
 */
#include "GPGPU/Crc32.h"
#include "GPGPU/OpenCLlayout.h"
#include "tests/GPGPU/GpgpuFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

using Tavro::GPGPU::Crc32;
using Tavro::GPGPU::testing::Binder;
using Tavro::Test::GpgpuTest;
using Tavro::Test::LogCapture;

const std::string kSource = ":/Resources/Box.cl";

// The reference comes from zlib rather than the project's Crc32, so an error there cannot cancel
// itself out in the comparisons.
uint32_t zlibCrc(const QByteArray& bytes) {
  return uint32_t(::crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// Text mode turns CR LF line ends into LF, so the CRC is taken over the translated text. The check
// is an EXPECT because an ASSERT cannot be used in a function that returns a value.
QByteArray resourceBytes(const std::string& path) {
  QFile f(QString::fromStdString(path));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  return f.readAll();
}

// Copies the value's bytes as they lie in memory, so the order is little-endian on a little-endian
// host: 1 becomes 01 00 00 00.
QByteArray le32(uint32_t v) {
  return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

// The device hash as the fake device describes itself, computed with zlib.
uint32_t fakeDeviceHash() {
  auto& f = Tavro::GPGPU::testing::FakeCl::get();
  // The leading text goes in without a terminating zero, but each device string below brings its
  // own, hence the size plus one. The zeros keep the pairs "AB", "C" and "A", "BC" apart. The
  // order of the strings is part of the hash.
  QByteArray all("1.0");
  for (const std::string* s : {&f.deviceName, &f.deviceVendor, &f.driverVersion})
    all += QByteArray(s->c_str(), int(s->size()) + 1);
  return zlibCrc(all);
}

// The checksum covers the device hash and the binary but not the source CRC, which is compared
// separately. For the binary "B" the file has 13 bytes, and the checksum is taken over 5 of them.
QByteArray cacheFile(const QByteArray& binary, uint32_t hash, uint32_t sourceCrc) {
  return le32(zlibCrc(le32(hash) + binary)) + le32(hash) + le32(sourceCrc) + binary;
}

// The file is closed when f goes out of scope, so its contents are written out before the caller
// starts a build.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class BuildProgramTest : public GpgpuTest {
protected:
  BuildProgramTest() { openFake(); }
  // With cacheOnly set, a missing or rejected cache file makes the build return false instead of
  // compiling the source.
  bool build(bool cacheOnly, const std::string& path = kSource) {
    return layer().buildProgram(&slot, path, "Box8", layer().buildOptions(0), cacheOnly);
  }
  QString primary() const { return layer().cacheFilePath("Box8"); }
  cl_program slot = nullptr;
};

TEST(Crc32, IsTheStandardCrcOfZlib) {
  // This is the published check value for this CRC variant.
  EXPECT_EQ(Crc32::of("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(Crc32::of("", 0), 0u);
  const QByteArray text("The checksum of zlib and PNG, fed in pieces");
  Crc32 pieces;
  // Splitting the text after 10 bytes shows that the state carries over between calls to add().
  pieces.add(text.constData(), 10);
  pieces.add(text.constData() + 10, size_t(text.size() - 10));
  EXPECT_EQ(pieces.value(), zlibCrc(text));
}

TEST_F(BuildProgramTest, AMissFromSourceSavesACacheThatTheNextBuildLoads) {
  ASSERT_FALSE(QFileInfo::exists(primary()));
  ASSERT_TRUE(build(false));
  EXPECT_EQ(fakeCl().count("clCreateProgramWithSource"), 1u);
  EXPECT_EQ(fakeCl().count("clCreateProgramWithBinary"), 0u);
  EXPECT_EQ(fakeCl().count("clUnloadCompiler"), 1u);
  ASSERT_EQ(fakeCl().builtOptions, std::vector<std::string>{layer().buildOptions(0)});
  EXPECT_EQ(fakeCl().programSources.at(0), resourceBytes(kSource).toStdString());

  QFile saved(primary());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  const QByteArray binary = QByteArray::fromStdString(fakeCl().binary);
  EXPECT_EQ(bytes, cacheFile(binary, fakeDeviceHash(), zlibCrc(resourceBytes(kSource))));
  // The saved file must give group and others neither read nor write access.
  EXPECT_EQ(saved.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);

  // Clears the recorded calls, so the zero count for source builds below refers to the second
  // build alone.
  fakeCl().reset();
  ASSERT_TRUE(build(true));
  EXPECT_EQ(fakeCl().count("clCreateProgramWithBinary"), 1u);
  EXPECT_EQ(fakeCl().count("clCreateProgramWithSource"), 0u);
  EXPECT_EQ(fakeCl().programBinaries.at(0), binary.toStdString());
}

TEST_F(BuildProgramTest, ACacheFileIsUsedOnlyWhenLongEnoughAndItsHeaderMatches) {
  const uint32_t hash = fakeDeviceHash(), source = zlibCrc(resourceBytes(kSource));
  struct Case {
    const char* what;
    QByteArray file;
    bool used;
  };
  // A header with an empty binary is refused although its checksum is right; one byte of binary is
  // enough to be accepted.
  const QByteArray twelve = cacheFile(QByteArray(), hash, source);
  ASSERT_EQ(twelve.size(), 12);
  QByteArray badChecksum = cacheFile("B", hash, source);
  badChecksum[0] = char(badChecksum[0] ^ 1);
  // The files for another device and a changed source carry valid checksums, since cacheFile()
  // computes them from the altered values. Only the comparison of the hash or the source CRC can
  // reject them.
  const Case cases[] = {
      {"12 bytes", twelve, false},
      {"13 bytes", cacheFile("B", hash, source), true},
      {"other device", cacheFile("B", hash ^ 1, source), false},
      {"changed source", cacheFile("B", hash, source ^ 1), false},
      {"bad checksum", badChecksum, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeFile(primary(), c.file));
    fakeCl().reset();
    EXPECT_EQ(build(true), c.used);
    // A rejected file must be dropped before the driver sees its binary.
    EXPECT_EQ(fakeCl().count("clCreateProgramWithBinary"), c.used ? 1u : 0u);
    if (c.used) {
      EXPECT_EQ(fakeCl().programBinaries.at(0), "B");
    }
    EXPECT_TRUE(layer().isAvailable());
  }
}

TEST_F(BuildProgramTest, TheFallbackFolderServesWhenThePrimaryFileIsMissing) {
  const QString fallback = layer().tempCachePath("Box8", false);
  ASSERT_TRUE(fallback.contains("/win32/programBox8.cache"));
  // QFile does not create missing folders, so the fallback folder must already exist when its path
  // is handed out.
  ASSERT_TRUE(writeFile(fallback, cacheFile("FB", fakeDeviceHash(), zlibCrc(resourceBytes(kSource)))));
  ASSERT_TRUE(build(true));
  EXPECT_EQ(fakeCl().programBinaries.at(0), "FB");
}

TEST_F(BuildProgramTest, AnInvalidBinaryIsRebuiltFromSourceAndNotSaved) {
  ASSERT_TRUE(writeFile(primary(), cacheFile("OLD", fakeDeviceHash(), zlibCrc(resourceBytes(kSource)))));
  // The first status answers the build of the cached binary, the second the rebuild from source.
  // That makes two builds from one binary and one source program.
  fakeCl().buildStatusSequence = {CL_INVALID_BINARY, CL_SUCCESS};
  LogCapture log;
  ASSERT_TRUE(build(false));
  EXPECT_EQ(fakeCl().count("clCreateProgramWithBinary"), 1u);
  EXPECT_EQ(fakeCl().count("clCreateProgramWithSource"), 1u);
  EXPECT_EQ(fakeCl().count("clBuildProgram"), 2u);
  EXPECT_TRUE(log.texts(QtWarningMsg, "default")
                  .contains("Build from cache failed; Build from source(:/Resources/Box.cl; Box8)...\n"));
  QFile f(primary());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Had the rebuild been saved, the file would end with the fake's binary instead.
  EXPECT_TRUE(f.readAll().endsWith("OLD"));

  // Cache-only, the invalid binary sends the record to the compile thread.
  fakeCl().reset();
  fakeCl().buildStatus = CL_INVALID_BINARY;
  EXPECT_FALSE(build(true));
  EXPECT_TRUE(layer().isAvailable());
}

TEST_F(BuildProgramTest, EachBuildErrorClosesTheLayerWithItsText) {
  struct Case {
    const char* text;
    std::function<void()> arrange;
    std::string path;
  };
  // A code of 0 means that no OpenCL call failed: the source could not be read in the first case,
  // and there is no device in the third. The other two carry the driver's error, such as -11 for
  // CL_BUILD_PROGRAM_FAILURE.
  const Case cases[] = {
      {"Error at OCLlayout, 582. Code: 0\n", [] {}, ":/Resources/NoSuchSource.cl"},
      {"Error at OCLlayout, 614. Code: -5\n", [] { fakeCl().failing.insert("clCreateProgramWithSource"); }, kSource},
      {"Error at OCLlayout, 621. Code: 0\n", [] {}, kSource},
      {"Error at OCLlayout, 660. Code: -11\n", [] { fakeCl().buildStatus = CL_BUILD_PROGRAM_FAILURE; }, kSource},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The previous case closed the layer, so each one starts from a restored Binder and a newly
    // opened fake. The single clReleaseContext expected below depends on the counts starting
    // again.
    Binder::restore();
    openFake();
    c.arrange();
    // Opens the layer with made-up handles; the case for 621 gets a null device.
    Binder::open(reinterpret_cast<cl_context>(uintptr_t(0xC0)), reinterpret_cast<cl_command_queue>(uintptr_t(0x90)),
                 std::string(c.text).find("621") != std::string::npos
                     ? nullptr
                     : reinterpret_cast<cl_device_id>(uintptr_t(0xD0)));
    LogCapture log;
    slot = nullptr;
    EXPECT_FALSE(build(false, c.path));
    EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains(QString::fromLatin1(c.text)));
    EXPECT_FALSE(layer().isAvailable());
    EXPECT_EQ(fakeCl().count("clReleaseContext"), 1u);
  }
}

TEST_F(BuildProgramTest, AFailedRebuildAfterAnInvalidBinaryHasItsOwnText) {
  ASSERT_TRUE(writeFile(primary(), cacheFile("OLD", fakeDeviceHash(), zlibCrc(resourceBytes(kSource)))));
  fakeCl().buildStatus = CL_INVALID_BINARY;
  fakeCl().failing.insert("clCreateProgramWithSource");
  LogCapture log;
  EXPECT_FALSE(build(false));
  // The same failing call reports 614 when no cached binary was tried before it.
  EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains("Error at OCLlayout, 634. Code: -5\n"));
  EXPECT_FALSE(layer().isAvailable());
}

TEST_F(BuildProgramTest, ABuildLogLongerThanTwoBytesIsShown) {
  // The build itself succeeds here, so the log must appear as a warning even without an error.
  fakeCl().buildLog = "warning: something";
  LogCapture log;
  ASSERT_TRUE(build(false));
  EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains("Build log:\nwarning: something\n"));
}

TEST_F(BuildProgramTest, ANewCacheFileReplacesALinkInsteadOfWritingThroughIt) {
  const QString victim = tempRoot() + "/victim";
  // Four bytes are too short for a cache file, so the build reads past the link's target to the
  // source and then saves.
  ASSERT_TRUE(writeFile(victim, "KEEP"));
  ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(primary()).constData()), 0);
  ASSERT_TRUE(build(false));
  QFile v(victim);
  ASSERT_TRUE(v.open(QIODevice::ReadOnly));
  EXPECT_EQ(v.readAll(), "KEEP");
  // isFile() follows links and would also be true for the old link, so the link check has to come
  // with it.
  EXPECT_FALSE(QFileInfo(primary()).isSymLink());
  EXPECT_TRUE(QFileInfo(primary()).isFile());
}

}  // namespace
