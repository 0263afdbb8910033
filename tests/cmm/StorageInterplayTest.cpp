// The storage's colour values converted through the real engine (the storage
// tests use a stand-in for it).

#include "cmm/ManagerCMM.h"
#include "storage/ColorExchange.h"
#include "storage/ChannelTraits.h"

#include <QColor>
#include <gtest/gtest.h>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro;
using Tavro::DataStorage::ColorExchange;
using Tavro::DataStorage::PixelFormat;

TEST(StorageInterplay, ColourValuesConvertBetweenModels) {
  // sRGB white and black in grey: full and empty.
  const PixelFormat grey8(0x2, kTypeU8);
  const std::pair<QColor, uint8_t> rows[] = {{QColor(255, 255, 255), 255}, {QColor(0, 0, 0), 0}};
  for (auto [c, expect] : rows) {
    uint8_t g = 77;
    ColorExchange(c).convert(grey8, CMM::ProfilePtr(), &g);
    EXPECT_NEAR(g, expect, 1) << c.name().toStdString();
  }
  // Saturated red in Lab: L about 54, a strongly positive.
  const PixelFormat lab(0xE00, kTypeF32);
  float l[3] = {};
  ColorExchange(QColor(255, 0, 0)).convert(lab, CMM::ProfilePtr(), l);
  EXPECT_NEAR(l[0], 0.54f, 0.02f);             // L* / 100
  EXPECT_GT(l[1], (128.0f + 60.0f) / 255.0f);  // (a* + 128) / 255
  // Into the CMYK built-in: white takes (almost) no ink. Single colours are
  // converted stage by stage, without the precalculated table's white node.
  const PixelFormat cmyk(0x1E0, kTypeU8);
  uint8_t k[4] = {9, 9, 9, 9};
  ColorExchange(QColor(255, 255, 255)).convert(cmyk, CMM::ProfilePtr(), k);
  for (uint8_t v : k) EXPECT_LE(v, 3);
}
