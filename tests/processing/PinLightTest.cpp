// The Pin Light family's worked values.
#include <gtest/gtest.h>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

// The blended colour is max(2cs - 1, min(cb, 2cs)). Over a backdrop of 100, a source of 200 gives
// 400 - 255 = 145, a source of 20 gives 40, and a source of 60 allows up to 120, so the backdrop
// stays.
TEST(PinLight, WorkedValues) {
  const Row rows[] = {
      {"light half: 2cs - 1 above cb", -1, -1, -1, -1, 100, 255, 200, 255, 1.0f, false, 145},
      {"dark half: 2cs below cb", -1, -1, -1, -1, 100, 255, 20, 255, 1.0f, false, 40},
      {"mid grey leaves the backdrop", -1, -1, -1, -1, 100, 255, 128, 255, 1.0f, false, 100},
      {"8-bit into 16", -2, -1, -1, -1, 100, 255, 200, 255, 1.0f, false, 145 * 257},
      {"8-bit into 16, backdrop wins", -2, -1, -1, -1, 100, 255, 60, 255, 1.0f, false, 25700},
      {"16-bit white source", -2, -2, -2, -2, 30000, 65535, 65535, 65535, 1.0f, false, 65535},
      {"16-bit white source, inverted", -2, -2, -2, -2, 30000, 65535, 65535, 65535, 1.0f, true, 65535},
      {"16-bit black source", -2, -2, -2, -2, 30000, 65535, 0, 65535, 1.0f, false, 0},
      {"16-bit black source, inverted", -2, -2, -2, -2, 30000, 65535, 0, 65535, 1.0f, true, 0},
      {"16-bit clear backdrop", -2, -2, -2, -2, 0, 0, 40000, 65535, 1.0f, false, 40000},
      {"16-bit clear backdrop, opacity 0.5", -2, -2, -2, -2, 0, 0, 40000, 65535, 0.5f, false, 40000},
      {"float cs 0.5", -3, -3, -3, -3, 0.3f, 1, 0.5, 1, 1.0f, false, 0.3f},
      {"float cs 1", -3, -3, -3, -3, 0.3f, 1, 1.0, 1, 1.0f, false, 1.0},
      {"float cb 1.5 clamped", -3, -3, -3, -3, 1.5, 1, 0.8f, 1, 1.0f, false, 1.0},
      {"clear backdrop", -1, -1, -1, -1, 30, 0, 77, 255, 1.0f, false, 77},
      // B = 0.5 exactly: 32768, and the complement of the rounded half.
      {"exact half", -2, -2, -3, -3, 30000, 65535, 0.75, 1.0, 1.0f, false, 32768},
      {"exact half, inverted", -2, -2, -3, -3, 30000, 65535, 0.75, 1.0, 1.0f, true, 32767},
      {"inverted 155, 55", -1, -1, -1, -1, 155, 255, 55, 255, 1.0f, true, 110},
      {"inverted 100, 200", -1, -1, -1, -1, 100, 255, 200, 255, 1.0f, true, 145},
      {"copy of 200", -1, -1, -1, -1, 200, 0, 9, 0, 1.0f, false, 200},
      {"source through clear backdrop", -1, -1, -1, -1, 0, 0, 100, 255, 1.0f, false, 100},
  };
  // In the exact-half rows 2 * 0.75 - 1 = 0.5 lies above the backdrop's 0.458 and scales to
  // 32767.5. Plain rounding gives 32768; the inverted path rounds its complement to 32768 as well
  // and returns 65535 - 32768 = 32767. Both values are right, so the pair must not be made equal.
  checkRows(Mode::PinLight, rows, std::size(rows));
}

}  // namespace
