/*
 * Checks how a PixelFormat is laid out when built from a channel mask, an id list, a list of
 * entries or single appends, and how it changes when channels are removed or turned into
 * placeholders. Most cases go through expectLayout, which compares ids, types, byte offsets, pixel
 * size and common type. Entries are packed without padding, a common type of 0 stands for mixed
 * types or no entries, and the positions table leads from an id back to its entry.
 */
#include "storage/PixelFormat.h"

#include <gtest/gtest.h>
#include <vector>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelFormat;

namespace {

struct Expect {
  std::vector<int> ids;
  std::vector<int> types;
  std::vector<unsigned> offsets;
  int pixelSize;
  int commonType;
};

// The count is asserted first, since the loop indexes the expected vectors by f.count; a mismatch
// leaves this helper only, and the calling test goes on.
void expectLayout(const PixelFormat& f, const Expect& e) {
  ASSERT_EQ(f.count, int(e.ids.size()));
  for (int i = 0; i < f.count; ++i) {
    EXPECT_EQ(f.channels[i].id, e.ids[i]) << i;
    EXPECT_EQ(f.channels[i].type, e.types[i]) << i;
    EXPECT_EQ(f.offsets[i], e.offsets[i]) << i;
  }
  EXPECT_EQ(f.pixelSize, e.pixelSize);
  EXPECT_EQ(f.commonType, e.commonType);
}

TEST(PixelFormat, MaskConstructorRgbaLayoutAndPositions) {
  // Bits 2, 3, 4 and 13 make up 0x201C; a mask gives its entries in rising id order.
  PixelFormat f(0x201C, kTypeU8);
  expectLayout(f, {{2, 3, 4, 13}, {-1, -1, -1, -1}, {0, 1, 2, 3}, 4, -1});
  for (int id = 0; id <= Tavro::DataStorage::kLastPlaneId; ++id) {
    int want = id == 2 ? 0 : id == 3 ? 1 : id == 4 ? 2 : id == 13 ? 3 : -1;
    EXPECT_EQ(f.positions[id], want) << id;
  }
  EXPECT_EQ(f.channelMask(), 0x201Cu);
}

TEST(PixelFormat, BuildersTable) {
  // The entry with id -1 ends the list, so its type 7 is not looked at.
  PixelFormat::Entry pairs[] = {{2, kTypeU16}, {3, kTypeU16}, {13, kTypeU8}, {-1, 7}};
  expectLayout(PixelFormat(0x1C, kTypeF32), {{2, 3, 4}, {kTypeF32, kTypeF32, kTypeF32}, {0, 4, 8}, 12, kTypeF32});
  // Two 2-byte channels and one 1-byte channel give offsets 0, 2, 4 and a size of 5; the odd type
  // out makes the common type 0.
  expectLayout(PixelFormat(pairs), {{2, 3, 13}, {kTypeU16, kTypeU16, kTypeU8}, {0, 2, 4}, 5, 0});
  expectLayout(PixelFormat::qimageFormat(),
               {{4, 3, 2, 13}, {kTypeU8, kTypeU8, kTypeU8, kTypeU8}, {0, 1, 2, 3}, 4, kTypeU8});
  int listEmpty[] = {-1};
  expectLayout(PixelFormat(listEmpty, kTypeU8), {{}, {}, {}, 0, 0});
  expectLayout(PixelFormat(static_cast<const int*>(nullptr), kTypeU8), {{}, {}, {}, 0, 0});
  expectLayout(PixelFormat(static_cast<const PixelFormat::Entry*>(nullptr)), {{}, {}, {}, 0, 0});
  expectLayout(PixelFormat(0u, kTypeU8), {{}, {}, {}, 0, 0});
}

TEST(PixelFormat, ListStopsAtSixteenEntries) {
  std::vector<int> ids;
  for (int i = 0; i < 20; ++i) ids.push_back(1 + i % 16);
  ids.push_back(-1);
  PixelFormat f(ids.data(), kTypeU8);
  EXPECT_EQ(f.count, 16);
  EXPECT_EQ(f.pixelSize, 16);
}

TEST(PixelFormat, BuildersRejectOutOfTableIdsAndOverflow) {
  // More than 16 entries through the counted array and through append.
  std::vector<int> ids(20, 1);
  PixelFormat a(ids.data(), ids.size(), kTypeF32);
  EXPECT_EQ(a.count, 16);
  // The 16 entries kept, at 4 bytes each, give 64; the other four add nothing to the size.
  EXPECT_EQ(a.pixelSize, 64);
  EXPECT_FALSE(a.append(2, kTypeU8));
  EXPECT_EQ(a.count, 16);
  // ChannelIds beyond the position table are dropped, never indexed.
  int bad[] = {2, 31, 40, -5, 3};
  PixelFormat b(bad, 5, kTypeU8);
  expectLayout(b, {{2, 3}, {-1, -1}, {0, 1}, 2, -1});
  PixelFormat c(0x80000004u, kTypeU8);  // bit 31 is no ChannelId
  expectLayout(c, {{2}, {-1}, {0}, 1, -1});
  PixelFormat d;
  EXPECT_FALSE(d.append(31, kTypeU8));
  EXPECT_EQ(d.count, 0);
}

TEST(PixelFormat, AppendPlaceholderLeavesCommonType) {
  PixelFormat f;
  f.append(1, kTypeF32);
  f.append(0, kTypeU8);
  EXPECT_EQ(f.pixelSize, 5);
  EXPECT_EQ(f.commonType, -3);
  EXPECT_EQ(f.offsets[1], 4u);
  PixelFormat::Entry pairs[] = {{1, kTypeF32}, {0, kTypeU8}, {-1, 0}};
  // The same two entries given as a list do count the placeholder's type, so the common type is
  // mixed here.
  EXPECT_EQ(PixelFormat(pairs).commonType, 0);
}

TEST(PixelFormat, AppendRepeatedIdTakesLastPosition) {
  PixelFormat f;
  f.append(2, kTypeU8);
  f.append(2, kTypeU8);
  EXPECT_EQ(f.positions[2], 1);
  // A full layout pass lets the first entry win.
  int ids[] = {2, 2};
  EXPECT_EQ(PixelFormat(ids, 2, kTypeU8).positions[2], 0);
}

TEST(PixelFormat, PlaceholderCopies) {
  // Bit 13 of the mask turns that entry into id 0. Its byte stays, so the pixel is still 4 bytes
  // and the other offsets hold.
  PixelFormat p = PixelFormat::withPlaceholders(PixelFormat::qimageFormat(), 0x2000);
  expectLayout(p, {{4, 3, 2, 0}, {-1, -1, -1, -1}, {0, 1, 2, 3}, 4, -1});
  EXPECT_EQ(p.positions[13], -1);
  EXPECT_EQ(p.positions[0], 3);
  // Dropping the placeholder, unlike making it, takes its byte out of the pixel: 4 becomes 3.
  expectLayout(PixelFormat::withoutPlaceholders(p), {{4, 3, 2}, {kTypeU8, kTypeU8, kTypeU8}, {0, 1, 2}, 3, kTypeU8});
}

TEST(PixelFormat, Remove) {
  PixelFormat f = PixelFormat::qimageFormat();
  // Id 5 is not in the format, so removing it must change nothing.
  f.remove(5);
  EXPECT_EQ(f, PixelFormat::qimageFormat());
  f.remove(13);
  expectLayout(f, {{4, 3, 2}, {-1, -1, -1}, {0, 1, 2}, 3, -1});
  EXPECT_EQ(f.positions[13], -1);
}

TEST(PixelFormat, Equality) {
  int ids[] = {2, 3, 4, -1};
  int other[] = {4, 3, 2, -1};
  EXPECT_EQ(PixelFormat(0x1C, kTypeU8), PixelFormat(ids, kTypeU8));
  EXPECT_NE(PixelFormat(0x1C, kTypeU8), PixelFormat(other, kTypeU8));
  EXPECT_NE(PixelFormat(0x1C, kTypeU8), PixelFormat(0x1C, kTypeU16));
  // Without entries the type passed in leaves no trace, so both are equal.
  EXPECT_EQ(PixelFormat(), PixelFormat(0u, kTypeU16));
  EXPECT_EQ(PixelFormat().channelMask(), 0u);
}

}  // namespace
