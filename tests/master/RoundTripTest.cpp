// The whole way through the real launcher and engine: a batch run fetches
// the image band by band and sends it back, and every colour mode, depth and
// alpha state comes back byte for byte.

#include "master/HostSession.h"
#include "master/ImageFile.h"
#include "tests/master/EngineDriver.h"
#include "tests/master/HostImages.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <tuple>

using namespace Tavro;
using namespace Tavro::Master;
using namespace Tavro::Test;
using ::testing::HasSubstr;

namespace {

enum class Alpha { None, Present, Locked };

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Random samples; float samples stay finite and mostly within [0, 1] with
// some outside, as hosts allow.
HostImage randomImage(int8_t mode, int bytes, bool alpha, int width, int height, unsigned seed) {
  HostImage img = blankHostImage(mode, bytes, alpha, width, height);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(-0.25f, 1.25f);
  for (uint8_t code : img.channels())
    for (int y = 0; y < height; ++y) {
      uint8_t* row = img.row(code, y);
      for (int x = 0; x < width; ++x) {
        if (bytes == 4) {
          const float v = unit(rng);
          std::memcpy(row + 4 * x, &v, 4);
        } else {
          for (int b = 0; b < bytes; ++b) row[bytes * x + b] = uint8_t(rng());
        }
      }
    }
  return img;
}

// Empty when both hold the same description and bytes; else the first
// difference. With every stage off no colour mode takes the way through the
// RGB working space, so every channel must come back as it went.
std::string difference(const HostImage& a, const HostImage& b) {
  if (a.describe() != b.describe()) return a.describe() + " against " + b.describe();
  for (uint8_t code : a.channels()) {
    for (int y = 0; y < a.height; ++y)
      if (std::memcmp(a.row(code, y), b.row(code, y), a.rowBytes()) != 0)
        return "channel " + std::to_string(code) + " differs in row " + std::to_string(y);
  }
  return {};
}

using Case = std::tuple<int8_t, int, Alpha>;

class RoundTrip : public ::testing::TestWithParam<Case> {};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  const int8_t mode = std::get<0>(info.param);
  const int bytes = std::get<1>(info.param);
  const Alpha alpha = std::get<2>(info.param);
  return std::string(HostImage::colorModeName(mode)) + "_" +
         (bytes == 4 ? std::string("float") : std::to_string(bytes * 8) + "bit") + "_" +
         (alpha == Alpha::None ? "noAlpha" : alpha == Alpha::Present ? "alpha" : "lockedAlpha");
}

}  // namespace

TEST_P(RoundTrip, LauncherGetsTheImageBackByteForByte) {
  const auto [mode, bytes, alpha] = GetParam();
  TempDir dir;
  // Wider than two tiles and not a whole number of them.
  const HostImage made = randomImage(mode, bytes, alpha != Alpha::None, 150, 77, unsigned(mode * 100 + bytes * 10 +
                                                                                          int(alpha)));
  writeImageFile(made, dir.file("in.tif"));
  // What the file holds is what the launcher sends.
  const HostImage sent = readImageFile(dir.file("in.tif"));

  // All-neutral parameters: the retouch changes nothing.
  std::ofstream(dir.file("neutral.info")) << "z\n{\n    n kSSm\n    v 0\n}\n";
  std::string cmd = quote(buildPath("brisel")) + " --batch " + quote(dir.file("in.tif")) + " -o " +
                    quote(dir.file("out.tif")) + " -p " + quote(dir.file("neutral.info"));
  if (alpha == Alpha::Locked) cmd += " --alpha-locked";
  cmd += " >" + quote(dir.file("stdout")) + " 2>" + quote(dir.file("stderr"));
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << readTextFile(dir.file("stderr"));
  const std::string report = readTextFile(dir.file("stdout"));
  EXPECT_THAT(report, HasSubstr("result 0 (done)"));

  const size_t colours = HostImage::colorChannels(mode).size();
  const size_t fetched = colours + (alpha != Alpha::None ? 1 : 0);
  // Locked alpha stays with the host: only the colour channels come back.
  const size_t returned = alpha == Alpha::Present ? fetched : colours;
  EXPECT_THAT(report, HasSubstr(std::to_string(fetched) + " channel bands sent, " + std::to_string(returned) +
                                " came back (bands of up to 77 rows)"));

  const HostImage back = readImageFile(dir.file("out.tif"));
  EXPECT_EQ(difference(sent, back), "");
}

