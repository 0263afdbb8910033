// A clone-and-heal stroke and a teeth-whitening stroke on the sample
// portrait, written as PNG files for review and pinned by a checksum of
// their pixels.
#include "retouch/brushes/CloneTransfer.h"
#include "retouch/brushes/SeamlessHeal.h"
#include "retouch/brushes/StrokeComposite.h"
#include "retouch/brushes/StrokeDabs.h"
#include "retouch/brushes/TeethDab.h"
#include "RetouchFixtures.h"
#include "storage/PlaneCopy.h"
#include "tests/retouch/PlaneImage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QImage>

#include <cmath>

namespace {
using Tavro::DataStorage::kTypeU16;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::Test::readAll;
using Rect = Tavro::Detail::RectT<int>;

// The same key files the stroke's parameters in ctx.params and is handed to the compositor and the
// clone transfer, so all three have to agree on it.
constexpr int kStroke = 1;
constexpr uint32_t kColourMask = 0x1FFEu;
// The two pinned values are MD5 digests, so a change of one level in one pixel fails the test as
// surely as a ruined stroke. The saved pictures are what shows which of the two happened.
const std::string kHealChecksum = "f5137dbade7ad67f5946623a0603d6f0";
const std::string kTeethChecksum = "13222758b4d1d7472e63336d39fa2358";

PixelPlane portrait() {
  const QImage image = QImage(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")))
                           .convertToFormat(QImage::Format_RGB32);
  // An RGB32 pixel comes back with its alpha byte at 0xFF, and the mask drops it: 0xFF302020
  // becomes 0x302020.
  return Tavro::Test::rgbPlane(image.width(), image.height(),
                               [&](int x, int y) { return uint32_t(image.pixel(x, y)) & 0xFFFFFFu; });
}

// The three channels are hashed whole, one after the other, so their order is part of the digest.
// Only these channels count; the stroke's coverage does not enter it.
QString checksum(const PixelPlane& p) {
  QCryptographicHash hash(QCryptographicHash::Md5);
  for (int id : {2, 3, 4}) {
    const auto v = readAll<uint8_t>(*p.channel(id));
    hash.addData(reinterpret_cast<const char*>(v.data()), int(v.size()));
  }
  return QString::fromLatin1(hash.result().toHex());
}

void save(const PixelPlane& p, const char* name) {
  const QString dir = QString::fromStdString(Tavro::Test::buildPath("screenshots"));
  QDir().mkpath(dir);
  // A failed assertion leaves only this helper: the calling test runs on and still compares its
  // checksum.
  ASSERT_TRUE(Tavro::Test::savePicture(Tavro::Test::rgbPlaneImage(p), dir + "/" + name));
}

// The context holds plain pointers to the members beside it, so a Stroke must stay where it was
// built: a copy's context would still point into the original. Output is declared first because
// both coverage channels take their size from it.
struct Stroke {
  PixelPlane output = portrait();
  PixelPlane base, effect;
  DataChannel coverage = DataChannel(output.width(), output.height(), kTypeU16);
  DataChannel previous = DataChannel(output.width(), output.height(), kTypeU16);
  StrokeContext ctx;
  Stroke() {
    base = output;
    ctx.output = &output;
    ctx.base = &base;
    ctx.effect = &effect;
    ctx.coverage = &coverage;
    ctx.previousCoverage = &previous;
    ctx.imageRect = Rect(0, 0, output.width(), output.height());
  }
  void composite() {
    const Rect bounds = ctx.strokeRect;
    // The update region can reach beyond the stroke, so each rectangle is clipped to the stroke's
    // bounds. Clearing the region afterwards lets the next call composite only what later dabs
    // touched.
    for (const Rect& r : ctx.updateRegion) composeStrokeRegion(ctx, kStroke, r.intersected(bounds));
    ctx.updateRegion.clear();
  }
};

TEST(StrokeScreenshots, CloneAndHealOverTheNamePatch) {
  Stroke s;
  s.effect = s.base;
  StrokeParams p;
  p[kKeyTool] = kToolClone;
  p[kKeyCloneScale] = 1.0;
  p[kKeyCloneRestore] = false;
  p[kKeyCloneFlip] = 0;
  p[kKeyCloneSource] = QPoint(300, 300);
  p[kKeyCloneAnchor] = QPoint(292, 357);
  s.ctx.params[kStroke] = p;
  beginCloneStroke(s.ctx, s.output.width(), s.output.height());
  const float R = 21.0f, spacing = 4.2f;
  // Steps of 4.2, a fifth of the radius, give seven dabs, from 292 to about 317.2.
  for (float x = 292.0f; x <= 318.0f; x += spacing) {
    paintCoverageDab(s.ctx, x, 357.0f, R, 0.6f, 1.0f);
    // The stroke area is emptied after each dab, so its bounds enclose just the newest dab's share
    // and the transfer does not go over the earlier ones again.
    const Rect area = s.ctx.strokeArea.bounds();
    CloneSourceTransfer(s.ctx, kStroke, QPoint(area.left, area.top), QPoint(area.right, area.bottom), s.base, s.effect);
    s.ctx.strokeArea.clear();
    s.composite();
  }
  save(s.output, "StrokeHeal-cloned.png");
  const Rect healed = SeamlessHeal(s.ctx.strokeRect, s.coverage, s.base, s.effect, nullptr);
  ASSERT_FALSE(healed.isEmpty());
  // The healed pixels go straight from the effect into the output, limited to the rectangle the
  // heal returned; composite() is not used for this step.
  Tavro::DataStorage::copy(s.output, s.effect, kColourMask, healed, healed.topLeft());
  save(s.output, "StrokeHeal-healed.png");
  EXPECT_EQ(checksum(s.output).toStdString(), kHealChecksum);
}

TEST(StrokeScreenshots, TeethWhitening) {
  Stroke s;
  // The prepared effect: teeth lifted toward a neutral white.
  s.effect = s.base;
  for (int id : {2, 3, 4}) {
    auto v = readAll<uint8_t>(*s.base.channel(id));
    // Each value moves 60% of the way to 250: 0 becomes 150, 100 becomes 190 and 255 falls to 252.
    // The results lie between 150 and 252, so the cast to a byte loses nothing.
    for (auto& x : v) x = uint8_t(std::lround(x + (250 - x) * 0.6));
    Tavro::Test::writeAll(*s.effect.writableChannel(id), v);
  }
  StrokeParams p;
  p[kKeyTool] = kToolTeeth;
  p[kKeyOpacity] = 0.8;
  s.ctx.params[kStroke] = p;
  // Twelve dabs, at 206 to 239, gather in the update region before one composite, unlike the clone
  // stroke, which composites after every dab.
  for (float x = 206.0f; x <= 240.0f; x += 3.0f) paintTeethDab(s.ctx, 5, 50, x, 146.0f, 12.0f);
  s.composite();
  save(s.output, "StrokeTeeth-whitened.png");
  EXPECT_EQ(checksum(s.output).toStdString(), kTeethChecksum);
}

}  // namespace
