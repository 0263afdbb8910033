// The tone palette: the built-in tone sets, the lightness strip around the
// current colour, picks from the strip, the swatch list and the cell.
#include "PanelTestSupport.h"
#include "retouch/panel/TonePalette.h"
#include "retouch/panel/ui_TonePalette.h"
#include "tests/gui/WidgetTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace Tavro::Document::Filters;

// Kinds 14, 15 and 16 fill the list. Their neighbours 13 and 17, and 0, leave it empty, so an
// unknown kind is harmless to the caller's list.
TEST(makeToneSets, CountsPerKind) {
  struct Case {
    int kind;
    std::vector<int> sizes;
  };
  const Case cases[] = {
      {14, {11, 7, 5}}, {15, {14, 16, 22, 4}}, {16, {29, 9, 10, 3, 17}}, {13, {}}, {17, {}}, {0, {}},
  };
  for (const Case& c : cases) {
    QList<ToneSet> sets;
    makeToneSets(c.kind, sets);
    std::vector<int> sizes;
    for (const ToneSet& s : sets) sizes.push_back(s.colors.size());
    EXPECT_EQ(sizes, c.sizes) << c.kind;
  }
  // makeToneSets appends to the list it is given and does not clear it: two calls for kind 15 give
  // 4 + 4 = 8 sets, and index 4 is the first set of the second call. A caller that wants a fresh
  // list must pass an empty one.
  QList<ToneSet> twice;
  makeToneSets(15, twice);
  makeToneSets(15, twice);
  EXPECT_EQ(twice.size(), 8);
  EXPECT_EQ(twice[4].name, "Lipstick");
}

TEST(makeToneSets, NamesAndColours) {
  QList<ToneSet> face, eyes;
  makeToneSets(14, face);
  makeToneSets(16, eyes);
  EXPECT_EQ(face[0].name, "Toned face cream");
  EXPECT_EQ(face[2].name, "Blush");
  // First, last and inner colours are pinned as well as the sizes above, because a shifted or
  // reordered table would still have the right counts.
  EXPECT_EQ(face[0].colors.first(), QColor(0xD8, 0xB0, 0x99));
  EXPECT_EQ(face[0].colors.last(), QColor(0xBF, 0x9D, 0x7A));
  EXPECT_EQ(face[2].colors[3], QColor(0xEF, 0xCD, 0x9F));
  EXPECT_EQ(eyes[1].name, "Stik-eye shadow");
  EXPECT_EQ(eyes[4].name, "Pencil for eyes");
  EXPECT_EQ(eyes[4].colors.last(), QColor(0x97, 0xA1, 0x93));
  for (const ToneSet& s : face + eyes)
    for (const QColor& c : s.colors) EXPECT_EQ(c.alpha(), 255);
}

// The widget sits behind a pointer because a QWidget needs a running application: a direct member
// would be constructed before the constructor body reaches EnsureApplication.
struct Palette {
  Palette() {
    Tavro::Test::EnsureApplication();
    palette = std::make_unique<TonePalette>();
    palette->resize(222, 178);
  }
  const Ui::TonePaletteClass& ui() const { return palette->form(); }
  std::unique_ptr<TonePalette> palette;
};

TEST(TonePalette, StartsWhiteWithoutSets) {
  Palette p;
  EXPECT_EQ(p.palette->objectName(), "TonePaletteClass");
  EXPECT_EQ(p.palette->color(), QColor(Qt::white));
  EXPECT_EQ(p.ui().comboSetList->count(), 0);
  EXPECT_EQ(p.ui().toneListW->count(), 0);
  EXPECT_EQ(p.ui().toneColorW->clickMode(), 1);
  EXPECT_FALSE(p.ui().toneColorW->alphaEnabled());
  // The strip is already styled at construction, before any call to setColor.
  EXPECT_TRUE(p.ui().toneNeigbourW->styleSheet().startsWith("QFrame:enabled"));
}

