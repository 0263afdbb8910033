/*
 * Checks a colour button with mouse events sent straight to it and with direct calls, while a
 * recorder takes the place of the modal dialog. The dialog hook is static and shared by all
 * buttons, so the fixture saves it before each test and puts it back afterwards. The cases follow
 * a colour from being set, through storing and reporting, to the option handed to the style, and
 * check which clicks open the dialog in each click mode.
 */
#include "gui/colorButton.h"

#include "WidgetTestSupport.h"
#include "style/StyleOptions.h"

#include <QProxyStyle>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tavro::DataStorage::ColorExchange;

// Counts dialog openings instead of running a modal dialog.
struct HookRecorder {
  // The hook is a static function with no object to write to, so its record is static too and
  // outlasts a test. SetUp resets only the count; title and colour stay from the last opening.
  static inline int opened = 0;
  static inline QString title;
  static inline QColor shown;
  static void hook(const ColorExchange& c, QWidget*, const QString& t) {
    ++opened;
    title = t;
    shown = c.toQColor();
  }
};

class ColorButtonTest : public ::testing::Test {
protected:
  // The old hook must be read before it is overwritten, or TearDown would put the recorder back.
  // The size of 30 by 20 keeps the click point (10, 10) inside the button.
  void SetUp() override {
    saved = colorButton::dialogHook;
    colorButton::dialogHook = &HookRecorder::hook;
    HookRecorder::opened = 0;
    button.resize(30, 20);
  }
  void TearDown() override { colorButton::dialogHook = saved; }
  // The press lists the button as held and the release does not, matching what Qt reports for real
  // clicks.
  void click(Qt::MouseButton b, Qt::KeyboardModifiers m = Qt::NoModifier) {
    WidgetTest::mouse(&button, QEvent::MouseButtonPress, QPointF(10, 10), b, b, m);
    WidgetTest::mouse(&button, QEvent::MouseButtonRelease, QPointF(10, 10), b, Qt::NoButton, m);
  }
  // Follows Qt's order for a double click: press, release, double click, release. It therefore
  // contains one ordinary click, which counts as an opening in mode 0.
  void doubleClick() {
    click(Qt::LeftButton);
    WidgetTest::mouse(&button, QEvent::MouseButtonDblClick, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton);
    WidgetTest::mouse(&button, QEvent::MouseButtonRelease, QPointF(10, 10), Qt::LeftButton, Qt::NoButton);
  }
  Tavro::GUI::ColorDialogHook saved = nullptr;
  colorButton button;
};

TEST_F(ColorButtonTest, SameColourTwiceReportsOnce) {
  QSignalSpy spy(&button, &colorButton::valueChanged);
  button.setColor(QColor(10, 20, 30));
  button.setColor(QColor(10, 20, 30));
  ASSERT_EQ(spy.count(), 1);
  // The signal carries the colour as a signed int. An opaque alpha sets the top bit and makes it
  // negative, hence the cast before comparing with an unsigned QRgb.
  EXPECT_EQ(uint(spy[0][0].toInt()), qRgba(10, 20, 30, 255));
}

TEST_F(ColorButtonTest, RgbaSlotForcesOpaqueUnlessAlphaIsEnabled) {
  struct Case {
    bool alpha;
    QRgb in;
    QRgb stored;
  };
  // Without alpha the slot replaces the alpha byte with 255, so even 0 becomes opaque black
  // instead of clear. With alpha enabled, 128 is kept.
  const Case cases[] = {
      {false, qRgba(255, 0, 0, 128), qRgba(255, 0, 0, 255)},
      {false, qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255)},
      {true, qRgba(255, 0, 0, 128), qRgba(255, 0, 0, 128)},
  };
  for (const Case& c : cases) {
    // A new button for each row keeps the previous row's colour from suppressing the signal, as
    // setting an equal colour reports nothing.
    colorButton b;
    b.setAlphaEnabled(c.alpha);
    QSignalSpy spy(&b, &colorButton::valueChanged);
    b.setColor(int(c.in));
    EXPECT_EQ(b.color().rgba(), c.stored);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(uint(spy[0][0].toInt()), c.stored);
  }
}

TEST_F(ColorButtonTest, RightPressClearsOnlyWithAlphaEnabled) {
  button.setColor(QColor(0, 128, 255));
  const QColor shown = button.displayColor();
  QSignalSpy spy(&button, &colorButton::valueChanged);
  click(Qt::RightButton);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(button.color(), QColor(0, 128, 255));

  button.setAlphaEnabled(true);
  click(Qt::RightButton);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toInt(), 0);
  EXPECT_EQ(button.color().alpha(), 0);
  // The swatch keeps its last colour; the option's alpha says it is clear.
  EXPECT_EQ(button.displayColor(), shown);
}

TEST_F(ColorButtonTest, AltClickClearsThenOpensInClickMode0) {
  button.setAlphaEnabled(true);
  button.setColor(QColor(1, 2, 3));
  click(Qt::LeftButton, Qt::AltModifier);
  // The colour is still zero after the opening because the recorder never sends an answer back.
  EXPECT_EQ(button.color().rgba(), 0u);
  EXPECT_EQ(HookRecorder::opened, 1);
  EXPECT_EQ(HookRecorder::title, QStringLiteral("Select Color"));
}

