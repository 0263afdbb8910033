/*
 * Runs LoadGuides on documents whose metadata holds a chosen "Guidelines" value and compares the
 * guides that come out. The helper load does the set-up: it attaches metadata, opens the "/TAVRO"
 * section for writing, stores the value and reduces each guide to x, y and angle. The tests then
 * cover well-formed and broken texts, documents with nothing to read, and the angle range of
 * Guideline::NormaliseAngle.
 */
#include "document/DocumentData.h"
#include "document/Guides.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Tavro::DataView::Guideline;
using namespace Tavro::Document;

// An invalid QVariant leaves the section without the key, and withSection = false does not even
// open the section.
std::vector<std::tuple<double, double, float>> load(const QVariant& stored, bool withSection = true) {
  DocumentData d;
  d.SetMetaData(MetaData::ptr_t(new MetaData));
  if (withSection) {
    auto& s = d.MetaSectionForWrite("/TAVRO");
    if (stored.isValid()) s->SetValue("Guidelines", stored);
  }
  std::vector<Guideline> guides;
  LoadGuides(&d, guides);
  std::vector<std::tuple<double, double, float>> out;
  for (const Guideline& g : guides) {
    EXPECT_EQ(g.x1, 0.0);
    EXPECT_EQ(g.y2, 0.0);
    out.emplace_back(g.x, g.y, g.angle);
  }
  return out;
}

using G = std::tuple<double, double, float>;

TEST(Guides, StoredTexts) {
  struct Case {
    const char* text;
    std::vector<G> expected;
  };
  // Angles wrap by whole turns: 270 becomes -90, while 540 and -540 stop at 180 and -180, so both
  // ends of the range are kept.
  const Case cases[] = {
      {"120.5:300:90;512:80.25:0;", {G{120.5, 300, 90}, G{512, 80.25, 0}}},
      {"120.5:300:90;;abc;1:2;3::4:5;", {G{120.5, 300, 90}, G{3, 4, 5}}},
      {"0:0:270;0:0:540;0:0:-540;", {G{0, 0, -90}, G{0, 0, 180}, G{0, 0, -180}}},
      {"1.5e3:2:0;", {G{1500, 2, 0}}},
      {" 7 : 8 : 45 ;", {G{7, 8, 45}}},
      {"1,5:2:0;", {}},  // C locale only
      // Non-finite parts are skipped; a huge finite angle ends.
      {"inf:1:0;1:nan:0;1:2:1e39;1:2:1e30;4:5:6;", {G{1, 2, Guideline::NormaliseAngle(1e30f)}, G{4, 5, 6}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(load(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(Guides, NothingStored) {
  EXPECT_TRUE(load(QVariant()).empty());
  EXPECT_TRUE(load(QVariant(), false).empty());
  std::vector<Guideline> guides;
  LoadGuides(nullptr, guides);
  EXPECT_TRUE(guides.empty());
  DocumentData noMeta;
  LoadGuides(&noMeta, guides);
  EXPECT_TRUE(guides.empty());
}

TEST(Guides, NormaliseAngleMatchesTurnByTurn) {
  for (float a : {-1000.25f, -540.0f, -180.0f, -179.5f, 0.0f, 180.0f, 180.5f, 359.75f, 540.0f, 12345.5f}) {
    float loop = a;
    while (loop < -180.0f) loop += 360.0f;
    while (loop > 180.0f) loop -= 360.0f;
    EXPECT_EQ(Guideline::NormaliseAngle(a), loop) << a;
  }
  // Taking 360 from a float as large as 1e30 changes nothing, so the loop above would never end;
  // only the range is checked.
  const float huge = Guideline::NormaliseAngle(1e30f);
  EXPECT_GE(huge, -180.0f);
  EXPECT_LE(huge, 180.0f);
}

}  // namespace
