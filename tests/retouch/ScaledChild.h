#pragma once
// Window cases that run as a child of the test program at a scale factor of
// their own, so that the toolkit reads the factor at its start: the
// toolkit's scale variables unset ahead of the case's own, the child's
// output kept under build/ and shown where it fails.

#include "tests/support/ChildProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

namespace Tavro::Test {

// A factor as the toolkit reads it, and the name of the case at it.
struct ScaleFactor {
  const char* value;
  const char* name;
};

// 100, 150 and 200 percent.
inline auto wholeAndHalfFactors() {
  return ::testing::Values(ScaleFactor{"1", "100"}, ScaleFactor{"1.5", "150"}, ScaleFactor{"2", "200"});
}

inline std::string scaleFactorName(const ::testing::TestParamInfo<ScaleFactor>& info) {
  return info.param.name;
}

// Runs spec's case with its output in build/<stem>.out and .err, the scale
// variables unset first (the rounding policy too unless keepRounding), and
// expects it to pass.
inline void expectScaledChildPasses(ChildSpec spec, const std::string& stem, bool keepRounding = false) {
  spec.unset = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                "QT_ENABLE_HIGHDPI_SCALING"};
  if (!keepRounding) spec.unset.push_back("QT_SCALE_FACTOR_ROUNDING_POLICY");
  spec.outPath = buildPath(stem + ".out");
  spec.errPath = buildPath(stem + ".err");
  const int status = runTestChild(spec);
  std::stringstream out;
  out << std::ifstream(spec.outPath, std::ios::binary).rdbuf();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.str();
}

// Runs the case at the factor (which caseVariable hands the case too) on a
// screen of its own of 2560 x 1600, room for the window at factor 2, and
// expects it to pass; its output in build/<stem><factor's name>.out.
inline void expectChildPassesAtFactor(const char* test, const char* caseVariable, const ScaleFactor& factor,
                                      const std::string& stem, int timeoutMs) {
  const PrivateDisplay server("2560x1600x24");
  ASSERT_FALSE(server.name().empty()) << server.error();
  ChildSpec spec;
  spec.test = test;
  spec.env = {{"QT_SCALE_FACTOR", factor.value}, {caseVariable, factor.value}, {"DISPLAY", server.name().c_str()}};
  spec.timeoutMs = timeoutMs;
  expectScaledChildPasses(spec, stem + factor.name);
}

}  // namespace Tavro::Test
