// The contrast of every text the product window shows, in both themes,
// measured on the screen: each text is taken away for a moment, and the
// pixels it covered are compared with what lies under it. The ratio is the
// one of the Web Content Accessibility Guidelines (relative luminance of
// the sRGB colours), taken at the glyphs' cores, where the text's colour
// is drawn without blending.

#include "gui/RollupBox.h"
#include "gui/TavroParam.h"
#include "presets/PresetsViewUI.h"
#include "retouch/window/OptionsUI.h"
#include "style/ExtendedRole.h"
#include "style/StylePalette.h"
#include "tests/retouch/ProductWindowFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <iostream>
#include <sstream>

namespace {

// The guidelines' level AA ratio for text of normal size. It is applied to every text here, large
// titles included.
constexpr double kMinimumContrast = 4.5;

// Undoes the sRGB curve for one 8-bit value, giving linear light from 0 to 1. Up to 10 the
// straight piece near black applies; above that the power curve does: 128 becomes about 0.216, not
// one half.
double channel(int c) {
  const double s = c / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1. Alpha is ignored.
double luminance(QRgb c) {
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The order of the two colours does not matter. Equal colours give 1, and black on white gives
// 1.05 / 0.05 = 21, the largest possible value.
double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Takes the pixels from the screen instead of rendering the widget alone, so whatever shows
// through from behind it is included. The window must therefore be shown and painted before the
// call. The position is mapped to the top-level window because that is the window being grabbed.
QImage grabArea(QWidget* w) {
  QWidget* top = w->window();
  const QPoint at = w->mapTo(top, QPoint(0, 0));
  QScreen* screen = top->screen();
  return screen->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

struct Measure {
  QString where;
  QString text;
  double ratio = 0.0;
  // The text's own colour: its pixel that stands out most.
  QRgb ink = 0;
};

// Takes one widget's text away and gives it back; null when the widget
// shows no text of its own.
std::function<std::function<void()>()> blanker(QWidget* w) {
  // The work is split in two calls: running the returned function removes the text and hands back
  // a second function that restores it. Both hold the bare widget pointer, so the widget must
  // outlive them.
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().trimmed().isEmpty()) return {};
    return [l] {
      const QString t = l->text();
      l->setText(QString());
      return std::function<void()>([l, t] { l->setText(t); });
    };
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    auto* tool = qobject_cast<QToolButton*>(w);
    // An icon-only tool button can carry a text that is not drawn; taking it away would change no
    // pixel.
    if (b->text().trimmed().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)) return {};
    return [b] {
      const QString t = b->text();
      b->setText(QString());
      return std::function<void()>([b, t] { b->setText(t); });
    };
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    if (g->title().trimmed().isEmpty()) return {};
    return [g] {
      const QString t = g->title();
      g->setTitle(QString());
      return std::function<void()>([g, t] { g->setTitle(t); });
    };
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // An editable combo box shows its text through an inner line edit, which measureAll meets as a
    // widget of its own.
    if (c->isEditable() || c->currentIndex() < 0 || c->currentText().trimmed().isEmpty()) return {};
    return [c] {
      // The index is kept along with the text, so the restored text goes to the same item even if
      // the current one has changed in between.
      const int i = c->currentIndex();
      const QString t = c->itemText(i);
      c->setItemText(i, QString());
      return std::function<void()>([c, i, t] { c->setItemText(i, t); });
    };
  }
  // A spin box is handled through its inner line edit, since its value cannot simply be emptied. A
  // line edit inside a spin box does not match here and would fall through to the text property
  // below; measureAll leaves it out before that.
  if (qobject_cast<QAbstractSpinBox*>(w) ||
      (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))) {
    auto* e = qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w) : w->findChild<QLineEdit*>();
    if (!e || e->text().trimmed().isEmpty()) return {};
    return [e] {
      const QString t = e->text();
      e->setText(QString());
      return std::function<void()>([e, t] { e->setText(t); });
    };
  }
  if (auto* t = qobject_cast<QTextEdit*>(w)) {
    if (t->toPlainText().trimmed().isEmpty()) return {};
    return [t] {
      // The text is kept as HTML, so that its formatting comes back too.
      const QString html = t->toHtml();
      t->setHtml(QString());
      return std::function<void()>([t, html] { t->setHtml(html); });
    };
  }
  // Widgets that paint a text property of their own (roll-up titles).
  const int p = w->metaObject()->indexOfProperty("text");
  // The property must be writable, or the text could be neither removed nor restored.
  if (p >= 0 && w->metaObject()->property(p).isWritable() && !w->property("text").toString().trimmed().isEmpty()) {
    return [w] {
      const QVariant t = w->property("text");
      w->setProperty("text", QString());
      return std::function<void()>([w, t] { w->setProperty("text", t); });
    };
  }
  // Plain containers end up here, and measure() reports nothing for them.
  return {};
}

