// The registry: names to styles, the start-up rule, the options dialog's
// style list and installing a style with its scale.
#include "style/DarkStyle.h"
#include "style/MidStyle.h"
#include "style/ModernGray.h"
#include "style/StyleRegistry.h"
#include "style/StyleScaling.h"
#include "style/TavroOldStyle.h"
#include "style/TavroStyle.h"

#include "StyleTestSupport.h"

#include <QComboBox>
#include <QEvent>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace Tavro::Style;
using StyleTest::FakeHost;

// Puts the toolkit's default style back after a test installed one.
struct RestoreStyle {
  // Tests declare this first, so it runs last, when the host and any watcher are gone and the
  // switch back is not logged.
  ~RestoreStyle() {
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    // Without this the tested style's colours would stay on as the application palette under
    // Fusion.
    QApplication::setPalette(fusion->standardPalette());
    // QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(fusion);
  }
};

TEST(StyleRegistry, NamesGiveTheirStylesAndEverythingElseTheClassicOne) {
  // Names match exactly and by case: "modernstyle" and "darkstyle" give TavroStyle, just as an
  // empty or unknown name does.
  const struct {
    const char* name;
    const char* objectName;
  } rows[] = {
      {"TavroStyle", "TavroStyle"}, {"DarkStyle", "DarkStyle"},         {"MidStyle", "MidStyle"},
      {"", "TavroStyle"},           {"modernstyle", "TavroStyle"},      {"ModernNothing", "TavroStyle"},
      {"darkstyle", "TavroStyle"},  {"TavroOldStyle", "TavroOldStyle"}, {"ModernStyle", "ModernStyle"},
      {"ModernGray", "ModernGray"},
  };
  for (const auto& row : rows) {
    // The style is not installed, so the caller owns it and has to delete it.
    std::unique_ptr<QStyle> style(createStyle(QString::fromLatin1(row.name)));
    EXPECT_EQ(style->objectName(), QString::fromLatin1(row.objectName)) << row.name;
    const bool old = QLatin1String(row.objectName) == QLatin1String("TavroOldStyle");
    // The two casts must disagree in each row. The modern styles count as TavroStyle, while
    // TavroOldStyle stands outside that family.
    EXPECT_EQ(dynamic_cast<TavroOldStyle*>(style.get()) != nullptr, old) << row.name;
    EXPECT_EQ(qobject_cast<TavroStyle*>(style.get()) != nullptr, !old) << row.name;
  }
  // TavroOldStyle can be created by name but is not listed, so the style list does not offer it.
  // The order here is the order of the list's entries.
  EXPECT_EQ(styleNames(), (QStringList{"TavroStyle", "MidStyle", "DarkStyle", "ModernStyle", "ModernGray"}));
  EXPECT_EQ(defaultStyleName(), QStringLiteral("ModernGray"));
  EXPECT_TRUE(restrictToModernStyles());
}

TEST(StyleRegistry, StartUpRuleKeepsOnlyModernNamesUnlessOldStylesAreShown) {
  FakeHost host;
  const struct {
    QVariant style;
    QVariant showOld;
    const char* expected;
  } rows[] = {
      {QVariant(), QVariant(), "ModernGray"}, {QVariant(), false, "ModernGray"}, {"DarkStyle", false, "ModernGray"},
      {"ModernStyle", false, "ModernStyle"},  {"DarkStyle", true, "DarkStyle"},  {QVariant(), true, ""},
      {"ModernGray", true, "ModernGray"},
  };
  for (const auto& row : rows) {
    host.settings.clear();
    // An invalid QVariant in a row means the key is absent. Storing it would test a present key
    // with an invalid value, which is another case.
    if (row.style.isValid()) host.settings[QStringLiteral("Style")] = row.style;
    if (row.showOld.isValid()) host.settings[QStringLiteral("Preferences/ShowOldStyle")] = row.showOld;
    // With old styles shown and no stored name the answer is empty, not ModernGray. DarkStyle
    // gives ModernGray or DarkStyle depending on the second setting alone.
    EXPECT_EQ(startupStyleName(), QString::fromLatin1(row.expected))
        << row.style.toString().toStdString() << " / " << row.showOld.toString().toStdString();
  }
}

TEST(StyleRegistry, AnEmptySettingsStoreStartsInModernGray) {
  RestoreStyle restore;
  FakeHost host;
  EXPECT_TRUE(applyStartupStyle());
  EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("ModernGray"));
  EXPECT_TRUE(qobject_cast<ModernGray*>(QApplication::style()));
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(74, 74, 74));
}

TEST(StyleRegistry, StartUpAppliesAChangedStyleOnceAndThenNothing) {
  RestoreStyle restore;
  FakeHost host;
  host.settings[QStringLiteral("Style")] = QStringLiteral("DarkStyle");
  // Needed for DarkStyle to survive the start-up rule; with false it would become ModernGray.
  host.settings[QStringLiteral("Preferences/ShowOldStyle")] = true;
  EXPECT_TRUE(applyStartupStyle());
  EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("DarkStyle"));
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(45, 45, 45));
  host.calls.clear();
  host.settings[QStringLiteral("UIScale")] = 1.5;
  EXPECT_FALSE(applyStartupStyle());  // same name: not even a new scale
  EXPECT_TRUE(host.calls.isEmpty());
  host.settings.remove(QStringLiteral("Style"));
  // ShowOldStyle is still true, so the start-up name is empty. Were it false, the name would be
  // ModernGray and the style would change.
  EXPECT_FALSE(applyStartupStyle());  // no stored name: the current style stays
}

