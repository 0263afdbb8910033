/*
 * Tests a panel of four slider rows whose visible rows and captions follow the colour model. The
 * fixture supplies services over a temporary store, from which the panel takes its model setting
 * and its starting foreground. Colours go in through setColor, are read back as the whole numbers
 * on the visible rows, and come out through colorChanged when a slider is released.
 */
#include "gui/ColorSpaceSliders.h"

#include "ColorTestSupport.h"
#include "gui/ColorSliderNew.h"
#include "gui/SliderAndSpinBox.h"
#include "gui/TavroSpinBox.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ColorTest::rgb;
using Tavro::DataStorage::ColorExchange;
using Tavro::GUI::ColorSpaceSliders;

class ColorSpaceSlidersTest : public ::testing::Test {
protected:
  // The setting has to be stored before the panel is told to read it again.
  void useModel(ColorSpaceSliders& s, int model) {
    services.settings(QString()).setValue(QStringLiteral("colorSpaceForPopup"), model);
    s.SetSlidersAccordingColorSpace();
  }
  // Asks isHidden, not isVisible: the panel itself is never shown, so isVisible would be false for
  // every row.
  static std::vector<int> shown(const ColorSpaceSliders& s) {
    std::vector<int> v;
    for (int i = 0; i < 4; ++i)
      if (!s.row(i)->isHidden()) v.push_back(s.row(i)->value());
    return v;
  }
  static QString caption(const ColorSpaceSliders& s, int i) { return s.row(i)->findChild<QLabel*>()->text(); }
  // The end of a drag on row i's slider.
  static void release(ColorSpaceSliders& s, int i) { emit s.row(i)->slider()->finalizedValue(0); }

  // Built before the test body runs and destroyed after it, so the services exist for the whole
  // life of each panel.
  ColorTest::TempServices services;
};

TEST_F(ColorSpaceSlidersTest, RgbShowsRoundedBytes) {
  ColorSpaceSliders s;
  EXPECT_EQ(s.colorModel(), 2);  // the shared set's foreground is RGB black
  s.setColor(rgb(1, 0.5f, 0));
  // 0.5 * 255 = 127.5, which rounds up to 128.
  EXPECT_EQ(shown(s), (std::vector<int>{255, 128, 0}));
  EXPECT_EQ(caption(s, 0), QStringLiteral("R"));
  EXPECT_EQ(caption(s, 2), QStringLiteral("B"));
  EXPECT_EQ(s.row(0)->spinBox()->maximum(), 255);
}

TEST_F(ColorSpaceSlidersTest, LabMidpointsAndSpinEnds) {
  ColorSpaceSliders s;
  useModel(s, 4);
  ColorExchange lab(4);
  lab.components[0] = 0.5f;
  lab.components[1] = 0.5f;
  lab.components[2] = 0.5f;
  s.setColor(lab);
  // Lightness runs to 100, so 0.5 shows 50. The other two use 255 steps with an offset: 128 - 128
  // = 0.
  EXPECT_EQ(shown(s), (std::vector<int>{50, 0, 0}));  // 127.5 rounds to 128
  EXPECT_EQ(s.row(1)->spinBox()->minimum(), -128);
  EXPECT_EQ(s.row(1)->spinBox()->maximum(), 127);
  QSignalSpy spy(&s, &ColorSpaceSliders::colorChanged);
  s.row(1)->setValue(-128);
  s.row(2)->setValue(127);
  // One release collects the rows: -128 becomes 0 / 255 and 127 becomes 255 / 255, while the
  // untouched 50 stays 0.5.
  release(s, 1);
  ASSERT_EQ(spy.count(), 1);
  const ColorExchange out = spy[0][0].value<ColorExchange>();
  EXPECT_EQ(out.model, 4);
  EXPECT_FLOAT_EQ(out.components[0], 0.5f);
  EXPECT_FLOAT_EQ(out.components[1], 0.0f);
  EXPECT_FLOAT_EQ(out.components[2], 1.0f);
}

