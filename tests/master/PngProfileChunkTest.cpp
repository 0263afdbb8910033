// A PNG whose iCCP chunk holds no profile that can be had (no end to its
// name, a compression method other than zlib, a zlib stream that is not
// one, is cut short, fails its Adler-32 check, inflates to nothing or
// beyond the most read), through the real launcher: the warning says why,
// the chunk is left out and the colours are read as they are without it
// (its gAMA and cHRM chunks where it has them, else sRGB or the engine's
// grey), so the written file is the one the same file without the chunk
// gives; a run over its own file is refused, the file as it was. The
// streams are made with zlib itself. An iCCP chunk beyond the first or
// after the image data is left out so too.

#include "master/PngReader.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/PngBytes.h"
#include "tests/support/LittleCmsProfiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

// A namespace of its own: the unity build puts this file beside others.
namespace Tavro::Test::PngProfileChunk {
namespace {

using PngBytes::big32;
using PngBytes::Chunk;

// Bytes that stand for a profile: the chunk is refused before anyone
// reads them as one.
std::string someProfile() {
  std::string p;
  for (int i = 0; i < 700; ++i) p += char(i * 7 % 251);
  return p;
}

std::string zlibOf(const std::string& raw) {
  return PngBytes::zlibStream(raw, Z_BEST_COMPRESSION);
}

std::string cut(std::string s) {
  s.resize(s.size() / 2);
  return s;
}

std::string wrongAdler(std::string s) {
  s.back() = char(s.back() ^ 0x01);
  return s;
}

// gAMA of 1/2.2 and sRGB's chromaticities, as PNG keeps them.
const Chunk kGamma{"gAMA", big32(45455)};
const Chunk kChromaticities{"cHRM", big32(31270) + big32(32900) + big32(64000) + big32(33000) + big32(30000) +
                                        big32(60000) + big32(15000) + big32(6000)};

struct Row {
  const char* what;
  std::string iccp;  // the chunk's data
  int colourType;    // 0 grey or 2 RGB
  std::vector<Chunk> others;
  // The reason and what the colours are taken as, in the warning.
  std::string why, colours;
};

// A picture of w x h in 8 bits with every row filtered as none.
std::string rowsOf(int w, int h, int samples) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';
    for (int x = 0; x < w * samples; ++x) raw += char((x * 11 + y * 29) % 256);
  }
  return raw;
}

std::string pngOf(const Row& row, bool withProfile) {
  constexpr int kW = 24, kH = 16;
  std::vector<Chunk> before;
  if (withProfile) before.push_back({"iCCP", row.iccp});
  before.insert(before.end(), row.others.begin(), row.others.end());
  return PngBytes::pngFromFilteredRows(kW, kH, row.colourType, 8, rowsOf(kW, kH, row.colourType == 2 ? 3 : 1), before,
                                       {});
}

void putBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(PngProfileChunk, AProfileThatCannotBeHadIsNamedLeftOutAndTheColoursReadWithoutIt) {
  const std::string profile = someProfile();
  const std::string name("ICC profile\0", 12);
  const std::string method0("\0", 1);
  const std::string sRgb = "the image is taken as sRGB";
  const Row rows[] = {
      {"no end to the name", "ICC profile" + zlibOf(profile), 2, {}, "its profile name has no end", sRgb},
      {"compression method 1",
       name + '\1' + zlibOf(profile),
       2,
       {},
       "it names compression method 1, where 0 (zlib) is the only one",
       sRgb},
      {"bytes that are no zlib stream",
       name + method0 + "\x01\x02\x03\x04\x05\x06\x07\x08",
       2,
       {},
       "its zlib stream is damaged (incorrect header check)",
       sRgb},
      {"a stream cut short", name + method0 + cut(zlibOf(profile)), 2, {}, "its zlib stream is cut short", sRgb},
      {"a wrong Adler-32",
       name + method0 + wrongAdler(zlibOf(profile)),
       2,
       {},
       "its zlib stream is damaged (incorrect data check)",
       sRgb},
      {"a stream of no bytes", name + method0 + zlibOf(std::string()), 2, {}, "it inflates to no bytes", sRgb},
      {"a stream past the most read",
       name + method0 + zlibOf(std::string(Master::kMaxPngProfileBytes + 1, '\0')),
       2,
       {},
       "it inflates beyond " + std::to_string(Master::kMaxPngProfileBytes) + " bytes",
       sRgb},
      {"a cut stream beside gAMA and cHRM",
       name + method0 + cut(zlibOf(profile)),
       2,
       {kGamma, kChromaticities},
       "its zlib stream is cut short",
       "its colours are taken as its gAMA and cHRM chunks say"},
      {"a cut stream beside gAMA",
       name + method0 + cut(zlibOf(profile)),
       2,
       {kGamma},
       "its zlib stream is cut short",
       "its colours are taken as its gAMA chunk says"},
      {"a wrong Adler-32 in grey",
       name + method0 + wrongAdler(zlibOf(profile)),
       0,
       {},
       "its zlib stream is damaged (incorrect data check)",
       "the engine takes its built-in grey profile instead"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file("in.png"), bare = dir.file("bare.png");
    const std::string bytes = pngOf(row, true);
    putBytes(in, bytes);
    putBytes(bare, pngOf(row, false));
    const std::string warning = "brisel: warning: " + in + ": the profile in the PNG iCCP chunk cannot be read (" +
                                row.why + "); the chunk is left out, and " + row.colours + "\n";

    const LaunchResult r = launchBrisel(dir, "QT_QPA_PLATFORM=offscreen",
                                        "--batch " + shellQuote(in) + " -o " + shellQuote(dir.file("out.png")));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, warning);
    const LaunchResult b = launchBrisel(dir, "QT_QPA_PLATFORM=offscreen",
                                        "--batch " + shellQuote(bare) + " -o " + shellQuote(dir.file("bare-out.png")));
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.err, "");
    EXPECT_EQ(launchFileText(dir.file("out.png")), launchFileText(dir.file("bare-out.png")))
        << "written otherwise than the file without the chunk";

    const LaunchResult over =
        launchBrisel(dir, "QT_QPA_PLATFORM=offscreen", "--batch " + shellQuote(in) + " -o " + shellQuote(in));
    EXPECT_EQ(over.status, 4);
    EXPECT_EQ(over.err, warning + "brisel: " + in +
                            ": this is the image itself, and the written file would be without what the warning "
                            "above names; name another output file\n");
    EXPECT_EQ(launchFileText(in), bytes) << "the file changed";
  }
}