QString shownText(QWidget* w) {
  // Used only to name the text in the report. Asking for a property the widget lacks gives an
  // invalid variant, so the next name is tried.
  for (const char* name : {"text", "title", "currentText"}) {
    const QVariant v = w->property(name);
    if (v.isValid() && !v.toString().isEmpty()) return v.toString().left(30);
  }
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText().left(30);
  return QString();
}

// The strongest contrast between the text's pixels and what is under them.
bool measure(QWidget* w, Measure& m) {
  // The widget is grabbed with its text and again without it, and the pixels that differ are the
  // text. The result is false when there is no text, when the two pictures differ in size or when
  // no pixel changed, for instance because the widget is scrolled out of sight; m is then left
  // untouched.
  auto blank = blanker(w);
  if (!blank) return false;
  // Fixing the size overwrites both limits, so they are remembered and put back below.
  const QSize min = w->minimumSize(), max = w->maximumSize();
  // Kept at its size, so that nothing around it moves.
  w->setFixedSize(w->size());
  Tavro::Test::settle(5);
  const QImage with = grabArea(w);
  const std::function<void()> restore = blank();
  // The repaint is immediate, but the screen needs the event loop's turn before the second grab
  // shows it.
  w->repaint();
  Tavro::Test::settle(5);
  const QImage without = grabArea(w);
  // Text and limits go back before the first return that follows, so a failed comparison leaves
  // the widget as it was. The restored text is not waited for: a caller that takes a picture next
  // has to settle first.
  restore();
  w->setMinimumSize(min);
  w->setMaximumSize(max);
  // The loop below reads both pictures at the same coordinates.
  if (with.size() != without.size()) return false;
  double best = 0.0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) {
      const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
      // Smoothed glyph edges are blends of text and background and contrast less than the core, so
      // the maximum finds the text's true colour. Each pixel is compared with what lies under that
      // very pixel, which also works on gradients.
      if (a != b && contrast(a, b) > best) {
        best = contrast(a, b);
        m.ink = a;
      }
    }
  // Any two colours have a ratio of at least 1, so zero means that no pixel changed.
  if (best == 0.0) return false;
  m.where = QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
  m.text = shownText(w);
  m.ratio = best;
  return true;
}

// Every enabled, shown text widget under the root.
void measureAll(QWidget* root, const QString& part, std::vector<Measure>& out) {
  // findChildren leaves out the root itself, which may be a text widget too.
  QList<QWidget*> widgets{root};
  widgets += root->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    // A widget scrolled out of its area still counts as visible here; it drops out in measure()
    // because none of its pixels change.
    if (!w->isVisible() || !w->isEnabled() || w->width() < 4 || w->height() < 4) continue;
    // The spin box around this line edit is measured already, so its text would be listed twice.
    if (qobject_cast<QLineEdit*>(w) && qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
    Measure m;
    if (!measure(w, m)) continue;
    m.where = part + QStringLiteral(": ") + m.where;
    out.push_back(m);
  }
}

