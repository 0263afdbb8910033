// A batch run through the real launcher and engine with every retouch stage
// switched off hands CMYK and Lab images back as they came, byte for byte,
// also with an embedded press profile; with one stage on the image still
// takes the way through the RGB working space and back (outputs pinned).

#include "master/HostImage.h"
#include "master/HostSession.h"
#include "master/ImageFile.h"
#include "tests/master/EngineDriver.h"
#include "tests/master/HostImages.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace Tavro;
using namespace Tavro::Master;
using namespace Tavro::Test;
using ::testing::HasSubstr;

namespace {

// A real press profile (device CMYK to Lab, 'prtr') and a Lab space profile.
const char kPressProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kLabProfile[] = "/usr/share/color/icc/ghostscript/lab.icc";
// Our own build-time CMYK profile, for machines without the press profile.
const char kGeneratedCmyk[] = "generated/cmm/cmyk.icc";

const char kNeutralText[] = "z\n{\n    n kSSm\n    v 0\n}\n";

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

bool fileExists(const char* path) {
  return std::ifstream(path).good();
}

enum class Profile { None, Embedded };

// The profile bytes a case embeds, and where they came from.
struct ProfileChoice {
  std::string bytes;
  std::string from;
};

ProfileChoice embeddedProfile(int8_t mode) {
  if (mode == HostCMYK) {
    if (fileExists(kPressProfile)) return {readTextFile(kPressProfile), kPressProfile};
    return {readTextFile(buildPath(kGeneratedCmyk)), buildPath(kGeneratedCmyk)};
  }
  if (fileExists(kLabProfile)) return {readTextFile(kLabProfile), kLabProfile};
  return {};
}

// Samples from a fixed integer hash, so the input (and a pinned output) is
// the same on every machine; float samples stay finite and reach a little
// past both ends of 0..1, as hosts allow.
uint32_t mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

HostImage hashedImage(int8_t mode, int bytes, bool alpha, int width, int height) {
  HostImage img = blankHostImage(mode, bytes, alpha, width, height);
  for (uint8_t code : img.channels())
    for (int y = 0; y < height; ++y) {
      uint8_t* row = img.row(code, y);
      for (int x = 0; x < width; ++x) {
        const uint32_t h = mix(uint32_t(code) * 0x9E3779B9u ^ uint32_t(y) * 0x85EBCA6Bu ^ uint32_t(x) * 0xC2B2AE35u);
        if (bytes == 4) {
          const float v = float(h % 30001u) / 20000.0f - 0.25f;
          std::memcpy(row + 4 * x, &v, 4);
        } else {
          std::memcpy(row + bytes * x, &h, size_t(bytes));
        }
      }
    }
  keepLabABWithinTheEngine(img);
  return img;
}

std::string pixelChecksum(const HostImage& img) {
  QCryptographicHash hash(QCryptographicHash::Md5);
  for (uint8_t code : img.channels())
    for (int y = 0; y < img.height; ++y)
      hash.addData(reinterpret_cast<const char*>(img.row(code, y)), int(img.rowBytes()));
  return hash.result().toHex().toStdString();
}

// Empty when both hold the same description and samples; else the first
// difference.
std::string difference(const HostImage& a, const HostImage& b) {
  if (a.describe() != b.describe()) return a.describe() + " against " + b.describe();
  for (uint8_t code : a.channels())
    for (int y = 0; y < a.height; ++y)
      if (std::memcmp(a.row(code, y), b.row(code, y), a.rowBytes()) != 0)
        return "channel " + std::to_string(code) + " differs in row " + std::to_string(y);
  return {};
}

struct BatchOutcome {
  int status = -1;
  std::string report;
  std::string params;  // the parameter file after the run
  HostImage back;
};

// Writes the image as a TIFF, runs the launcher in batch mode with the
// parameter text and reads the returned image.
BatchOutcome batchRun(const HostImage& image, const std::string& paramText) {
  TempDir dir;
  writeImageFile(image, dir.file("in.tif"));
  std::ofstream(dir.file("params.info")) << paramText;
  const std::string cmd = "QT_QPA_PLATFORM=offscreen " + quote(buildPath("brisel")) + " --batch " +
                          quote(dir.file("in.tif")) + " -o " + quote(dir.file("out.tif")) + " -p " +
                          quote(dir.file("params.info")) + " >" + quote(dir.file("stdout")) + " 2>" +
                          quote(dir.file("stderr")) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  BatchOutcome r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.report = readTextFile(dir.file("stdout")) + readTextFile(dir.file("stderr"));
  r.params = readTextFile(dir.file("params.info"));
  if (r.status == 0) r.back = readImageFile(dir.file("out.tif"));
  return r;
}

struct NeutralCase {
  int8_t mode;
  int bytes;
  bool alpha;
  Profile profile;
};

TEST(NeutralBatch, CmykAndLabComeBackByteForByte) {
  std::vector<NeutralCase> cases;
  for (int8_t mode : {int8_t(HostCMYK), int8_t(HostLab)})
    for (int bytes : {1, 2, 4})
      for (bool alpha : {false, true})
        for (Profile profile : {Profile::None, Profile::Embedded}) cases.push_back({mode, bytes, alpha, profile});

  for (const NeutralCase& c : cases) {
    // Wider than two tiles and not a whole number of them.
    HostImage in = hashedImage(c.mode, c.bytes, c.alpha, 150, 77);
    std::string from = "no profile";
    if (c.profile == Profile::Embedded) {
      const ProfileChoice p = embeddedProfile(c.mode);
      in.iccProfile = p.bytes;
      if (!p.bytes.empty()) from = p.from;
    }
    SCOPED_TRACE(in.describe() + ", " + from);
    const BatchOutcome r = batchRun(in, kNeutralText);
    ASSERT_EQ(r.status, 0) << r.report;
    EXPECT_THAT(r.report, HasSubstr("result 0 (done)"));
    EXPECT_EQ(difference(in, r.back), "");
  }
}

// An independent master sees the same: every channel fetched and sent back
// unchanged, result 0 and the parameter text.
TEST(NeutralBatch, MasterGetsItsChannelsAndTheParameterTextBack) {
  HostImage source = hashedImage(HostCMYK, 2, true, 90, 40);
  source.iccProfile = embeddedProfile(HostCMYK).bytes;
  HostImage target = source;
  target.allocate();
  const RunOutcome o = runNeutralOnEngine(source, target);
  ASSERT_EQ(o.end, RunOutcome::End::Done) << o.problem;
  EXPECT_EQ(o.result, 0u);
  EXPECT_EQ(o.channelsSent, 5);
  EXPECT_EQ(o.channelsReceived, 5);
  EXPECT_EQ(difference(source, target), "");
  // The tree as it came, in INFO form.
  EXPECT_EQ(o.params, kNeutralText);
}

struct StageCase {
  const char* what;
  int8_t mode;
  int bytes;
  bool alpha;
  Profile profile;
  const char* params;    // neutral but for one stage
  const char* checksum;  // of the returned samples
};

// The checksums were taken from the batch run with one stage on; pixels the
// stage leaves alone or moves by less than half a sample step of the image's
// depth keep their own bytes, the others move by the change of their
// separation through the working space.
TEST(NeutralBatch, OneStageOnStillTakesTheWorkingSpace) {
  const StageCase cases[] = {
      {"vignette", HostCMYK, 1, false, Profile::Embedded, "z { n kSSm v 0 } y { n kVAm v -40 }",
       "b7197a5c6b7550a256a656d68e95b387"},
      {"correction", HostCMYK, 2, true, Profile::None, "z { n kSSm v 0 } y { n kEBr v 20 }",
       "11f161732fe092d687b249cdce53466d"},
      {"glow", HostCMYK, 4, true, Profile::Embedded, "z { n kSSm v 0 } y { n kGOp v 30 }",
       "c425a920b28e9580a861bb5a64661db4"},
      {"smoothing", HostLab, 1, true, Profile::Embedded, "z { n kSSm v 15 }", "edb06d490b0de0c965389a2c62b56157"},
      {"vignette", HostLab, 2, false, Profile::None, "z { n kSSm v 0 } y { n kVAm v 40 }",
       "c976a78b6ad376e73a53774ec8b89df0"},
      {"correction", HostLab, 4, false, Profile::None, "z { n kSSm v 0 } y { n kECo v 20 }",
       "6f41f91d553bbde6901198b0a17f4fc8"},
  };
  for (const StageCase& c : cases) {
    HostImage in = hashedImage(c.mode, c.bytes, c.alpha, 150, 77);
    if (c.profile == Profile::Embedded) {
      // Pinned with the system's own profiles; without them the output
      // cannot be the pinned one.
      const char* path = c.mode == HostCMYK ? kPressProfile : kLabProfile;
      if (!fileExists(path)) {
        std::printf("%s: %s is missing, case skipped\n", c.what, path);
        continue;
      }
      in.iccProfile = readTextFile(path);
    }
    SCOPED_TRACE(std::string(c.what) + " on " + in.describe() +
                 (c.profile == Profile::Embedded ? ", embedded profile" : ""));
    const BatchOutcome r = batchRun(in, c.params);
    ASSERT_EQ(r.status, 0) << r.report;
    EXPECT_THAT(r.report, HasSubstr("result 0 (done)"));
    ASSERT_EQ(r.back.describe(), in.describe());
    EXPECT_NE(pixelChecksum(r.back), pixelChecksum(in));
    EXPECT_EQ(pixelChecksum(r.back), c.checksum);
  }
}

}  // namespace
