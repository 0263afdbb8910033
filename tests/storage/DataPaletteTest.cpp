/*
 * Checks palette equality and colour lookup on small constant tables, where the entry count is
 * passed separately from the array.
 */
#include "storage/DataPalette.h"

#include <gtest/gtest.h>

using Tavro::DataStorage::DataPalette;

namespace {

TEST(DataPalette, EqualityComparesCountAttributeAndUsedEntries) {
  const uint32_t a[] = {0xFF102030u, 0xFF405060u, 0xFF000000u};
  DataPalette p(a, 2, 1), q(a, 2, 1);
  EXPECT_TRUE(p == q);
  q.setColor(5, 0xFFFFFFFFu);  // grows the count
  EXPECT_FALSE(p == q);
  DataPalette r(a, 2, 0);
  EXPECT_FALSE(p == r);
  // Shares the array and attribute with p, so only the count, 3 against 2, makes them differ.
  DataPalette s(a, 3, 1);
  EXPECT_FALSE(p == s);
}

TEST(DataPalette, IndexBeyondTableReadsBlack) {
  const uint32_t a[] = {0xFF112233u};
  DataPalette p(a, 1);
  EXPECT_EQ(p.color(0), 0xFF112233u);
  EXPECT_EQ(p.color(1), 0xFF000000u);
  EXPECT_EQ(p.color(255), 0xFF000000u);
  EXPECT_EQ(DataPalette(a, 1000).count(), 256);
}

}  // namespace