TEST_F(ColorButtonTest, ClickModes) {
  struct Case {
    int mode;
    int afterClick;
    int afterDoubleClick;  // the double click follows its first click
  };
  // Mode 0 opens on the first click and the double click adds no second opening. Mode 1 waits for
  // the double click, and mode 2 opens nothing.
  const Case cases[] = {{0, 1, 1}, {1, 0, 1}, {2, 0, 0}};
  for (const Case& c : cases) {
    HookRecorder::opened = 0;
    button.setClickMode(c.mode);
    click(Qt::LeftButton);
    EXPECT_EQ(HookRecorder::opened, c.afterClick) << "mode " << c.mode;
    HookRecorder::opened = 0;
    // Here mouseDblClickEvent is a signal of the button and not the QWidget handler. It is
    // expected once in all three modes, even where no dialog opens.
    QSignalSpy dbl(&button, &colorButton::mouseDblClickEvent);
    doubleClick();
    EXPECT_EQ(HookRecorder::opened, c.afterDoubleClick) << "mode " << c.mode;
    EXPECT_EQ(dbl.count(), 1) << "mode " << c.mode;
  }
}

TEST_F(ColorButtonTest, DisabledButtonNeverOpens) {
  // Mode 2 is left out because it opens nothing even when enabled. The direct showDialog call
  // matters because Qt's own dropping of mouse events for disabled widgets does not cover it.
  for (int mode : {0, 1}) {
    button.setClickMode(mode);
    button.setEnabled(false);
    button.showDialog();
    doubleClick();
    EXPECT_EQ(HookRecorder::opened, 0) << "mode " << mode;
  }
}

TEST_F(ColorButtonTest, DialogAnswers) {
  button.setColor(QColor(9, 9, 9));
  QSignalSpy spy(&button, &colorButton::valueChanged);
  {
    // The dialog is never run; done() delivers the answer at once, and the block destroys the
    // dialog before the count is checked.
    Tavro::GUI::DefaultColorDialog dialog(QColor(200, 100, 0), &button, QStringLiteral("Select Color"));
    dialog.done(QDialog::Rejected);
  }
  EXPECT_EQ(spy.count(), 0);
  {
    Tavro::GUI::DefaultColorDialog dialog(QColor(200, 100, 0), &button, QStringLiteral("Select Color"));
    dialog.done(QDialog::Accepted);
  }
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(button.color(), QColor(200, 100, 0));
  // A transparent answer (what an invalid dialog colour becomes) is ignored.
  button.onColorSelected(ColorExchange(QColor(Qt::transparent)));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(button.color(), QColor(200, 100, 0));
}

TEST_F(ColorButtonTest, AnimationPhaseCyclesEveryHundredMilliseconds) {
  EXPECT_EQ(button.animationTimer().interval(), 100);
  EXPECT_FALSE(button.animationTimer().isSingleShot());
  button.setAnimated(true);
  EXPECT_TRUE(button.animationTimer().isActive());
  std::vector<int> phases;
  // Stepping by hand keeps the timer out of it, since no event loop runs here. The phase is read
  // before each step, so the sixth read gives 5 and the seventh shows the wrap to 0.
  for (int i = 0; i < 7; ++i) {
    phases.push_back(button.animationPhase());
    button.updateAnimate();
  }
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
  button.setAnimated(false);
  EXPECT_FALSE(button.animationTimer().isActive());
}

TEST_F(ColorButtonTest, CheckerIsThreePixelCellsWhiteOnMatchingParity) {
  const QImage checker = button.checkerPixmap().toImage();
  ASSERT_EQ(checker.size(), QSize(6, 6));
  struct Case {
    int x, y;
    QRgb c;
  };
  // A cell is white when x / 3 and y / 3 are both even or both odd: (5, 5) gives 1 and 1, white,
  // while (5, 2) gives 1 and 0, grey.
  const Case cases[] = {{0, 0, 0xffffffff}, {2, 2, 0xffffffff}, {3, 0, 0xffcccccc},
                        {0, 3, 0xffcccccc}, {5, 5, 0xffffffff}, {5, 2, 0xffcccccc}};
  for (const Case& c : cases) EXPECT_EQ(checker.pixel(c.x, c.y), c.c) << c.x << "," << c.y;
}

// Records what the button hands to the style.
class RecordingStyle : public QProxyStyle {
public:
  RecordingStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
  // The button's own element is recorded and not painted; other elements go on to the Fusion base
  // style.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == ControlElement(Tavro::Style::CE_ColorButton)) {
      if (const auto* o = Tavro::Style::customOption<Tavro::Style::ColorButtonStyleOption>(option)) seen.push_back(*o);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  // Mutable because drawControl is const. Options are copied, as the pointer is only good during
  // the call.
  mutable std::vector<Tavro::Style::ColorButtonStyleOption> seen;
};

TEST_F(ColorButtonTest, StyleGetsTheColourAlphaAndAnimation) {
  RecordingStyle style;
  button.setStyle(&style);
  button.setAlphaEnabled(true);
  button.setColor(QColor(10, 200, 30));
  // grab() paints synchronously, so each of the two calls leaves one record.
  button.grab();
  button.setColor(int(0));
  button.setAnimated(true);
  button.updateAnimate();
  button.grab();
  // The style is a local that dies with this test body, while the button belongs to the fixture
  // and lives longer. setStyle takes no ownership, so the button must let go of the style first.
  button.setStyle(nullptr);
  ASSERT_EQ(style.seen.size(), 2u);
  EXPECT_EQ(style.seen[0].colorAlpha, 255);
  EXPECT_FALSE(style.seen[0].dashed);
  EXPECT_EQ(style.seen[0].color, QColor(10, 200, 30));  // no monitor profile here
  EXPECT_EQ(style.seen[1].colorAlpha, 0);
  // Clearing shows only in the alpha: the option still carries the last visible colour.
  EXPECT_EQ(style.seen[1].color, QColor(10, 200, 30));
  EXPECT_TRUE(style.seen[1].dashed);
  EXPECT_EQ(style.seen[1].dashOffset, 1);
  EXPECT_EQ(style.seen[1].dashPen.dashPattern(), (QVector<qreal>{3, 3}));
}

}  // namespace
