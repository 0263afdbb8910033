// Writing the output image: the file appears whole or not at all. A limit on
// the size of the files this process writes stands in for a full disk: the
// write fails part way, as it would when the disk fills up.

#include "master/ImageFile.h"
#include "master/OutputFile.h"
#include "master/PngFile.h"
#include "master/TiffFile.h"
#include "tests/master/EngineDriver.h"
#include "core/LaneWidth.h"
#include "tests/master/HostImages.h"
#include "tests/support/LaneCaps.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Tavro;
using namespace Tavro::Master;
using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// While it lives, no file this process writes may grow past `bytes`;
// a write beyond fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldSignal);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit m_old{};
  void (*m_oldSignal)(int) = SIG_DFL;
};

std::vector<std::string> outputFolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Samples that no coder squeezes much: a file of the image is far larger
// than the limit below.
HostImage incompressibleImage(int8_t mode, int bytes, int width = 128, int height = 128) {
  HostImage img = blankHostImage(mode, bytes, false, width, height);
  fillHostSamples(img, [](uint8_t code, int x, int y, int b) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(code) * 83492791u ^
                 uint32_t(b) * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return uint8_t(h >> 24);
  });
  return img;
}

struct OutputWriteCase {
  const char* label;
  int8_t mode;
  int bytes;
  const char* name;
};

// RGB PNG and JPEG go through Qt, grey PNG through libpng, TIFF through libtiff.
const OutputWriteCase kOutputWriteCases[] = {
    {"RgbPng", HostRGB, 1, "out.png"},
    {"GreyPng16", HostGrey, 2, "out.png"},
    {"Jpeg", HostRGB, 1, "out.jpg"},
    {"Tiff16", HostRGB, 2, "out.tif"},
};

constexpr rlim_t kOutputSizeLimit = 8192;

}  // namespace

TEST(ImageFileWrite, FailedWriteLeavesTheEarlierFileAndNoPartOfTheNewOne) {
  for (const OutputWriteCase& c : kOutputWriteCases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const std::string out = dir.file(c.name);
    std::ofstream(out, std::ios::binary) << "earlier";
    const HostImage img = incompressibleImage(c.mode, c.bytes);
    std::string message;
    {
      FileSizeLimit limit(kOutputSizeLimit);
      try {
        writeImageFile(img, out);
      } catch (const std::runtime_error& e) {
        message = e.what();
      }
    }
    ASSERT_FALSE(message.empty()) << "the write went through";
    // Named by the output the user gave, not by a file of the writer's own.
    EXPECT_THAT(message, StartsWith(out + ": "));
    EXPECT_THAT(message, Not(HasSubstr("." + std::string(c.name) + ".part")));
    const std::string left = readTextFile(out);
    EXPECT_TRUE(left == "earlier") << "the earlier file now holds " << left.size() << " bytes";
    EXPECT_EQ(outputFolderEntries(dir.path()), std::vector<std::string>{c.name});

    // With room, the same write replaces the earlier file.
    writeImageFile(img, out);
    EXPECT_EQ(readImageFile(out).describe(), img.describe());
    EXPECT_EQ(outputFolderEntries(dir.path()), std::vector<std::string>{c.name});
  }
}

// The parameter text goes the same way: a write that fails leaves the
// earlier text and no file of its own, and says why.
TEST(ImageFileWrite, FailedTextWriteLeavesTheEarlierTextAndNoTemporary) {
  TempDir dir;
  const std::string params = dir.file("p.info");
  std::ofstream(params, std::ios::binary) << "earlier";
  std::string message;
  {
    FileSizeLimit limit(kOutputSizeLimit);
    try {
      OutputFile(params).writeAll(std::string(kOutputSizeLimit * 2, 'x'));
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
  }
  EXPECT_EQ(message, params + ": cannot write: " + std::strerror(EFBIG));
  EXPECT_EQ(readTextFile(params), "earlier");
  EXPECT_EQ(outputFolderEntries(dir.path()), std::vector<std::string>{"p.info"});
  OutputFile(params).writeAll("kSSm { v 1 }\n");
  EXPECT_EQ(readTextFile(params), "kSSm { v 1 }\n");
  EXPECT_EQ(outputFolderEntries(dir.path()), std::vector<std::string>{"p.info"});
}

TEST(ImageFileWrite, FailedPngWriteSaysWhy) {
  // The system's reason, the one a user can act on (EFBIG here, ENOSPC on
  // a full disk), for both PNG writers.
  for (const OutputWriteCase& c : {kOutputWriteCases[0], kOutputWriteCases[1]}) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const HostImage img = incompressibleImage(c.mode, c.bytes);
    FileSizeLimit limit(kOutputSizeLimit);
    try {
      writeImageFile(img, dir.file(c.name));
      ADD_FAILURE() << "the write went through";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), HasSubstr(std::strerror(EFBIG)));
    }
  }
}