INSTANTIATE_TEST_SUITE_P(AllModes, RoundTrip,
                         ::testing::Combine(::testing::Values(int8_t(HostGrey), int8_t(HostRGB), int8_t(HostCMYK),
                                                              int8_t(HostLab)),
                                            ::testing::Values(1, 2, 4),
                                            ::testing::Values(Alpha::None, Alpha::Present, Alpha::Locked)),
                         caseName);

// The engine's bands against a host that records them: a band per channel,
// first every fetch, then every send, each as tall as the image.
TEST(RoundTripBands, EngineFetchesThenSendsEveryChannelInOrder) {
  const HostImage source = randomImage(HostLab, 2, true, 90, 40, 7);
  HostImage target = source;
  target.allocate();
  // All neutral: the alpha comes back as it went.
  const RunOutcome o = runNeutralOnEngine(source, target);
  ASSERT_EQ(o.end, RunOutcome::End::Done) << o.problem;
  EXPECT_EQ(o.result, 0u);
  const uint8_t codes[] = {HostLabL, HostLabA, HostLabB, HostAlpha};
  ASSERT_EQ(o.bands.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(o.bands[i].put, i >= 4) << i;
    EXPECT_EQ(o.bands[i].code, codes[i % 4]) << i;
    EXPECT_EQ(o.bands[i].rect.right, 90u);
    EXPECT_EQ(o.bands[i].rows(), 40u);
  }
  EXPECT_EQ(difference(source, target), "");
}

// Bands of several megabytes, whose bytes the launcher moves in pieces on
// several threads and the engine in rows of tiles, come back byte for byte,
// the last short piece and the last partial tiles included.
TEST(RoundTripBands, BandsOfManyPiecesComeBackWhole) {
  const struct {
    int8_t bytes;
    bool alpha;
    int width, height;
  } cases[] = {{1, false, 1500, 1000}, {2, true, 1100, 530}, {4, false, 700, 451}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.bytes) << " bytes " << c.width << "x" << c.height);
    const HostImage source = randomImage(HostRGB, c.bytes, c.alpha, c.width, c.height, unsigned(c.width));
    HostImage target = source;
    target.allocate();
    const RunOutcome o = runNeutralOnEngine(source, target);
    ASSERT_EQ(o.end, RunOutcome::End::Done) << o.problem;
    EXPECT_EQ(o.result, 0u);
    EXPECT_EQ(difference(source, target), "");
  }
}

// A batch run whose image cannot be fetched gives no reply: the engine ends
// with code 3 after its quit notice.
TEST(RoundTripBands, ImageThatCannotBeFetchedEndsTheEngine) {
  const struct {
    int8_t mode;
    int8_t bytes;
  } cases[] = {{HostRGB, 3}, {9, 1}, {HostGrey, 0}};
  // With a display the engine would wait for its message box to be
  // answered; without one the message goes to the log.
  ScopedEnv noDisplay("QT_QPA_PLATFORM", "offscreen");
  for (const auto& c : cases) {
    EngineDriver d;
    ASSERT_TRUE(d.startAndConnect());
    HostHeader h = testHeader();
    h.batch = 1;
    h.colorMode = c.mode;
    h.bytesPerChannel = c.bytes;
    ASSERT_TRUE(d.sendRun(runPayload(h, "", "", "")));
    EXPECT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Quit)) << int(c.mode) << "/" << int(c.bytes);
    EXPECT_EQ(d.waitExit(), 3) << int(c.mode) << "/" << int(c.bytes);
  }
}