// The names a list paints through its delegate, which have no text to take
// away: the band of each shown item's name holds its background (the
// commonest colour) and the glyphs.
void measureItems(QAbstractItemView* view, const QString& part, std::vector<Measure>& out) {
  if (!view->isVisible() || !view->model()) return;
  // Item rectangles are given in the viewport's coordinates, so the viewport is grabbed and not
  // the whole view with its frame.
  QWidget* port = view->viewport();
  const QImage shot = grabArea(port);
  const int band = view->fontMetrics().height();
  for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
    const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
    const QRect item = view->visualRect(index);
    // The inset of 2 pixels at the sides and 1 at the top keeps off the item's border, which could
    // pass for ink. The band is one line of text high.
    const QRect name = QRect(item.left() + 2, item.top() + 1, item.width() - 4, band).intersected(port->rect());
    // A name cut off by the viewport's edge, or out of sight altogether, is passed over.
    if (name.height() < band) continue;
    QHash<QRgb, int> counts;
    for (int y = name.top(); y <= name.bottom(); ++y)
      for (int x = name.left(); x <= name.right(); ++x) ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    // Glyphs cover less of the band than what lies behind them, so the colour with the highest
    // count is taken as the background. This relies on a flat fill.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      if (it.value() > most) most = it.value(), background = it.key();
    double best = 0.0;
    // The background is compared with itself as well, so a band of a single colour gets the ratio
    // 1 and is reported as too low.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) best = std::max(best, contrast(it.key(), background));
    Measure m;
    // Selected items are marked in the report, because their background differs from that of the
    // others.
    m.where = part + QStringLiteral(": item") +
              (view->selectionModel() && view->selectionModel()->isSelected(index) ? QStringLiteral(" (selected)")
                                                                                   : QString());
    m.text = index.data(Qt::DisplayRole).toString().left(30);
    m.ratio = best;
    out.push_back(m);
  }
}

}  // namespace

class ThemeContrast : public Tavro::Test::ProductWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(ThemeContrast, EveryTextStandsOutFromItsBackground) {
  // The style is set before the window opens, and the assertion below confirms that it was taken
  // up. Otherwise the test could measure another theme under this one's name.
  services.set("Style", QString::fromLatin1(GetParam()));
  open();
  ASSERT_EQ(QApplication::style()->objectName(), QLatin1String(GetParam()));
  // Widgets may be drawn in other colours while their window is inactive.
  QApplication::setActiveWindow(window.get());
  std::vector<Measure> all;
  measureAll(window->serviceTopPanel, QStringLiteral("top bar"), all);
  measureAll(window->pageBasePanel, QStringLiteral("panel"), all);
  measureAll(window->mainView, QStringLiteral("view"), all);
  // The hints sit below the panel's rows: scrolled into view to be seen.
  window->scrollArea->ensureWidgetVisible(window->PLtextInfo);
  Tavro::Test::settle(50);
  measureAll(window->frameHints, QStringLiteral("hints"), all);
  const QString theme = QString::fromLatin1(GetParam());
  Tavro::Test::settle(50);
  Tavro::Test::screenshotOf(*window, QStringLiteral("contrast-%1-panel.png").arg(theme));

  // A disabled button reads as disabled beside an enabled one, and like
  // the others once the whole panel is greyed.
  {
    auto* save = window->findChild<QPushButton*>(QStringLiteral("btnSavePreset"));
    auto* remove = window->findChild<QPushButton*>(QStringLiteral("btnDeletePreset"));
    auto* texture = window->findChild<TavroParam*>(QStringLiteral("smoothNoised"));
    ASSERT_TRUE(save && remove && texture);
    // The view was scrolled down to the hints; the buttons must be on the screen again to be
    // grabbed.
    window->scrollArea->verticalScrollBar()->setValue(0);
    // Picks a value that differs from the present one whatever that is: 5 turns into 6, anything
    // else into 5.
    texture->setIntValue(texture->value() == 5 ? 6 : 5);
    texture->calculateNowSignal();  // the preset is modified: Save is offered
    Tavro::Test::settle(100);
    ASSERT_TRUE(save->isEnabled());
    ASSERT_FALSE(remove->isEnabled());
    Measure enabled, disabled, greySave, greyRemove;
    // measure() is called directly because measureAll passes over disabled widgets.
    ASSERT_TRUE(measure(save, enabled));
    ASSERT_TRUE(measure(remove, disabled));
    // Both ratios come from the same theme, so the limit is relative: if Save reads at 12, Delete
    // has to stay under 9.
    EXPECT_LT(disabled.ratio, enabled.ratio * 0.75) << "Delete looks as enabled as Save";
    window->setControlsEnabled(false, true, false);
    Tavro::Test::settle(50);
    ASSERT_TRUE(measure(save, greySave));
    ASSERT_TRUE(measure(remove, greyRemove));
    // The two may differ by 15% of Save's ratio: with Save at 4.0, Delete may lie between 3.4 and
    // 4.6.
    EXPECT_NEAR(greyRemove.ratio, greySave.ratio, greySave.ratio * 0.15) << "the greyed panel's buttons differ";
    EXPECT_LT(greyRemove.ratio, enabled.ratio * 0.75);
    // Enabled again, since the measurements that follow skip disabled widgets.
    window->setControlsEnabled(true, true, false);
    Tavro::Test::settle(50);
  }