TEST(TonePalette, GradientStops) {
  struct Case {
    double lightness;
    double stop;
    double light, dark;
    bool threeStops;
  };
  // The ends lie 0.2 either side of the colour's lightness, shifted to stay within 0 and 1, so the
  // span is 0.4 in each row. The stop is (light - lightness) / 0.4. For 0.1 the ends become 0.4
  // and 0.0, and the stop is (0.4 - 0.1) / 0.4 = 0.75.
  const Case cases[] = {
      {0.5, 0.50, 0.7, 0.3, true}, {0.1, 0.75, 0.4, 0.0, true}, {0.9, 0.25, 1.0, 0.6, true},
      {0.3, 0.50, 0.5, 0.1, true}, {1.0, 0.0, 1.0, 0.6, false}, {0.0, 1.0, 0.4, 0.0, false},
  };
  Palette p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lightness);
    const QColor colour = QColor::fromHslF(0.6, 0.5, c.lightness);
    // A new spy per case restarts the count. Each case differs from the colour before it, the
    // initial white included, so exactly one signal is due.
    QSignalSpy changed(p.palette.get(), &TonePalette::valueChanged);
    p.palette->setColor(colour);
    EXPECT_EQ(changed.count(), 1);
    // QColor keeps HSL in 16 bits.
    EXPECT_NEAR(p.palette->gradientStop(), c.stop, 1e-4);
    EXPECT_NEAR(p.palette->lightColor().lightnessF(), c.light, 0.005);
    EXPECT_NEAR(p.palette->darkColor().lightnessF(), c.dark, 0.005);
    const QString sheet = p.ui().toneNeigbourW->styleSheet();
    // A stop at 0 or 1 coincides with an end, and the middle entry is dropped. The ends are
    // written as a bare 0 and 1, so searching for "stop:0.00 " or "stop:1.00 " does not find them
    // by mistake.
    EXPECT_EQ(sheet.contains(QStringLiteral("stop:%1 ").arg(c.stop, 0, 'f', 2)), c.threeStops) << sheet.toStdString();
    // The sheet holds an enabled and a disabled rule, so three stops appear 6 times and two stops
    // 4 times.
    EXPECT_EQ(sheet.count(QStringLiteral("stop:")), c.threeStops ? 6 : 4);
    EXPECT_TRUE(sheet.contains(QStringLiteral("stop:1 rgb(%1,%2,%3)")
                                   .arg(p.palette->darkColor().red())
                                   .arg(p.palette->darkColor().green())
                                   .arg(p.palette->darkColor().blue())));
  }
}

TEST(TonePalette, StripSheetText) {
  Palette p;
  p.palette->setColor(QColor::fromHslF(0.0, 1.0, 0.5));
  const QColor l = p.palette->lightColor(), d = p.palette->darkColor();
  // The whole text is compared, spacing included. The disabled rule is the same gradient in grey:
  // each colour's lightness fills all three channels, which is why one arg serves a placeholder
  // used three times.
  const QString expected =
      QStringLiteral(
          "QFrame:enabled { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(%1,%2,%3), stop:0.50 "
          "rgb(255,0,0), stop:1 rgb(%4,%5,%6)); }")
          .arg(l.red())
          .arg(l.green())
          .arg(l.blue())
          .arg(d.red())
          .arg(d.green())
          .arg(d.blue()) +
      QStringLiteral(
          "QFrame:disabled { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(%1,%1,%1), stop:0.50 "
          "rgb(%2,%2,%2), stop:1 rgb(%3,%3,%3)); }")
          .arg(l.lightness())
          .arg(QColor(255, 0, 0).lightness())
          .arg(d.lightness());
  EXPECT_EQ(p.ui().toneNeigbourW->styleSheet(), expected);
}

TEST(TonePalette, StripPicks) {
  Palette p;
  p.palette->show();
  // The width is read only after the window is up, so the presses below are scaled by the strip's
  // laid-out size.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.palette.get(), 60000));
  const QColor base = QColor::fromHslF(0.1, 0.6, 0.5);
  p.palette->setColor(base);
  const QColor light = p.palette->lightColor(), dark = p.palette->darkColor();
  QFrame* strip = p.ui().toneNeigbourW;
  const int w = strip->width();
  QSignalSpy changed(p.palette.get(), &TonePalette::valueChanged);
  // The left edge picks the light end exactly, and the strip keeps its ends.
  WidgetTest::press(strip, QPointF(0, 5));
  EXPECT_EQ(p.palette->color(), light);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(p.palette->lightColor(), light);
  EXPECT_EQ(p.palette->baseColor(), base);
  // Within 0.01 of the stop: the base colour exactly.
  WidgetTest::press(strip, QPointF(w / 2, 5));
  // With lightness 0.5 the stop is at 0.5. For an odd width the integer half misses it slightly,
  // for example 100 / 201 = 0.4975, which the tolerance absorbs.
  EXPECT_EQ(p.palette->color(), base);
  EXPECT_EQ(changed.count(), 2);
  // The same colour again changes nothing.
  WidgetTest::press(strip, QPointF(w / 2, 5));
  EXPECT_EQ(changed.count(), 2);
  // Position is x / w, so x = w gives exactly 1; the last column, w - 1, would fall just short of
  // the dark end.
  WidgetTest::press(strip, QPointF(w, 5));
  EXPECT_EQ(p.palette->color(), dark);
  // A quarter of the way: halfway between light and base.
  const double t = double(qRound(w * 0.25)) / w;
  WidgetTest::press(strip, QPointF(qRound(w * 0.25), 5));
  // The press lands on a whole pixel, so the expected mix starts from the rounded position.
  // Dividing by the stop rescales it to the light-to-base part: with w = 202, x is 51, t about
  // 0.2525 and u about 0.505.
  const double u = t / 0.5;
  EXPECT_NEAR(p.palette->color().redF(), light.redF() * (1 - u) + base.redF() * u, 1.0 / 255);
  EXPECT_NEAR(p.palette->color().blueF(), light.blueF() * (1 - u) + base.blueF() * u, 1.0 / 255);
}