TEST_F(ColorSpaceSlidersTest, OnlyAChangedReleaseEmits) {
  ColorSpaceSliders s;
  s.setColor(rgb(0, 0, 0));
  QSignalSpy spy(&s, &ColorSpaceSliders::colorChanged);
  release(s, 0);  // same as the last report (black)
  EXPECT_EQ(spy.count(), 0);
  s.row(0)->setValue(51);  // typed: nothing yet
  EXPECT_EQ(spy.count(), 0);
  // The 0 carried by the signal is not used as the colour: the report holds the row's 51, and 51 /
  // 255 = 0.2.
  release(s, 2);  // any slider's release takes the typed value
  ASSERT_EQ(spy.count(), 1);
  EXPECT_TRUE(ColorTest::same(spy[0][0].value<ColorExchange>(), rgb(0.2f, 0, 0)));
  // Nothing has changed since the last report, so this release is silent.
  release(s, 1);
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(ColorSpaceSlidersTest, SetColorNeverEmits) {
  ColorSpaceSliders s;
  QSignalSpy spy(&s, &ColorSpaceSliders::colorChanged);
  QSignalSpy rowSpy(s.row(0), &Tavro::GUI::SliderAndSpinBox::valueChanged);
  s.setColor(rgb(0.3f, 0.6f, 0.9f));
  s.onColorChanged(rgb(0.9f, 0.6f, 0.3f));
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(rowSpy.count(), 0);
  // Silence must not come from a row left blocked, or later edits would be lost.
  EXPECT_FALSE(s.row(0)->signalsBlocked());
  // onColorChanged shows a colour without taking it.
  EXPECT_TRUE(ColorTest::same(s.currentColor(), rgb(0.3f, 0.6f, 0.9f)));
}

TEST_F(ColorSpaceSlidersTest, SettingChoosesTheModel) {
  struct Case {
    int setting;
    int model;
    int rows;
    // Indices, not a count: the one-row model uses row 1 and leaves row 0 hidden.
    std::vector<int> visible;
    const char* firstCaption;
    // The one-row model offers no context menu; the others do.
    Qt::ContextMenuPolicy menu;
  };
  const Case cases[] = {
      {1, 1, 1, {1}, "L", Qt::NoContextMenu},
      {2, 2, 3, {0, 1, 2}, "R", Qt::CustomContextMenu},
      {3, 3, 4, {0, 1, 2, 3}, "C", Qt::CustomContextMenu},
      {4, 4, 3, {0, 1, 2}, "L", Qt::CustomContextMenu},
      {9, 2, 3, {0, 1, 2}, "R", Qt::CustomContextMenu},  // outside the table: RGB
      {-1, 2, 3, {0, 1, 2}, "R", Qt::CustomContextMenu},
  };
  for (const Case& c : cases) {
    ColorSpaceSliders s;
    useModel(s, c.setting);
    EXPECT_EQ(s.colorModel(), c.model) << c.setting;
    EXPECT_EQ(s.rowCount(), c.rows) << c.setting;
    std::vector<int> visible;
    for (int i = 0; i < 4; ++i)
      if (!s.row(i)->isHidden()) visible.push_back(i);
    EXPECT_EQ(visible, c.visible) << c.setting;
    EXPECT_EQ(caption(s, c.visible[0]), QString::fromLatin1(c.firstCaption)) << c.setting;
    EXPECT_EQ(s.contextMenuPolicy(), c.menu) << c.setting;
  }
}

TEST_F(ColorSpaceSlidersTest, CmykShowsConvertedButKeepsTheColourUntilARelease) {
  ColorSpaceSliders s;
  s.setColor(rgb(1, 1, 1));
  useModel(s, 3);
  // Changing the model alters only what the rows show. The held colour is still RGB.
  EXPECT_EQ(s.currentColor().model, 2);
  for (int v : shown(s)) EXPECT_LE(v, 1);  // white takes (almost) no ink
  EXPECT_EQ(shown(s).size(), 4u);
  QSignalSpy spy(&s, &ColorSpaceSliders::colorChanged);
  s.row(3)->setValue(100);
  release(s, 3);
  ASSERT_EQ(spy.count(), 1);
  // The release takes the colour from the rows, so it now has the CMYK model, with 100 read as
  // 1.0.
  EXPECT_EQ(spy[0][0].value<ColorExchange>().model, 3);
  EXPECT_FLOAT_EQ(spy[0][0].value<ColorExchange>().components[3], 1.0f);
}

TEST_F(ColorSpaceSlidersTest, StartsFromTheSharedForegroundModel) {
  ColorExchange grey(1);
  grey.components[0] = 0.25f;
  Tavro::SettingsGroupRW set = services.settings(QStringLiteral("Components/SharedColorSet"));
  // Saved before the panel is built, because the constructor reads it. No model setting is stored
  // here, so the model comes from this colour, and 0.25 shows as 25.
  ColorExchange::save(set, QStringLiteral("ForegroundColor"), grey);
  ColorSpaceSliders s;
  EXPECT_EQ(s.colorModel(), 1);
  EXPECT_EQ(shown(s), (std::vector<int>{25}));
}

TEST_F(ColorSpaceSlidersTest, HintIsTheTranslatedStatusTip) {
  ColorSpaceSliders s;
  EXPECT_FALSE(s.row(0)->statusTip().isEmpty());
  // Row 3 is hidden in the RGB model but carries the same hint.
  EXPECT_EQ(s.row(0)->statusTip(), s.row(3)->statusTip());
}

}  // namespace