  // The gallery's widgets are measured only while they are visible, so the mode is switched first.
  window->setMode(PluginUI::ModePresets);
  Tavro::Test::settle(200);
  measureAll(window->pageGallery, QStringLiteral("gallery"), all);
  // The names in the lists are painted by delegates, so the pass above cannot see them and they
  // are read from the picture instead.
  for (QAbstractItemView* list : window->pageGallery->findChildren<QAbstractItemView*>())
    measureItems(list, QStringLiteral("gallery"), all);
  Tavro::Test::settle(50);
  Tavro::Test::screenshotOf(*window, QStringLiteral("contrast-%1-gallery.png").arg(theme));
  window->setMode(PluginUI::ModeAdvanced);

  {
    // The block closes the dialog before the message box opens, so that it cannot cover the box on
    // the screen.
    OptionsUI options(window.get());
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options, 60000));
    Tavro::Test::settle(100);
    measureAll(&options, QStringLiteral("options"), all);
    Tavro::Test::settle(50);  // the texts given back are drawn again
    Tavro::Test::screenshotOf(options, QStringLiteral("contrast-%1-options.png").arg(theme));
  }
  {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Attention"),
                    QStringLiteral("Press the \"Run\" button (on the top panel) to process the image!"),
                    QMessageBox::Ok, window.get());
    // Shown with show() and not exec(), which would block the test until someone closed the box.
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, 60000));
    Tavro::Test::settle(100);
    measureAll(&box, QStringLiteral("box"), all);
    Tavro::Test::settle(50);
    Tavro::Test::screenshotOf(box, QStringLiteral("contrast-%1-box.png").arg(theme));
  }

  // If the grabs came back blank, nothing would be measured, no row would be low and the test
  // would pass without having checked anything.
  ASSERT_GT(all.size(), 20u) << "too few texts measured";
  std::ostringstream table, low;
  for (const Measure& m : all) {
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%5.2f", m.ratio);
    const std::string row = std::string(ratio) + "  " + m.where.toStdString() + "  \"" + m.text.toStdString() + "\"\n";
    table << row;
    // The unrounded ratio decides: 4.496 is printed as 4.50 and still counts as too low. The rows
    // are collected first, so one run names every text that fails.
    if (m.ratio < kMinimumContrast) low << row;
  }
  std::cout << "[ contrast ] " << GetParam() << "\n" << table.str();
  EXPECT_TRUE(low.str().empty()) << "texts under " << kMinimumContrast << ":1\n" << low.str();
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeContrast, ::testing::Values("ModernStyle", "ModernGray"));

class ThemeSwitch : public Tavro::Test::ProductWindow {};

TEST_F(ThemeSwitch, ChoosingTheLightThemeInTheOptionsTurnsTheTopBarToo) {
  // The test starts from the other theme, so that a top bar that failed to follow the change is
  // noticed.
  services.set("Style", QStringLiteral("ModernGray"));
  open();
  window->showMaximized();
  Tavro::Test::settle(300);
  QApplication::setActiveWindow(window.get());
  // The options dialog is modal: it is driven from its own loop.
  bool sawDialog = false;
  // One look every 50 ms, at most 100 of them, gives the dialog about five seconds to appear.
  int tries = 0;
  // The timers are bound to this object, so a pending one is dropped when the test ends and cannot
  // call into locals that are gone.
  QObject polls;
  // Held in a std::function so that the lambda can name itself when it arms the next timer.
  std::function<void()> inDialog = [&] {
    auto* dialog = qobject_cast<OptionsUI*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (++tries < 100) QTimer::singleShot(50, &polls, inDialog);
      return;
    }
    sawDialog = true;
    const int light = dialog->styleCombo->findData(QStringLiteral("ModernStyle"));
    // findData gives -1 when the theme is not among the choices.
    ASSERT_GE(light, 0);
    dialog->styleCombo->setCurrentIndex(light);
    dialog->btnOk->click();
  };
  // Armed before the click, because click() returns only after the modal dialog has closed.
  QTimer::singleShot(50, &polls, inDialog);
  // A click on a disabled button does nothing, so the button has to be ready first.
  ASSERT_TRUE(Tavro::Test::waitUntil([&] { return window->btnOption->isEnabled(); }));
  window->btnOption->click();
  // Separates a dialog that never appeared from one that was accepted without effect.
  ASSERT_TRUE(sawDialog);
  Tavro::Test::settle(300);
  ASSERT_EQ(QApplication::style()->objectName(), QStringLiteral("ModernStyle"));

  // An empty spot of the top bar, left of the mode buttons, and one of the
  // panel: both in the light theme's colours now.
  const QImage shot = Tavro::Test::screenshotOf(*window, QStringLiteral("theme-switch-maximised.png"));
  const QPoint bar = window->serviceTopPanel->mapTo(window.get(), QPoint(window->serviceTopPanel->width() / 3, 3));
  const QColor top = shot.pixelColor(bar);
  const QColor expected = Tavro::Style::extendedColor(Tavro::Style::TopBarBackground, QColor());
  // The three differences are added up, so being 2 levels off in each channel still passes.
  EXPECT_LE(std::abs(top.red() - expected.red()) + std::abs(top.green() - expected.green()) +
                std::abs(top.blue() - expected.blue()),
            6)
      << "top bar " << top.name().toStdString() << ", the theme's " << expected.name().toStdString();
  // Half of the full luminance corresponds to a grey of about 188 and not 128. This check does not
  // depend on the theme's own table, so it also fails if that table still holds the dark colour.
  EXPECT_GT(luminance(top.rgb()), 0.5) << "the top bar stayed dark";
}

