// Files whose reading leaves something out, through the real launcher: a
// run whose output is the input, under any of its names (the name itself, a
// symbolic link, a hard link, "./name", "folder/../name"), is refused with
// status 4 before the engine is given the image (one that only fails
// stands in for it: it is started while the image is read, so whether it
// gets as far as its first step is the scheduler's), the file byte for byte
// as it was; with another output the run goes on, and the warning names
// what is left out.

#include "tests/master/LaunchRuns.h"
#include "tests/master/PngBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// A namespace of its own: the unity build puts this file beside others.
namespace Tavro::Test::OverItself {
namespace {

using PngBytes::big32;
using PngBytes::Chunk;

void putBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// An animated PNG of three 2x2 grey frames, its image data the first.
std::string threeFramePng() {
  const auto control = [](uint32_t sequence) {
    return Chunk{"fcTL",
                 big32(sequence) + big32(2) + big32(2) + big32(0) + big32(0) + std::string("\0\1\0\x0A\0\0", 6)};
  };
  const auto data = [](uint32_t sequence) {
    return Chunk{"fdAT", big32(sequence) + PngBytes::zlibStream(std::string("\0\x20\x20\0\x20\x20", 6), 9)};
  };
  return PngBytes::pngFromFilteredRows(2, 2, 0, 8, std::string("\0\x10\x50\0\x90\xD0", 6),
                                       {{"acTL", big32(3) + big32(0)}, control(0)},
                                       {control(1), data(2), control(3), data(4)});
}

struct Row {
  const char* what;
  const char* name;  // the input's file name
  std::function<std::string()> bytes;
  // What the reading leaves out, as the warning names it.
  std::string leftOut;
};

TEST(OverItself, ARunOverItsOwnFileIsRefusedUnderEveryNameAndAnotherOutputIsWritten) {
  const Row rows[] = {
      {"an animated PNG of 3 frames", "frames.png", threeFramePng,
       "the PNG is animated: its frames 2-3 are left out; only the first of its 3 frames is read"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file(row.name), bytes = row.bytes();
    putBytes(in, bytes);
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_symlink(in, dir.file(std::string("link-") + row.name));
    std::filesystem::create_hard_link(in, dir.file(std::string("hard-") + row.name));
    const std::string warning = "brisel: warning: " + in + ": " + row.leftOut + "\n";
    const std::string mark = dir.file("engine-ran");
    const std::string engine = markingEngine(dir, mark);
    const std::string names[] = {in, dir.file(std::string("link-") + row.name),
                                 dir.file(std::string("hard-") + row.name), dir.path() + "/./" + row.name,
                                 dir.file(std::string("sub/../") + row.name)};
    for (const std::string& out : names) {
      SCOPED_TRACE(out);
      const LaunchResult r =
          launchBrisel(dir, "QT_QPA_PLATFORM=offscreen",
                       "--batch --engine " + shellQuote(engine) + " " + shellQuote(in) + " -o " + shellQuote(out));
      EXPECT_EQ(r.status, 4);
      const std::string refusal =
          out + ": this is the image itself, and the written file would be without what the warning above names; "
                "name another output file";
      EXPECT_EQ(r.err, warning + "brisel: " + refusal + "\n");
      EXPECT_EQ(r.out, refusedLine(row.name, refusal));
      EXPECT_EQ(launchFileText(in), bytes) << "the file changed";
    }
    const std::string other = dir.file(std::string("other-") + row.name);
    const LaunchResult r =
        launchBrisel(dir, "QT_QPA_PLATFORM=offscreen", "--batch " + shellQuote(in) + " -o " + shellQuote(other));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, warning);
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(launchFileText(in), bytes);
  }
}

}  // namespace
}  // namespace Tavro::Test::OverItself
