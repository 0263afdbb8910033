/*
 * Checks a colour value that carries a model number, float components, an optional profile and,
 * for model 0, a channel id. The plain tests cover its conversions to and from QColor, Lab and
 * packed pixels, its comparison rules and its passage through QVariant and mime data. The fixture
 * tests save a colour into a settings store, look at the raw keys, then load it back. Most loads
 * get a fallback of another model, so a silent fallback cannot pass for a successful load.
 */
#include "storage/ColorExchange.h"

#include "core/SettingsMap.h"
#include "tests/storage/CmmFixtures.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <cmath>

using namespace Tavro::DataStorage;

namespace {

// Gives each test its own store. key() reads that store directly, so the written layout is checked
// apart from load(), which could otherwise hide a matching mistake in save().
class ColorExchangeSettings : public ::testing::Test {
protected:
  Tavro::SettingsMap store;
  Tavro::SettingsGroupRW root{&store, QString()};
  QVariant key(const char* k) const { return store.value(QString::fromLatin1(k)); }
};

TEST(ColorExchange, DefaultsAndQColor) {
  ColorExchange c(2);
  EXPECT_EQ(c.toQColor(), QColor(0, 0, 0, 255));
  ColorExchange grey(1);
  grey.components[0] = 0.5f;
  // Alpha sits right after the model's colour components, so for grey it is component 1, while RGB
  // and Lab keep it in component 3.
  grey.components[1] = 0.25f;
  const QColor g = grey.toQColor();
  EXPECT_NEAR(g.redF(), 0.5, 1e-3);
  EXPECT_NEAR(g.alphaF(), 0.25, 1e-3);
  ColorExchange single(0);
  // Model 0 holds one lone channel, named by its id in extra. Its value is shown as an opaque
  // grey, even when the channel is alpha (13).
  single.extra = 13;
  single.components[0] = 1.0f;
  EXPECT_EQ(single.toQColor(), QColor(255, 255, 255, 255));
  ColorExchange q(QColor(255, 0, 51, 255));
  EXPECT_EQ(q.model, 2);
  EXPECT_FLOAT_EQ(q.components[2], 0.2f);
  // L is divided by 100; a and b become (v + 128) / 255.99609375. So a = 0 gives about 0.500008,
  // not exactly one half, and b = -128 gives 0.
  ColorExchange lab(Tavro::CMM::sCIELab{50.0f, 0.0f, -128.0f});
  EXPECT_EQ(lab.model, 4);
  EXPECT_FLOAT_EQ(lab.components[0], 0.5f);
  EXPECT_FLOAT_EQ(lab.components[1], 128.0f / 255.99609375f);
  EXPECT_FLOAT_EQ(lab.components[2], 0.0f);
  EXPECT_FLOAT_EQ(lab.components[3], 1.0f);
}

TEST(ColorExchange, Equality) {
  ColorExchange a(2), b(2);
  a.components[0] = b.components[0] = 0.3f;
  // A missing profile counts as the model's default one, so a and b stay equal here; another
  // profile object of the same colour space breaks equality.
  b.profile = ColorExchange::defaultProfile(2);
  ASSERT_TRUE(b.profile);
  EXPECT_TRUE(ColorExchange::isEqual(a, b, false));
  b.profile = Tavro::Test::profileOf(Tavro::CMM::kSigRgb);
  EXPECT_FALSE(ColorExchange::isEqual(a, b, false));
  ColorExchange c = a;
  c.components[3] = 0.5f;
  EXPECT_FALSE(ColorExchange::isEqual(a, c, false));
  // The last argument leaves alpha out of the comparison.
  EXPECT_TRUE(ColorExchange::isEqual(a, c, true));
  // An index colour is unequal even to itself, as is one holding a NaN, so isEqual is not
  // reflexive.
  ColorExchange idx(5);
  EXPECT_FALSE(ColorExchange::isEqual(idx, idx, false));
  c.components[0] = std::nanf("");
  EXPECT_FALSE(ColorExchange::isEqual(c, c, false));
}

TEST(ColorExchange, ConvertWithoutProfiles) {
  ColorExchange c(2);
  c.components[0] = 0.2f;
  c.components[1] = 0.5f;
  c.components[2] = 1.0f;
  c.components[3] = 0.3f;
  uint8_t rgb[3];
  c.convert(PixelFormat(ChannelSet(0x1C), kTypeU8), {}, rgb);
  // Samples round by adding one half and truncating: 0.2 gives 51.5, stored as 51, and 0.5 gives
  // 128.
  EXPECT_EQ(rgb[0], int(255 * 0.2f + 0.5));
  EXPECT_EQ(rgb[1], 128);
  EXPECT_EQ(rgb[2], 255);
  uint16_t rgba[4];
  c.convert(PixelFormat(ChannelSet(0x201C), kTypeU16), {}, rgba);
  EXPECT_EQ(rgba[3], int(65535 * double(0.3f) + 0.5));
  // A channel the model lacks: colour 0, extras full.
  uint8_t withExtra[5] = {9, 9, 9, 9, 9};
  c.convert(PixelFormat(ChannelSet(0x401C), kTypeU8), {}, withExtra);
  EXPECT_EQ(withExtra[3], 255);
}

TEST(ColorExchange, FromPixel) {
  const uint8_t px[2] = {128, 255};
  ColorExchange c = ColorExchange::fromPixel(PixelFormat(ChannelSet(0x2002), kTypeU8), {}, px);
  EXPECT_EQ(c.model, 1);
  EXPECT_FLOAT_EQ(c.components[0], 128 * 0x1.010102p-8f);
  EXPECT_EQ(c.components[1], 1.0f);
  ColorExchange rgbOnly = ColorExchange::fromPixel(PixelFormat(ChannelSet(0x1C), kTypeU8), {}, px);
  EXPECT_EQ(rgbOnly.components[3], 1.0f);  // alpha not supplied
  const uint16_t a16 = 65535;
  // Mask 0x4000 has only bit 14 set, so no colour model applies and the channel id goes into
  // extra.
  ColorExchange single = ColorExchange::fromPixel(PixelFormat(ChannelSet(0x4000), kTypeU16), {}, &a16);
  EXPECT_EQ(single.model, 0);
  EXPECT_EQ(single.extra, 14);
  EXPECT_EQ(single.components[0], 1.0f);
}

TEST_F(ColorExchangeSettings, SaveAndLoadRgb) {
  ColorExchange c(2);
  c.components[0] = 0.2f;
  c.components[1] = 0.4f;
  c.components[2] = 0.6f;
  ColorExchange::save(root, "ForegroundColor", c);
  EXPECT_EQ(key("ForegroundColor/colorSpace").toInt(), 2);
  EXPECT_DOUBLE_EQ(key("ForegroundColor/R").toDouble(), double(0.2f));
  EXPECT_TRUE(key("ForegroundColor/B").isValid());
  // No T key is written for full alpha; the grey test below, with alpha 0.5, does get one.
  EXPECT_FALSE(key("ForegroundColor/T").isValid());
  ColorExchange back = ColorExchange::load(root, "ForegroundColor", ColorExchange(1));
  EXPECT_TRUE(ColorExchange::isEqual(back, c, false));
  EXPECT_FALSE(back.profile);
}

TEST_F(ColorExchangeSettings, SaveGreyWithAlphaAndSingleChannel) {
  ColorExchange g(1);
  g.components[0] = 0.7f;
  g.components[1] = 0.5f;
  ColorExchange::save(root, "g", g);
  EXPECT_EQ(key("g/colorSpace").toInt(), 1);
  EXPECT_DOUBLE_EQ(key("g/T").toDouble(), 0.5);
  EXPECT_TRUE(ColorExchange::isEqual(ColorExchange::load(root, "g", ColorExchange(2)), g, false));

  ColorExchange s(0);
  s.extra = 13;
  s.components[0] = 0.25f;
  ColorExchange::save(root, "s", s);
  EXPECT_EQ(key("s/colorSpace").toInt(), 0);
  EXPECT_EQ(key("s/Extra").toInt(), 13);
  ColorExchange back = ColorExchange::load(root, "s", ColorExchange(2));
  EXPECT_EQ(back.model, 0);
  EXPECT_EQ(back.extra, 13);
  EXPECT_EQ(back.components[0], 0.25f);
  // Id 4 is a colour channel, which a single-channel entry may not name, so load returns the
  // fallback. A missing group and an unknown model number, 7, end the same way.
  store.setValue("s/Extra", 4);
  EXPECT_EQ(ColorExchange::load(root, "s", ColorExchange(3)).model, 3);
  EXPECT_EQ(ColorExchange::load(root, "missing", ColorExchange(3)).model, 3);
  store.setValue("bad/colorSpace", 7);
  EXPECT_EQ(ColorExchange::load(root, "bad", ColorExchange(3)).model, 3);
}

TEST_F(ColorExchangeSettings, OtherProfileSavedAsLab) {
  const char* const adobe = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
  ColorExchange c(2);
  // A profile other than the model's default makes save() store Lab instead of RGB keys.
  c.profile = Tavro::Test::fileProfile(adobe);
  if (!c.profile) GTEST_SKIP() << "colord-data is not installed";
  c.components[0] = 1.0f;
  c.components[1] = 0.5f;
  c.components[2] = 0.0f;
  ColorExchange::save(root, "c", c);
  EXPECT_EQ(key("c/colorSpace").toInt(), 4);
  EXPECT_FALSE(key("c/R").isValid());
  // Little CMS's Lab of the same colour, in the float Lab encoding
  // (L / 100, (a + 128) / 255).
  cmsHPROFILE from = cmsOpenProfileFromFile(adobe, "r"), lab = cmsCreateLab4Profile(cmsD50_xyY());
  cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
  ASSERT_TRUE(t);
  const double rgb[3] = {1.0, 0.5, 0.0};
  cmsCIELab want;
  cmsDoTransform(t, rgb, &want, 1);
  cmsDeleteTransform(t);
  cmsCloseProfile(from);
  cmsCloseProfile(lab);
  // Dividing by 255 or by 255.99609375 differs by at most about 0.004, which this tolerance still
  // covers.
  EXPECT_NEAR(key("c/L").toDouble(), want.L / 100.0, 0.005);
  EXPECT_NEAR(key("c/a").toDouble(), (want.a + 128.0) / 255.0, 0.005);
  EXPECT_NEAR(key("c/b").toDouble(), (want.b + 128.0) / 255.0, 0.005);
}

TEST(ColorExchange, HelpersAndMetaType) {
  EXPECT_EQ(ColorExchange::colorModelFromSignature(Tavro::CMM::kSigCmyk), 3);
  EXPECT_EQ(ColorExchange::colorModelFromSignature(0x58595A20), 0);
  EXPECT_EQ(ColorExchange::firstChannelId(0x2010), 4);
  // An empty mask yields 32, one past the highest bit, so callers must not use the result as a
  // channel id unchecked.
  EXPECT_EQ(ColorExchange::firstChannelId(0), 32);
  const int id = registerColorExchangeMetaType();
  EXPECT_EQ(QMetaType::type("Tavro::DataStorage::ColorExchange"), id);
  QVariant v = QVariant::fromValue(ColorExchange(4));
  EXPECT_EQ(v.value<ColorExchange>().model, 4);
  // A null source pointer makes QVariant default-construct the value, which shows that the default
  // model is 2.
  EXPECT_EQ(QVariant(id, nullptr).value<ColorExchange>().model, 2);
}

TEST(ColorExchange, DragAndDrop) {
  ColorExchange c(3);
  c.components[2] = 0.5f;
  DragAndDropColorExchange d(c);
  EXPECT_TRUE(d.hasFormat("application/tavro-color-drag&drop"));
  EXPECT_TRUE(d.formats().contains("application/tavro-color-drag&drop"));
  EXPECT_STREQ(d.metaObject()->className(), "Tavro::DataStorage::DragAndDropColorExchange");
  const ColorExchange* got = fromMimeData(&d);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->model, 3);
  EXPECT_EQ(got->components[2], 0.5f);
  // The object is both mime data and a colour, so the expected pointer is cast to the colour base
  // first; that base may lie at another address than the object itself.
  EXPECT_EQ(d.qt_metacast("ColorExchange"), static_cast<void*>(static_cast<ColorExchange*>(&d)));
  QMimeData plain;
  EXPECT_EQ(fromMimeData(&plain), nullptr);
}

}  // namespace