namespace {

// How far apart two text colours are, channel by channel: the mode the
// window is in must not look like the one it could go to.
int inkDistance(QRgb a, QRgb b) {
  // The largest of the three differences counts: (200, 40, 40) and (120, 40, 40) are 80 apart.
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The least distance, in levels of 0 to 255, at which two text colours count as clearly different.
constexpr int kDistinctInk = 60;

// The pointer away from the window, so that no button is drawn hovered.
void parkPointer(QWidget& window) {
  // The point is 40 pixels beyond the frame's lower right corner. Settling afterwards gives a
  // button that was hovered time to be drawn normally again.
  QCursor::setPos(window.frameGeometry().bottomRight() + QPoint(40, 40));
  Tavro::Test::settle(50);
}

}  // namespace

// The classic styles, offered with the old styles: the panel's section
// headers and the mode the window is in read as clearly as any text.
class ClassicThemeContrast : public Tavro::Test::ProductWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClassicThemeContrast, HeadersAndTheCurrentModeStandOut) {
  services.set("Style", QString::fromLatin1(GetParam()));
  services.set("Preferences/ShowOldStyle", true);
  open();
  ASSERT_EQ(QApplication::style()->objectName(), QLatin1String(GetParam()));
  QApplication::setActiveWindow(window.get());
  parkPointer(*window);

  int headers = 0;
  for (Tavro::GUI::RollupBox* box : window->pageBasePanel->findChildren<Tavro::GUI::RollupBox*>()) {
    if (!box->isVisible() || box->text().isEmpty()) continue;
    // The labels inside the header draw its title, so they are measured and not the box.
    for (QLabel* title : box->header()->findChildren<QLabel*>()) {
      Measure m;
      if (!title->isVisible() || !measure(title, m)) continue;
      // Only headers that were really measured are counted; the check after the loop keeps the
      // test from passing when none were.
      ++headers;
      EXPECT_GE(m.ratio, kMinimumContrast) << "header \"" << box->text().toStdString() << "\"";
      std::printf("[ contrast ] %s %5.2f  header \"%s\"\n", GetParam(), m.ratio, qPrintable(box->text()));
    }
  }
  EXPECT_GE(headers, 2) << "the Navigator and the settings' headers";

  // Each row pairs a mode with the button that stands for it and the button of the mode one could
  // go to.
  const struct {
    int mode;
    QToolButton* current;
    QToolButton* other;
  } modes[] = {{PluginUI::ModeAdvanced, window->btnAdvanced, window->btnGallery},
               {PluginUI::ModePresets, window->btnGallery, window->btnAdvanced}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.current->objectName().toStdString());
    window->setMode(m.mode);
    Tavro::Test::settle(200);
    Tavro::Test::screenshotOf(
        *window, QStringLiteral("contrast-%1-%2.png").arg(QLatin1String(GetParam()), m.current->objectName()));
    Measure current, other;
    ASSERT_TRUE(measure(m.current, current));
    ASSERT_TRUE(measure(m.other, other));
    EXPECT_GE(current.ratio, kMinimumContrast) << "the current mode reads like a disabled one";
    std::printf("[ contrast ] %s %5.2f  current mode \"%s\" %s, the other %s\n", GetParam(), current.ratio,
                qPrintable(m.current->text()), qPrintable(QColor(current.ink).name()),
                qPrintable(QColor(other.ink).name()));
    // Good contrast alone is not enough: both texts could be readable and still look the same,
    // leaving the current mode unmarked.
    EXPECT_GE(inkDistance(current.ink, other.ink), kDistinctInk)
        << QColor(current.ink).name().toStdString() << " and " << QColor(other.ink).name().toStdString();
  }
  window->setMode(PluginUI::ModeAdvanced);
}