// The data of every iCCP chunk of a PNG file, in file order.
std::vector<std::string> iccpChunksOf(const std::string& file) {
  std::vector<std::string> found;
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t length = size_t(uint8_t(file[at])) << 24 | size_t(uint8_t(file[at + 1])) << 16 |
                          size_t(uint8_t(file[at + 2])) << 8 | size_t(uint8_t(file[at + 3]));
    if (file.compare(at + 4, 4, "iCCP") == 0) found.push_back(file.substr(at + 8, length));
    at += 12 + length;
  }
  return found;
}

struct Placing {
  const char* what;
  std::vector<Chunk> before, after;
  std::string leftOut;            // the warning's words
  std::vector<std::string> kept;  // the iCCP chunks written
};

// A profile is read once, from before the image data: another iCCP chunk,
// a second one or one after the data, is left out with a word instead of
// going back beside the one read (or, with none read, vanishing).
TEST(PngProfileChunk, AnotherThanTheFirstBeforeTheImageDataIsLeftOutWithAWord) {
  const std::string profile = profileBytes(cmsCreate_sRGBProfile(), true);
  const std::string sound = std::string("sRGB\0\0", 6) + zlibOf(profile);
  const std::string other = std::string("other\0\0", 7) + zlibOf(profile + profile);
  const Placing placings[] = {
      {"a second before the image data",
       {{"iCCP", sound}, {"iCCP", other}},
       {},
       "a PNG iCCP chunk beyond the first is left out: a profile is read once, before the image data",
       {sound}},
      {"one after the image data alone",
       {},
       {{"iCCP", sound}},
       "a PNG iCCP chunk after the image data is left out: a profile is read once, before the image data",
       {}},
      {"two after the image data",
       {{"iCCP", sound}},
       {{"iCCP", other}, {"iCCP", other}},
       "2 PNG iCCP chunks after the image data are left out: a profile is read once, before the image data",
       {sound}},
  };
  for (const Placing& p : placings) {
    SCOPED_TRACE(p.what);
    TempDir dir;
    const std::string in = dir.file("in.png"), out = dir.file("out.png");
    const std::string bytes = PngBytes::pngFromFilteredRows(8, 6, 2, 8, rowsOf(8, 6, 3), p.before, p.after);
    putBytes(in, bytes);
    const std::string warning = "brisel: warning: " + in + ": " + p.leftOut + "\n";
    const LaunchResult r =
        launchBrisel(dir, "QT_QPA_PLATFORM=offscreen", "--batch " + shellQuote(in) + " -o " + shellQuote(out));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, warning);
    EXPECT_EQ(iccpChunksOf(launchFileText(out)), p.kept);
    const LaunchResult over =
        launchBrisel(dir, "QT_QPA_PLATFORM=offscreen", "--batch " + shellQuote(in) + " -o " + shellQuote(in));
    EXPECT_EQ(over.status, 4);
    EXPECT_EQ(launchFileText(in), bytes) << "the file changed";
  }
}

}  // namespace
}  // namespace Tavro::Test::PngProfileChunk