// Logs the palette and style changes it sees into the host's call list.
class Watcher : public QWidget {
public:
  // The list is borrowed and must outlive the widget.
  explicit Watcher(QStringList* log) : m_log(log) {}

protected:
  bool event(QEvent* e) override {
    // Each kind is logged once however often the toolkit sends it, which lets a test compare the
    // whole list exactly.
    if (e->type() == QEvent::ApplicationPaletteChange && !m_log->contains(QStringLiteral("palette")))
      *m_log << QStringLiteral("palette");
    if (e->type() == QEvent::StyleChange && !m_log->contains(QStringLiteral("style")))
      *m_log << QStringLiteral("style");
    return QWidget::event(e);
  }

private:
  QStringList* m_log;
};

TEST(StyleRegistry, SetApplicationStyleAppliesPaletteStyleScaleThenTellsTheApplication) {
  RestoreStyle restore;
  FakeHost host;
  Watcher watcher(&host.calls);
  watcher.setMinimumSize(40, 20);
  // Set by hand to stand for a widget with the fake-disabled look, whose copied colours would
  // belong to the old style.
  watcher.setProperty("FakeDisabled", 1);
  watcher.setProperty("FakePalette", 1);
  QPixmap cached(4, 4);
  QPixmapCache::insert(QStringLiteral("some-key"), cached);
  auto* style = new DarkStyle;
  // 0.0 is not a usable scale and ends as 1.0 below.
  setApplicationStyle(style, 0.0);
  // The application is told last, when palette, style and scale are already in place.
  EXPECT_EQ(host.calls, (QStringList{"palette", "style", "setStyleScale 1", "styleChanged"}));
  EXPECT_EQ(QApplication::style(), style);
  EXPECT_EQ(style->scale(), 1.0);
  EXPECT_FALSE(watcher.property("FakeDisabled").isValid());
  EXPECT_FALSE(QPixmapCache::find(QStringLiteral("some-key"), &cached));

  host.calls.clear();
  auto* big = new TavroStyle;
  // QApplication deletes the style it replaces, so the pointer named style must not be used after
  // this.
  setApplicationStyle(big, 100.0);
  EXPECT_EQ(big->scale(), screenScaleLimit());
  EXPECT_TRUE(host.calls.contains(QStringLiteral("setStyleScale %1").arg(screenScaleLimit())));
  // Holds because the first install left the scale at 1.0 and the size at 40 by 20. Fractions are
  // cut, not rounded: a scale of 1.33 would give 53 by 26.
  EXPECT_EQ(watcher.minimumSize(), QSize(int(40 * big->scale()), int(20 * big->scale())));

  host.settings[QStringLiteral("UIScale")] = -3.0;  // not a scale: automatic
  installStyle(new MidStyle);
  EXPECT_EQ(qobject_cast<TavroStyle*>(QApplication::style())->scale(), 1.0);
}

// Reads the names stored as item data, which are what createStyle() understands, not the visible
// texts.
QStringList itemData(const QComboBox& combo) {
  QStringList names;
  for (int i = 0; i < combo.count(); ++i) names << combo.itemData(i).toString();
  return names;
}

TEST(StyleRegistry, StyleListOffersModernNamesUnlessOldStylesAreShown) {
  FakeHost host;
  QComboBox combo;
  host.settings[QStringLiteral("Style")] = QStringLiteral("DarkStyle");
  fillStyleCombo(&combo);
  EXPECT_EQ(itemData(combo), (QStringList{"ModernStyle", "ModernGray"}));
  // The stored DarkStyle is not on offer, so the selection falls to ModernGray, in line with the
  // start-up rule.
  EXPECT_EQ(combo.currentData().toString(), QStringLiteral("ModernGray"));
  host.settings[QStringLiteral("Preferences/ShowOldStyle")] = true;
  // Filling the same box again must replace its entries: five names, not seven.
  fillStyleCombo(&combo);
  EXPECT_EQ(itemData(combo), styleNames());
  EXPECT_EQ(combo.currentData().toString(), QStringLiteral("DarkStyle"));
  EXPECT_EQ(combo.iconSize(), QSize(0, 0));
}

TEST(StyleRegistry, DarkAndMidChangeColoursButNoMetric) {
  TavroStyle classic;
  DarkStyle dark;
  MidStyle mid;
  EXPECT_EQ(dark.standardPalette().color(QPalette::Window), QColor(45, 45, 45));
  EXPECT_EQ(mid.standardPalette().color(QPalette::Window), QColor(74, 74, 74));
  // Metrics are compared by number over the whole range, so a size changed in one colour variant
  // alone shows up with its number.
  for (int m = QStyle::PM_ButtonMargin; m <= int(QStyle::PM_TitleBarButtonSize); ++m) {
    EXPECT_EQ(dark.pixelMetric(QStyle::PixelMetric(m)), classic.pixelMetric(QStyle::PixelMetric(m))) << m;
    EXPECT_EQ(mid.pixelMetric(QStyle::PixelMetric(m)), classic.pixelMetric(QStyle::PixelMetric(m))) << m;
  }
}

}  // namespace
