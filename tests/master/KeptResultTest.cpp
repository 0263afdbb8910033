// A result whose output cannot be written (the disk full, here a folder made
// full by a preloaded shim) is kept whole elsewhere and named: the run ends
// with status 4, and the kept file holds exactly what the write would have.

#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace kept_result {

namespace fs = std::filesystem;

const std::string kPortrait = "samples/portrait-512.png";

// The files a folder holds, by name.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class KeptResult : public ::testing::Test {
protected:
  KeptResult() {
    for (const char* sub : {"full", "data", "tmp", "free"}) fs::create_directories(dir.file(sub));
  }

  // The launcher with the folder "full" out of room past `room` bytes a
  // file, its data and temporary folders in the case's, the rest of env
  // after them.
  LaunchResult run(const std::string& args, long room = 0, const std::string& env = {}) const {
    return launchBrisel(
        dir,
        "env QT_QPA_PLATFORM=offscreen LD_PRELOAD=" + shellQuote(buildPath("libbrisel-test-nospace.so")) +
            " BRISEL_TEST_NOSPACE_UNDER=" + shellQuote(dir.file("full")) +
            " BRISEL_TEST_NOSPACE_ROOM=" + std::to_string(room) + " XDG_DATA_HOME=" + shellQuote(dir.file("data")) +
            " TMPDIR=" + shellQuote(dir.file("tmp")) + " " + env,
        args);
  }

  // What a run of the same parameters writes where there is room.
  std::string written(const std::string& name) const {
    const std::string out = dir.file("free/" + name);
    const LaunchResult r = run("--batch " + shellQuote(sourcePath(kPortrait)) + " -o " + shellQuote(out));
    EXPECT_EQ(r.status, 0) << r.err;
    return launchFileText(out);
  }

  TempDir dir;
};

struct FullCase {
  const char* name;
  const char* output;
  long room;  // bytes of the file written before the disk is full
};

class KeptResultForms : public KeptResult, public ::testing::WithParamInterface<FullCase> {};

}  // namespace kept_result

using namespace kept_result;

// Whatever the format, and whether the disk is full at once or part way
// through the file, the retouched image lands whole in the data folder.
TEST_P(KeptResultForms, AFullDiskKeepsTheResultInTheDataFolder) {
  const FullCase& c = GetParam();
  const LaunchResult r =
      run("--batch " + shellQuote(sourcePath(kPortrait)) + " -o " + shellQuote(dir.file("full/") + c.output), c.room);
  EXPECT_EQ(r.status, 4) << r.out << r.err;
  EXPECT_THAT(r.err, HasSubstr("No space left on device"));
  const std::string stem = fs::path(c.output).stem().string(), ending = fs::path(c.output).extension().string();
  const std::string kept = dir.file("data/TAVRO/Brisel/Kept/") + stem + ".kept" + ending;
  EXPECT_THAT(r.err, HasSubstr("the retouched image is kept in " + kept));
  EXPECT_THAT(r.out, HasSubstr("brisel: result 4 (not written) for portrait-512.png"));
  EXPECT_THAT(r.out, HasSubstr("the retouched image is kept in " + kept));
  // Neither the output nor a piece of it is left in the full folder.
  EXPECT_TRUE(namesIn(dir.file("full")).empty()) << ::testing::PrintToString(namesIn(dir.file("full")));
  const std::string keptBytes = launchFileText(kept);
  ASSERT_FALSE(keptBytes.empty());
  EXPECT_TRUE(keptBytes == written(c.output)) << "the kept file differs from what the write would have held";
}

INSTANTIATE_TEST_SUITE_P(Formats, KeptResultForms,
                         ::testing::Values(FullCase{"PngAtOnce", "out.png", 0},
                                           FullCase{"PngPartWay", "out.png", 40000},
                                           FullCase{"TiffAtOnce", "out.tif", 0},
                                           FullCase{"TiffPartWay", "out.tif", 300000},
                                           FullCase{"JpegPartWay", "out.jpg", 20000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a data folder the private temporary folder takes it; with that
// full too, the loss is said, never a result that looks written.
TEST_F(KeptResult, WithoutADataFolderTheTemporaryOneTakesItElseTheLossIsSaid) {
  const std::string input = shellQuote(sourcePath(kPortrait));
  const std::string output = shellQuote(dir.file("full/out.png"));
  const std::string noData = "XDG_DATA_HOME= HOME=" + shellQuote(dir.file("no-home"));
  LaunchResult r = run("--batch " + input + " -o " + output, 0, noData);
  EXPECT_EQ(r.status, 4) << r.err;
  const std::string kept = dir.file("tmp/brisel-kept-") + std::to_string(::geteuid()) + "/out.kept.png";
  EXPECT_THAT(r.err, HasSubstr("the retouched image is kept in " + kept));
  EXPECT_FALSE(fs::exists(dir.file("no-home")));  // a missing home is not made
  EXPECT_EQ(fs::status(fs::path(kept).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(launchFileText(kept) == written("out.png"));

  r = run("--batch " + input + " -o " + output, 0, noData + " TMPDIR=" + shellQuote(dir.file("full")));
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_THAT(r.err, HasSubstr("could not be kept anywhere, and is lost"));
  EXPECT_THAT(r.out, HasSubstr("brisel: result 4 (not written)"));
  EXPECT_THAT(r.out, Not(HasSubstr("written to")));
}