INSTANTIATE_TEST_SUITE_P(Classic, ClassicThemeContrast, ::testing::Values("TavroStyle", "DarkStyle", "MidStyle"));

// Another window taking the focus leaves the mode buttons as they were: the
// current mode keeps its colour and the other one its own.
class InactiveModeButtons : public Tavro::Test::ProductWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(InactiveModeButtons, KeepTheirColoursWhenAnotherWindowIsActive) {
  services.set("Style", QString::fromLatin1(GetParam()));
  // Only the classic styles need the old styles switched on: ModernGray gives false, DarkStyle
  // gives true.
  services.set("Preferences/ShowOldStyle", !QByteArray(GetParam()).startsWith("Modern"));
  open();
  ASSERT_EQ(QApplication::style()->objectName(), QLatin1String(GetParam()));
  QApplication::setActiveWindow(window.get());
  parkPointer(*window);
  for (int mode : {PluginUI::ModeAdvanced, PluginUI::ModePresets}) {
    window->setMode(mode);
    QToolButton* current = mode == PluginUI::ModePresets ? window->btnGallery : window->btnAdvanced;
    QToolButton* other = mode == PluginUI::ModePresets ? window->btnAdvanced : window->btnGallery;
    SCOPED_TRACE(current->objectName().toStdString());
    // On the second pass the other window of the first pass had taken the focus, so the product
    // window is activated anew.
    QApplication::setActiveWindow(window.get());
    Tavro::Test::settle(200);
    // Without this check the active and the inactive measurements could both come from an inactive
    // window and agree for no good reason.
    ASSERT_TRUE(window->isActiveWindow());
    Measure activeCurrent, activeOther;
    ASSERT_TRUE(measure(current, activeCurrent));
    ASSERT_TRUE(measure(other, activeOther));

    // Beside the product window, not over its top bar.
    QWidget elsewhere;
    // The grabs read the screen, so this window stands 20 pixels to the right of the frame and
    // covers none of the buttons. It lives for one pass of the loop.
    elsewhere.setGeometry(QRect(window->frameGeometry().topRight() + QPoint(20, 0), QSize(120, 80)));
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere, 60000));
    QApplication::setActiveWindow(&elsewhere);
    Tavro::Test::settle(200);
    ASSERT_FALSE(window->isActiveWindow());
    Measure inactiveCurrent, inactiveOther;
    ASSERT_TRUE(measure(current, inactiveCurrent));
    ASSERT_TRUE(measure(other, inactiveOther));
    // Up to 8 levels per channel count as the same colour, far below the 60 that make two colours
    // distinct.
    EXPECT_LE(inkDistance(inactiveCurrent.ink, activeCurrent.ink), 8)
        << "the current mode turned " << QColor(inactiveCurrent.ink).name().toStdString() << " from "
        << QColor(activeCurrent.ink).name().toStdString();
    EXPECT_LE(inkDistance(inactiveOther.ink, activeOther.ink), 8)
        << "the other mode turned " << QColor(inactiveOther.ink).name().toStdString() << " from "
        << QColor(activeOther.ink).name().toStdString();
    // Checked apart from the two limits above, since each button may drift by up to 8 levels and
    // the two could move towards each other.
    EXPECT_GE(inkDistance(inactiveCurrent.ink, inactiveOther.ink), kDistinctInk) << "both modes look alike";
    EXPECT_GE(inactiveCurrent.ratio, kMinimumContrast);
  }
  QApplication::setActiveWindow(window.get());
  window->setMode(PluginUI::ModeAdvanced);
}

INSTANTIATE_TEST_SUITE_P(Styles, InactiveModeButtons,
                         ::testing::Values("ModernStyle", "ModernGray", "TavroStyle", "DarkStyle", "MidStyle"));
