// The ChannelIds and channel-set masks against the storage's layout: 1 grey;
// 2 to 4 red, green, blue; 5 to 8 cyan, magenta, yellow, black; 9 to 11 L,
// a, b; 12 index; 13 alpha; 14 to 16 extra channels; bit n for ChannelId n.

#include "storage/ChannelIds.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavro::DataStorage;

struct Model {
  int model;
  int firstId, lastId;
};
constexpr Model kModels[] = {{1, 1, 1}, {2, 2, 4}, {3, 5, 8}, {4, 9, 11}, {5, 12, 12}};

ChannelSet bitsOf(int first, int last) {
  ChannelSet s = 0;
  for (int id = first; id <= last; ++id) s |= ChannelSet(1) << id;
  return s;
}

TEST(ChannelIds, MasksHoldTheirChannelIds) {
  EXPECT_EQ(kColourBits, bitsOf(1, 12));
  EXPECT_EQ(kAlphaBit, bitsOf(13, 13));
  EXPECT_EQ(kExtraBits, bitsOf(14, 16));
  EXPECT_EQ(kAlphaExtraBits, bitsOf(13, 16));
  EXPECT_EQ(kIdBits, bitsOf(1, 16));
  EXPECT_EQ(kAlphaId, 13);
  EXPECT_EQ(kIndexId, 12);
  EXPECT_EQ(kFirstExtraId, 14);
  EXPECT_EQ(kLastExtraId, 16);
}

// Each model's channels, whole and one by one, with alpha and the extras
// beside them (which never count), and the sets that mix two models.
TEST(ChannelIds, ColourModelOfASet) {
  for (const Model& m : kModels) {
    const ChannelSet whole = bitsOf(m.firstId, m.lastId);
    EXPECT_EQ(colourBitsOfModel(m.model), whole) << m.model;
    EXPECT_EQ(colourModelOf(whole | kAlphaExtraBits), m.model) << m.model;
    EXPECT_EQ(colourModelHolding(whole | kAlphaBit), m.model) << m.model;
    for (int id = m.firstId; id <= m.lastId; ++id) {
      EXPECT_EQ(colourModelHolding(channelBit(id) | kExtraBits), m.model) << id;
      if (m.firstId != m.lastId) {
        EXPECT_EQ(colourModelOf(channelBit(id)), 0) << id;
      }
    }
    for (const Model& other : kModels) {
      if (other.model == m.model) continue;
      const ChannelSet mixed = channelBit(m.firstId) | channelBit(other.lastId);
      EXPECT_EQ(colourModelOf(mixed), 0) << m.model << " " << other.model;
      EXPECT_EQ(colourModelHolding(mixed), 0) << m.model << " " << other.model;
    }
  }
  for (ChannelSet none : {ChannelSet(0), kAlphaBit, kAlphaExtraBits}) {
    EXPECT_EQ(colourModelOf(none), 0);
    EXPECT_EQ(colourModelHolding(none), 0);
  }
  EXPECT_EQ(colourBitsOfModel(0), 0u);
  EXPECT_EQ(colourBitsOfModel(6), 0u);
}

}  // namespace
