// The whole way through the real launcher and engine: a batch run fetches
// the image band by band and sends it back, and every colour mode, depth and
// alpha state comes back byte for byte; a TIFF's alpha kind, extra channels
// and Lab encoding come back as the file had them.

#include "master/HostSession.h"
#include "master/ImageFile.h"
#include "tests/master/EngineDriver.h"
#include "tests/master/HostImages.h"
#include "tests/master/TiffFixtures.h"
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
  keepLabABWithinTheEngine(img);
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

struct Launch {
  int status = -1;
  std::string out, err;
};

// A neutral batch run of the launcher from in to out, its engine drawing
// nowhere: on the display it would load the X and GL libraries and show its
// progress window, half its time, for nothing these cases look at.
Launch runNeutral(const TempDir& dir, const std::string& in, const std::string& out,
                  const std::string& extraArgs = std::string()) {
  std::ofstream(dir.file("neutral.info")) << "z\n{\n    n kSSm\n    v 0\n}\n";
  const std::string cmd = "QT_QPA_PLATFORM=offscreen " + quote(buildPath("brisel")) + " --batch " + quote(in) + " -o " +
                          quote(out) + " -p " + quote(dir.file("neutral.info")) + " " + extraArgs + " >" +
                          quote(dir.file("stdout")) + " 2>" + quote(dir.file("stderr")) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  Launch r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readTextFile(dir.file("stdout"));
  r.err = readTextFile(dir.file("stderr"));
  return r;
}

using Case = std::tuple<int8_t, int, Alpha>;

class RoundTrip : public ::testing::TestWithParam<Case> {};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  const int8_t mode = std::get<0>(info.param);
  const int bytes = std::get<1>(info.param);
  const Alpha alpha = std::get<2>(info.param);
  return std::string(HostImage::colorModeName(mode)) + "_" +
         (bytes == 4 ? std::string("float") : std::to_string(bytes * 8) + "bit") + "_" +
         (alpha == Alpha::None      ? "noAlpha"
          : alpha == Alpha::Present ? "alpha"
                                    : "lockedAlpha");
}

}  // namespace