TEST(ImageFileWrite, ReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
  TempDir dir;
  const HostImage img = incompressibleImage(HostRGB, 1);
  const std::string real = dir.file("real.png");
  std::ofstream(real, std::ios::binary) << "earlier";
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  std::filesystem::create_symlink("real.png", dir.file("link.png"));

  writeImageFile(img, dir.file("link.png"));

  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.png")));
  struct stat st;
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(readImageFile(real).describe(), img.describe());
  EXPECT_EQ(outputFolderEntries(dir.path()), (std::vector<std::string>{"link.png", "real.png"}));

  // A new file gets the usual permissions of a new file, not a private one.
  const mode_t mask = ::umask(022);
  writeImageFile(img, dir.file("new.png"));
  ::umask(mask);
  ASSERT_EQ(::stat(dir.file("new.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(ImageFileWrite, WhatIsNotAFileIsWrittenToAndNeverReplaced) {
  // A pipe (a device such as /dev/full alike) takes the bytes as they come;
  // putting a file in its place would break whatever reads from it.
  TempDir dir;
  const std::string pipe = dir.file("pipe.png");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    std::ifstream in(pipe, std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  });
  const HostImage img = incompressibleImage(HostRGB, 1);
  EXPECT_NO_THROW(writeImageFile(img, pipe));
  reader.join();
  struct stat st;
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(received.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  EXPECT_EQ(outputFolderEntries(dir.path()), std::vector<std::string>{"pipe.png"});
}

namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ImageFileWrite, OpeningForWritingLeavesNothingOfTheFileBefore) {
  struct Case {
    const char* label;
    const char* earlier;  // null: no file there
    bool readToo;
  };
  const Case cases[] = {
      {"a missing file is created", nullptr, false},
      {"an empty file stays empty", "", false},
      {"an earlier file's bytes are gone", "earlier bytes", false},
      {"the same, opened for reading too", "earlier bytes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const std::string path = dir.file("out.tif");
    if (c.earlier) std::ofstream(path, std::ios::binary) << c.earlier;
    const mode_t mask = ::umask(022);
    const int fd = openFileForWriting(path, c.readToo);
    ::umask(mask);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(::write(fd, "new", 3), 3);
    char back[4] = {};
    EXPECT_EQ(::pread(fd, back, 3, 0), c.readToo ? 3 : -1);
    ::close(fd);
    EXPECT_EQ(fileText(path), "new");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    if (!c.earlier) {
      EXPECT_EQ(st.st_mode & 07777, 0644u);
    }
  }
  TempDir dir;
  errno = 0;
  EXPECT_EQ(openFileForWriting(dir.path(), true), -1);
  EXPECT_EQ(errno, EISDIR);
}

TEST(ImageFileWrite, WritersGivenALongerFileLeaveOnlyTheImage) {
  // Written straight to a path that holds a longer file, the TIFF and the
  // grey PNG writers leave the bytes a new file gets, and no tail.
  struct Case {
    const char* label;
    int8_t mode;
    void (*write)(const HostImage&, OutputFile&);
  };
  const Case cases[] = {{"TIFF", HostRGB, [](const HostImage& i, OutputFile& o) { writeTiffFile(i, o); }},
                        {"grey PNG", HostGrey, [](const HostImage& i, OutputFile& o) { writePng(i, o); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const HostImage img = incompressibleImage(c.mode, 1);
    OutputFile fresh(dir.file("fresh"), OutputFile::Place::InPlace);
    c.write(img, fresh);
    const std::string freshBytes = fileText(dir.file("fresh"));
    std::ofstream(dir.file("over"), std::ios::binary) << std::string(freshBytes.size() * 3, '\xab');
    OutputFile over(dir.file("over"), OutputFile::Place::InPlace);
    c.write(img, over);
    EXPECT_EQ(fileText(dir.file("over")), freshBytes);
  }
}

// RGB TIFF rows of 8 and 16 bits split into planes and joined back under
// every lane cap: the same file, the same samples read back, and the width
// that ran in the shuffles' record (their 128-bit form leaves the rows to
// the byte loops).
TEST(TiffWrite, ThreeSampleRowsAreTheSameUnderEveryLaneCap) {
  namespace Simd = Tavro::DataStorage::Simd;
  const Tavro::Test::WidestLanesAfter restore;
  const Simd::LaneKernel* kernel = Tavro::Test::laneKernelNamed("tiff: three samples a pixel");
  ASSERT_NE(kernel, nullptr);
  const auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (int bytes : {1, 2}) {
    // Rows of 101 pixels: whole steps at every width and a tail.
    HostImage image = blankHostImage(HostRGB, bytes, false, 101, 3);
    fillHostSamples(image,
                    [](uint8_t code, int x, int y, int b) { return uint8_t(code * 37 + x * 5 + y * 11 + b * 3); });
    std::string reference;
    for (int cap : {0, 128, 256, 512}) {
      SCOPED_TRACE(testing::Message() << bytes * 8 << "-bit, lanes capped at " << cap);
      Simd::limitLaneBits(cap);
      TempDir dir;
      kernel->forget();
      ASSERT_EQ(writeImageFile(image, dir.file("out.tif")), "");
      EXPECT_EQ(kernel->lastRun(), std::max(128, std::min(cap, Simd::offeredLaneBits())));
      kernel->forget();
      const HostImage back = readImageFile(dir.file("out.tif"));
      EXPECT_EQ(kernel->lastRun(), std::max(128, std::min(cap, Simd::offeredLaneBits())));
      ASSERT_EQ(back.describe(), image.describe());
      for (uint8_t code : image.channels())
        for (int y = 0; y < image.height; ++y)
          EXPECT_EQ(std::memcmp(back.row(code, y), image.row(code, y), image.rowBytes()), 0) << int(code) << " " << y;
      const std::string file = bytesOf(dir.file("out.tif"));
      if (reference.empty())
        reference = file;
      else
        EXPECT_TRUE(file == reference) << "the file differs from the byte loops'";
    }
  }
}

// A TIFF write that fails says the system's reason, on each of the writer's
// paths: strips coded by the launcher on this thread or on several,
// strips and tiles coded by libtiff, tiles coded by the launcher, and the
// directory written at the end.
TEST(ImageFileWrite, FailedTiffWriteSaysWhy) {
  struct Row {
    const char* what;
    uint16_t compression;
    int width, height;
    uint32_t tileWidth = 0;
  };
  const Row rows[] = {
      {"LZW strips, the directory at the end", 5 /* LZW */, 128, 128},
      {"LZW strips", 5, 700, 600},
      {"Deflate strips on several threads", 8 /* Adobe Deflate */, 1400, 900},
      {"PackBits strips, coded by libtiff", 32773 /* PackBits */, 700, 600},
      {"LZW tiles", 5, 700, 600, 64},
      {"ZSTD tiles, coded by libtiff", 50000 /* ZSTD */, 700, 600, 64},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TempDir dir;
    HostImage img = incompressibleImage(HostRGB, 1, r.width, r.height);
    TiffStorage stored;
    stored.compression = r.compression;
    stored.rowsPerStrip = 16;
    stored.tileWidth = stored.tileLength = r.tileWidth;
    img.stored.tiff = stored;
    FileSizeLimit limit(kOutputSizeLimit);
    try {
      writeImageFile(img, dir.file("out.tif"));
      ADD_FAILURE() << "the write went through";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), HasSubstr(std::strerror(EFBIG)));
    }
    EXPECT_EQ(outputFolderEntries(dir.path()), std::vector<std::string>{}) << "a part of the file was left";
  }
}