TEST(TonePalette, PatchesSwatchesAndCell) {
  Palette p;
  QList<ToneSet> sets;
  makeToneSets(15, sets);
  p.palette->setToneSets(sets);
  EXPECT_EQ(p.ui().comboSetList->count(), 4);
  EXPECT_EQ(p.ui().comboSetList->itemText(1), "The sated lipstick");
  // Setting the sets also shows the first one: its 14 swatches are listed before anything is
  // chosen in the combo box.
  EXPECT_EQ(p.ui().toneListW->count(), 14);
  QListWidgetItem* item = p.ui().toneListW->item(2);
  // Swatches are enabled but not selectable, so a click picks a colour without leaving a selected
  // item.
  EXPECT_EQ(item->flags(), Qt::ItemIsEnabled);
  EXPECT_EQ(item->icon().availableSizes().value(0), QSize(42, 43));
  // The frame's window shows the swatch colour; its outline does not.
  const QImage swatch = item->icon().pixmap(QSize(42, 43)).toImage();
  EXPECT_EQ(QColor(swatch.pixel(20, 20)), sets[0].colors[2]);
  EXPECT_NE(QColor(swatch.pixel(1, 2)), sets[0].colors[2]);
  p.ui().comboSetList->setCurrentIndex(2);
  EXPECT_EQ(p.ui().toneListW->count(), 22);

  QSignalSpy changed(p.palette.get(), &TonePalette::valueChanged);
  p.palette->itemClicked(p.ui().toneListW->item(0));
  EXPECT_EQ(p.palette->color(), QColor(0x8C, 0x5C, 0x50));
  EXPECT_EQ(changed.count(), 1);
  p.palette->itemClicked(p.ui().toneListW->item(0));
  EXPECT_EQ(changed.count(), 1);

  WidgetTest::press(p.ui().toneBlackW, QPointF(2, 2));
  EXPECT_EQ(p.palette->color(), QColor(Qt::black));
  // Unlike a pick on the strip, a patch rebuilds the strip around its colour: black sits at the
  // dark end, which leaves two stops in each of the two rules.
  EXPECT_TRUE(p.ui().toneNeigbourW->styleSheet().count("stop:") == 4);
  WidgetTest::press(p.ui().toneWhiteW, QPointF(2, 2));
  EXPECT_EQ(p.palette->color(), QColor(Qt::white));
  // One signal each for the swatch, black and white; the repeated swatch click added none.
  EXPECT_EQ(changed.count(), 3);

  // The cell asks for a pick and opens no dialog.
  qRegisterMetaType<QAbstractButton*>();
  // The spy stores arguments as QVariant, so the pointer type is registered before the spy is
  // built.
  QSignalSpy picker(p.palette.get(), &TonePalette::pickerClicked);
  p.ui().toneColorW->click();
  ASSERT_EQ(picker.count(), 1);
  EXPECT_EQ(picker[0][0].value<QAbstractButton*>(), p.ui().toneColorW);
  // An out-of-range set index leaves the list alone.
  p.palette->toneSetChanged(9);
  // -1 is what QComboBox reports when it has no current item, so the slot has to tolerate it as
  // well as an index past the 4 sets.
  p.palette->toneSetChanged(-1);
  EXPECT_EQ(p.ui().toneListW->count(), 22);
}

TEST(TonePalette, Screenshots) {
  // The style needs the application object.
  Tavro::Test::EnsureApplication();
  // Declared before the palette, the style is destroyed after it and so outlives the widget.
  WidgetTest::ProductStyle style(1.0);
  Palette p;
  QList<ToneSet> sets;
  makeToneSets(16, sets);
  p.palette->setToneSets(sets);
  p.palette->setColor(QColor(0x6F, 0x87, 0xAC));
  p.palette->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.palette.get(), 60000));
  // Pending layout and paint events are handled first, so the grab shows the new sets and colour.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Tavro::Test::savePicture(p.palette->grab().toImage(), PanelTest::screenshotPath("TonePalette-eyes.png")));
  QList<ToneSet> lips;
  makeToneSets(15, lips);
  p.palette->setToneSets(lips);
  // Black gives the two-stop strip, where the first picture's mid-lightness colour gives three
  // stops.
  p.palette->setColor(QColor(Qt::black));
  QCoreApplication::processEvents();
  EXPECT_TRUE(
      Tavro::Test::savePicture(p.palette->grab().toImage(), PanelTest::screenshotPath("TonePalette-lips-black.png")));
}

}  // namespace