TEST_P(RoundTrip, LauncherGetsTheImageBackByteForByte) {
  const auto [mode, bytes, alpha] = GetParam();
  TempDir dir;
  // Wider than two tiles and not a whole number of them.
  const HostImage made =
      randomImage(mode, bytes, alpha != Alpha::None, 150, 77, unsigned(mode * 100 + bytes * 10 + int(alpha)));
  writeImageFile(made, dir.file("in.tif"));
  // What the file holds is what the launcher sends.
  const HostImage sent = readImageFile(dir.file("in.tif"));

  // All-neutral parameters: the retouch changes nothing.
  const Launch r =
      runNeutral(dir, dir.file("in.tif"), dir.file("out.tif"), alpha == Alpha::Locked ? "--alpha-locked" : "");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string report = r.out;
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

INSTANTIATE_TEST_SUITE_P(
    AllModes, RoundTrip,
    ::testing::Combine(::testing::Values(int8_t(HostGrey), int8_t(HostRGB), int8_t(HostCMYK), int8_t(HostLab)),
                       ::testing::Values(1, 2, 4), ::testing::Values(Alpha::None, Alpha::Present, Alpha::Locked)),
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

// ---- What a TIFF says about its extra samples and its Lab encoding comes
// back as it was. The fixtures are written with libtiff; an associated
// alpha's colours are premultiplied from straight ones by the file's rule,
// round(colour × alpha / full) with halves away from zero (CIE Lab's a and
// b signed), so that every colour lies within its alpha and a neutral run
// gives the file's bytes back.

namespace {

// Alphas that cover none, the least, halves and full.
uint32_t alphaAt(int x, int y, int bits) {
  static const uint32_t a8[] = {0, 1, 2, 3, 64, 127, 128, 200, 254, 255};
  static const uint32_t a16[] = {0, 1, 2, 3, 257, 32767, 32768, 51400, 65534, 65535};
  const int i = (x + 3 * y) % 10;
  return bits == 8 ? a8[i] : a16[i];
}

uint32_t straightAt(int x, int y, int s, int bits) {
  if (bits == 8) return uint32_t(x * 37 + y * 91 + s * 53 + (x * y) % 7) & 0xFFu;
  if (bits == 16) return uint32_t(x * 9001 + y * 17011 + s * 3001 + (x * y) % 13) & 0xFFFFu;
  const float f = float((x * 7 + y * 5 + s * 3) % 23) / 17.0f - 0.125f;
  uint32_t bitsOf;
  std::memcpy(&bitsOf, &f, 4);
  return bitsOf;
}

// round(v × a / full), halves away from zero.
int64_t premultiply(int64_t v, int64_t a, int64_t full) {
  const int64_t m = (std::llabs(v) * a * 2 + full) / (2 * full);
  return v < 0 ? -m : m;
}

TiffSampleRule sampleRule(const TiffSpec& spec) {
  const int colours = tiffColourSamples(spec.photometric);
  int alpha = -1;
  for (size_t i = 0; i < spec.extras.size() && alpha < 0; ++i)
    if (spec.extras[i] == EXTRASAMPLE_ASSOCALPHA || spec.extras[i] == EXTRASAMPLE_UNASSALPHA) alpha = colours + int(i);
  const bool associated = alpha >= 0 && spec.extras[size_t(alpha - colours)] == EXTRASAMPLE_ASSOCALPHA;
  const int bits = spec.bits;
  const bool signedAB = spec.photometric == PHOTOMETRIC_CIELAB;
  const bool labAB16 = bits == 16 && (spec.photometric == PHOTOMETRIC_CIELAB || spec.photometric == PHOTOMETRIC_ICCLAB);
  return [=](int x, int y, int s) -> uint32_t {
    if (s == alpha && bits != 32) return alphaAt(x, y, bits);
    uint32_t v = straightAt(x, y, s, bits);
    if (labAB16 && (s == 1 || s == 2)) {
      // Within a* = +127, what the engine's 16-bit Lab holds (the signed
      // CIE form is the host's with the top bit flipped).
      const uint32_t flip = signedAB ? 0x8000u : 0u;
      v = std::min<uint32_t>(v ^ flip, kLargestLabAB16) ^ flip;
    }
    // L* = 100, 0xFF00 in 16-bit ICC Lab, is as far as it goes.
    if (labAB16 && !signedAB && s == 0) v = std::min<uint32_t>(v, 0xFF00u);
    if (!associated || s >= colours) return v;
    const int64_t full = bits == 8 ? 255 : 65535;
    const bool isSigned = signedAB && (s == 1 || s == 2);
    const int64_t sv = !isSigned ? int64_t(v) : bits == 8 ? int64_t(int8_t(v)) : int64_t(int16_t(v));
    return uint32_t(premultiply(sv, alphaAt(x, y, bits), full)) & uint32_t(full);
  };
}

}  // namespace

TEST(RoundTripTiffKinds, ExtraSamplesAndLabEncodingComeBackAsTheFileHadThem) {
  struct Case {
    const char* what;
    TiffSpec spec;
    int bandsSent;  // colour channels and alpha: what the engine takes
    const char* described;
  };
  const uint16_t assoc = EXTRASAMPLE_ASSOCALPHA, unass = EXTRASAMPLE_UNASSALPHA, unspec = EXTRASAMPLE_UNSPECIFIED;
  auto spec = [](uint16_t photometric, int bits, std::vector<uint16_t> extras) {
    TiffSpec t;
    t.photometric = photometric;
    t.bits = bits;
    t.extras = std::move(extras);
    t.width = 23;
    t.height = 7;
    return t;
  };
  const Case cases[] = {
      {"associated alpha, 8-bit RGB", spec(PHOTOMETRIC_RGB, 8, {assoc}), 4, "23x7 RGB 8-bit with alpha"},
      {"associated alpha, 16-bit grey", spec(PHOTOMETRIC_MINISBLACK, 16, {assoc}), 2, "23x7 grey 16-bit with alpha"},
      {"associated alpha, 8-bit CIE Lab (signed a and b)", spec(PHOTOMETRIC_CIELAB, 8, {assoc}), 4,
       "23x7 Lab 8-bit with alpha"},
      {"alpha and one more extra channel", spec(PHOTOMETRIC_RGB, 8, {unass, unspec}), 4,
       "23x7 RGB 8-bit with alpha and 1 extra channel"},
      {"two extra channels around an associated alpha", spec(PHOTOMETRIC_RGB, 16, {unspec, assoc, unspec}), 4,
       "23x7 RGB 16-bit with alpha and 2 extra channels"},
      {"an unspecified extra channel is no alpha", spec(PHOTOMETRIC_RGB, 8, {unspec}), 3,
       "23x7 RGB 8-bit with 1 extra channel"},
      {"CMYK with two unspecified extra channels", spec(PHOTOMETRIC_SEPARATED, 8, {unspec, unspec}), 4,
       "23x7 CMYK 8-bit with 2 extra channels"},
      {"float with alpha and an extra channel", spec(PHOTOMETRIC_RGB, 32, {unass, unspec}), 4,
       "23x7 RGB float with alpha and 1 extra channel"},
      {"ICC Lab, 8-bit", spec(PHOTOMETRIC_ICCLAB, 8, {}), 3, "23x7 Lab 8-bit"},
      {"ICC Lab, 16-bit with alpha", spec(PHOTOMETRIC_ICCLAB, 16, {unass}), 4, "23x7 Lab 16-bit with alpha"},
      {"CIE Lab, 16-bit", spec(PHOTOMETRIC_CIELAB, 16, {}), 3, "23x7 Lab 16-bit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeTiff(dir.file("in.tif"), c.spec, sampleRule(c.spec));
    const Launch r = runNeutral(dir, dir.file("in.tif"), dir.file("out.tif"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(std::string("(") + c.described + ")"));
    EXPECT_THAT(r.out, HasSubstr(std::to_string(c.bandsSent) + " channel bands sent, " + std::to_string(c.bandsSent) +
                                 " came back"));
    const TiffContents in = readTiff(dir.file("in.tif"));
    const TiffContents out = readTiff(dir.file("out.tif"));
    EXPECT_EQ(out.photometric, c.spec.photometric);
    EXPECT_EQ(out.bits, c.spec.bits);
    EXPECT_EQ(out.samples, in.samples);
    EXPECT_EQ(out.extras, c.spec.extras);
    EXPECT_TRUE(out.pixels == in.pixels) << "the samples differ";
  }
}
