// The product window's parts around its view: the navigator showing the
// portrait, the split controls on the tool palette, the presets gallery with
// the built-in presets, and the words its controls show (no bare keys).

#include "presets/PresetsComboUI.h"
#include "presets/PresetsViewUI.h"
#include "resources/CommonResources.h"
#include "retouch/filter/Brisel.h"
#include "retouch/window/PluginUI.h"
#include "retouch/pipeline/RetouchHarness.h"
#include "tests/gui/ColorTestSupport.h"
#include "tests/retouch/ToolTestSupport.h"
#include "tests/retouch/WindowShot.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewWaits.h"
#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "gui/RollupBox.h"
#include "gui/SplitPanel.h"
#include "gui/TavroParam.h"
#include "gui/docking/ToolPalette.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QWidgetAction>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <QTranslator>

#include <functional>
#include <memory>

using Tavro::HostDocumentInfo;
using Tavro::HostExchangePort;
using Tavro::DataStorage::PixelPlane;

namespace {

// Hands the window the portrait as soon as it asks; saves are not part of
// these cases.
class PortraitPort : public HostExchangePort {
public:
  void startLoad(StartedCallback started, LoadedCallback loaded, Tavro::Document::EvalProgressBar*) override {
    if (started) started(QString());
    const QImage image(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")));
    PixelPlane plane = Tavro::Document::Filters::planeFromImage(image.convertToFormat(QImage::Format_RGB32));
    HostDocumentInfo info;
    info.fileName = QStringLiteral("portrait-512.png");
    info.width = info.height = 512;
    PixelPlane first;
    loaded(true, QString(), info, first, plane);
  }
  void startSave(StartedCallback, SavedCallback saved, Tavro::Document::EvalProgressBar*, const PixelPlane&) override {
    if (saved) saved(false, QString());
  }
  bool waitForSave() override { return false; }
  bool confirmClose(QWidget*, bool, const std::function<bool()>&) override { return true; }
  void stop() override {}
  bool isBusy() const override { return false; }
  QString interfaceLanguage() const override { return QStringLiteral("en"); }
};

void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
}

bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  return true;
}

bool onScreen() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

class ProductWindow : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Tavro::Test::EnsureApplication(); }

  std::unique_ptr<PluginUI> open() {
    auto w = std::make_unique<PluginUI>(nullptr, &status, std::make_unique<PortraitPort>());
    // The screen's corner the screen-reading suites share, under their lock.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    w->move(screen.right() - w->width() - 8, screen.bottom() - w->height() - 8);
    w->show();
    EXPECT_TRUE(waitFor([&] { return w->hasDocument(); }, 60000));
    settle(300);
    return w;
  }

  Tavro::DataView::Test::ScreenLock lock;
  ColorTest::TempServices services;
  int16_t status = 99;
};

// The portrait's own colour at a point, for comparing with the screen.
QRgb portraitAt(double fx, double fy) {
  const QImage image(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")));
  return image.pixel(int(fx * (image.width() - 1)), int(fy * (image.height() - 1)));
}

int distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

TEST_F(ProductWindow, NavigatorShowsThePortraitAndFollowsTheView) {
  auto w = open();
  ASSERT_NE(w->mainNavigator, nullptr);
  EXPECT_EQ(w->workSpace().GetViewWindow(), w->mainNavigator);
  EXPECT_TRUE(w->mainNavigator->isVisible());
  EXPECT_TRUE(w->boxNavigator->isExpanded());
  // Its own caption gives way to the box's title.
  const QLabel* caption = w->mainNavigator->findChild<QLabel*>(QStringLiteral("Caption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_FALSE(caption->isVisible());

  // The whole portrait fits in the view: the frame covers the navigator's
  // picture. Zoomed in, the frame shrinks to the part the view shows.
  const double* fitted = w->mainNavigator->frameLayer.MappedBounds();
  const double fittedWidth = fitted[2] - fitted[0];
  for (int i = 0; i < 4; ++i) w->zoomIn();
  settle(300);
  const double* zoomed = w->mainNavigator->frameLayer.MappedBounds();
  EXPECT_LT(zoomed[2] - zoomed[0], fittedWidth * 0.75);
  EXPECT_GT(zoomed[2] - zoomed[0], 1.0);
  w->zoomFitToView();
  settle(300);

  const QImage shot = Tavro::Test::productWindowShot(*w, "navigator");
  if (!onScreen()) return;
  // The portrait's middle (the dark collar) shows in the navigator
  // with about the source's colour.
  const QWidget* picture = w->mainNavigator->gpu;
  ASSERT_NE(picture, nullptr);
  const QPoint centre = picture->mapTo(w.get(), picture->rect().center());
  int best = 255;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      best = std::min(best, distance(shot.pixel(centre + QPoint(dx, dy)), portraitAt(0.5, 0.5)));
  EXPECT_LE(best, 40) << "navigator centre " << qPrintable(QColor(shot.pixel(centre)).name()) << " source "
                      << qPrintable(QColor(portraitAt(0.5, 0.5)).name());
}

TEST_F(ProductWindow, SplitControlsSitOnThePaletteAndTheirChoiceIsKept) {
  {
    auto w = open();
    Tavro::GUI::SplitPanel* split = w->splitPanel();
    ASSERT_NE(split, nullptr);
    auto* palette = qobject_cast<Tavro::GUI::ToolPalette*>(split->parent());
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->actions().contains(split->modeAction()));
    EXPECT_TRUE(palette->actions().contains(split->swapAction()));
    EXPECT_TRUE(palette->actions().contains(split->colorAction()));
    // The first show restored the tabs (nothing saved yet).
    EXPECT_EQ(split->checkedMode(), Tavro::GUI::SplitPanel::kTabs);
    EXPECT_EQ(w->mainView->SplitMode(), 1);
    // Two views side by side, chosen through the panel's own button.
    split->modeButton(Tavro::GUI::SplitPanel::kVertical1)->click();
    settle(100);
    EXPECT_EQ(w->mainView->SplitMode(), 2);
  }
  // The next window opens with the views side by side again.
  auto again = open();
  EXPECT_EQ(again->splitPanel()->checkedMode(), Tavro::GUI::SplitPanel::kVertical1);
  EXPECT_EQ(again->mainView->SplitMode(), 2);
}

TEST_F(ProductWindow, GalleryShowsTheBuiltInPresetsWithThumbnails) {
  auto w = open();
  Tavro::XmlTools::PresetsComboUI* combo = w->filter()->presetsCombo();
  ASSERT_NE(combo, nullptr);
  QAbstractItemModel* model = w->pageGallery->listView()->model();
  ASSERT_NE(model, nullptr);
  // The eight built-in presets the filter offers, in the file's order.
  const QStringList names = {"TAVRO Default",  "TAVRO Aphrodite", "TAVRO Baby Skin", "TAVRO Beautify",
                             "TAVRO Charming", "TAVRO Nymph",     "TAVRO Satin",     "TAVRO Smoothing"};
  ASSERT_GE(model->rowCount(), names.size());
  for (int i = 0; i < names.size(); ++i) EXPECT_EQ(model->index(i, 0).data(Qt::DisplayRole).toString(), names[i]) << i;

  w->btnGallery->click();
  EXPECT_EQ(w->frameRight->currentWidget(), w->pageGallery);
  // Every built-in preset gets its thumbnail of the loaded portrait.
  const bool drawn = waitFor(
      [&] {
        for (int i = 0; i < names.size(); ++i)
          if (model->index(i, 0).data(Tavro::XmlTools::PresetsComboUI::kImageRole).value<QPixmap>().isNull())
            return false;
        return true;
      },
      60000);
  EXPECT_TRUE(drawn);
  settle(300);
  Tavro::Test::productWindowShot(*w, "gallery");
  w->OnDoCloseView();
}

// What a raw translation key looks like: one word with an underscore, or a
// lower-case start followed by an upper-case run ("startTEXT").
bool looksLikeKey(const QString& text) {
  static const QRegularExpression key(QStringLiteral("^(\\w+_\\w+|[a-z]+[A-Z]{2,}\\w*)$"));
  return key.match(text.trimmed()).hasMatch();
}

class EnglishWindow : public ProductWindow {
protected:
  // The engine installs the shared and the product catalogues; the window
  // adds its own.
  EnglishWindow() {
    Tavro::initCommonTranslations();
    loaded = shared.load(QStringLiteral(":/translate/Translations/tavrolib_en.qm")) &&
             product.load(QStringLiteral(":/translate/Translations/brisel_en.qm"));
    QCoreApplication::installTranslator(&shared);
    QCoreApplication::installTranslator(&product);
  }
  ~EnglishWindow() override {
    QCoreApplication::removeTranslator(&product);
    QCoreApplication::removeTranslator(&shared);
  }
  QTranslator shared, product;
  bool loaded = false;
};

TEST_F(EnglishWindow, NoControlShowsABareKey) {
  ASSERT_TRUE(loaded);
  auto w = open();
  QStringList bare;
  const auto check = [&](const QObject* o, const char* what, const QString& text) {
    if (looksLikeKey(text)) bare << QStringLiteral("%1 %2: %3").arg(o->objectName(), QLatin1String(what), text);
  };
  const auto walk = [&](const QWidget* root) {
    QList<const QWidget*> widgets{root};
    for (const QWidget* c : root->findChildren<QWidget*>()) widgets << c;
    for (const QWidget* c : widgets) {
      check(c, "status tip", c->statusTip());
      check(c, "tool tip", c->toolTip());
      if (auto* b = qobject_cast<const QAbstractButton*>(c)) check(c, "text", b->text());
      if (auto* l = qobject_cast<const QLabel*>(c)) check(c, "text", l->text());
      if (auto* t = qobject_cast<const QTextEdit*>(c)) check(c, "hints", t->toPlainText());
      for (const QAction* a : c->actions()) {
        check(a, "action status tip", a->statusTip());
        check(a, "action tool tip", a->toolTip());
      }
    }
  };
  // Each tool shows its own option rows; walk the window with each checked.
  walk(w.get());
  auto* palette = qobject_cast<Tavro::GUI::ToolPalette*>(w->splitPanel()->parent());
  ASSERT_NE(palette, nullptr);
  for (QAction* tool : palette->actions()) {
    if (!tool->isCheckable() || !tool->isVisible()) continue;
    tool->trigger();
    settle(50);
    walk(w.get());
  }
  bare.removeDuplicates();
  EXPECT_TRUE(bare.isEmpty()) << qPrintable(bare.join(QLatin1Char('\n')));

  // The start text and a hint as the panels show them.
  EXPECT_FALSE(w->PLtextInfo->toPlainText().isEmpty());
  QStatusTipEvent tip(w->btnGallery->statusTip());
  QCoreApplication::sendEvent(w.get(), &tip);
  EXPECT_TRUE(w->PLtextInfo->toPlainText().startsWith(QLatin1String("Presets")))
      << qPrintable(w->PLtextInfo->toPlainText());
  w->scrollArea->ensureWidgetVisible(w->PLtextInfo);
  settle(100);
  Tavro::Test::productWindowShot(*w, "hints");
}

namespace {

// The share of pixels inside a rectangle that differ by more than a couple
// of levels in some colour component between two screenshots (skin
// smoothing moves most skin pixels by a few levels only).
constexpr int kChangedLevels = 2;

double changedShare(const QImage& a, const QImage& b, const QRect& area) {
  int changed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) >
          kChangedLevels)
        ++changed;
    }
  return area.isEmpty() ? 0 : double(changed) / (double(area.width()) * area.height());
}

// Where a viewport of the image window lies in the window.
QRect viewportArea(PluginUI& w, const Tavro::GPU::FastViewport* v) {
  const auto& r = v->ViewportRect();
  const QPoint topLeft = w.mainView->GPUWidget()->mapTo(&w, QPoint(r.left, r.top));
  return QRect(topLeft, QSize(r.right - r.left, r.bottom - r.top));
}

// The skin covers a good part of the After view; the Before view keeps
// the original.
constexpr double kAfterChanged = 0.03;
constexpr double kBeforeChanged = 0.002;

}  // namespace

// The window once its filter has stopped and its views have drawn what it
// computed, as the screen shows it. A read during a run can catch the run's
// progress bar floating over the views.
QImage settledScreenshot(PluginUI& w, const char* name) {
  Tavro::Document::Filters::Brisel* f = w.filter();
  const auto busy = [f] { return f->IsWorking() || f->m_inTransaction.load(); };
  EXPECT_TRUE(Tavro::Test::pumpUntil([&] { return !busy() && Tavro::Test::viewsSettled(*w.mainView); }))
      << "the filter " << (busy() ? "still works" : "stopped, the views did not settle");
  return Tavro::Test::stableRead(*w.mainView, [&] { return Tavro::Test::productWindowShot(w, name); });
}

// Moves the row's slider and waits until the row reports the value, which
// it does after a pause of its own.
void slide(TavroParam* row, int value) {
  QAbstractSlider* slider = row->findChild<QAbstractSlider*>();
  ASSERT_NE(slider, nullptr);
  if (slider->value() == value) return;
  QSignalSpy reported(row, SIGNAL(valueChanged(int)));
  slider->setValue(value);
  ASSERT_TRUE(Tavro::Test::pumpUntil([&] {
    for (const QList<QVariant>& r : reported)
      if (r.at(0).toInt() == value) return true;
    return false;
  }));
}

TEST_F(ProductWindow, MovingTheSmoothingSliderChangesTheResultView) {
  if (!onScreen()) GTEST_SKIP() << "reads the screen";
  auto w = open();
  // Before and After side by side: a change shows in the After view at once.
  w->splitPanel()->modeButton(Tavro::GUI::SplitPanel::kVertical2)->click();
  ASSERT_TRUE(Tavro::Test::pumpUntil([&] { return w->mainView->SplitMode() == 3; }));
  const auto row = [&](const char* name) { return w->findChild<TavroParam*>(QLatin1String(name)); };
  TavroParam* amount = row("smoothAmount");
  TavroParam* opacity = row("smoothOpacity");
  ASSERT_NE(amount, nullptr);
  ASSERT_NE(opacity, nullptr);
  slide(amount, amount->findChild<QAbstractSlider*>()->minimum());
  const QImage before = settledScreenshot(*w, "smooth-before");
  // Full strength, so the change is plain on the skin.
  slide(opacity, opacity->findChild<QAbstractSlider*>()->maximum());
  slide(amount, amount->findChild<QAbstractSlider*>()->maximum());
  const QRect afterArea = viewportArea(*w, w->mainView->MasterViewport());
  const QRect beforeArea = viewportArea(*w, w->mainView->SlaveViewport());
  ASSERT_FALSE(afterArea.intersects(beforeArea));
  const QImage shot = settledScreenshot(*w, "smooth-after");
  EXPECT_GT(changedShare(before, shot, afterArea), kAfterChanged);
  EXPECT_LT(changedShare(before, shot, beforeArea), kBeforeChanged);  // the original stays
}

TEST_F(EnglishWindow, ResultFirstBoxSaysAttentionAndWhatToPress) {
  ASSERT_TRUE(loaded);
  auto w = open();
  // The box a retouching tool raises before the image is processed.
  QString title, text;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    title = box->windowTitle();
    text = box->text();
    Tavro::Test::productWindowShot(*box, "result-first-box");
    box->close();
  });
  watch.start(50);
  w->filter()->showMsgBox();
  watch.stop();
  EXPECT_EQ(title, QStringLiteral("Attention"));
  EXPECT_EQ(text, QStringLiteral("Press the \"Run\" button (on the top panel) to process the image!"));
}

TEST_F(EnglishWindow, SplitPopupButtonsSayWhatTheyShow) {
  ASSERT_TRUE(loaded);
  auto w = open();
  auto* palette = qobject_cast<Tavro::GUI::ToolPalette*>(w->splitPanel()->parent());
  ASSERT_NE(palette, nullptr);
  QList<QToolButton*> modes;
  for (QAction* a : palette->actions()) {
    if (!a->menu()) continue;
    for (QAction* item : a->menu()->actions())
      if (auto* row = qobject_cast<QWidgetAction*>(item); row && row->defaultWidget()) {
        const QList<QToolButton*> buttons = row->defaultWidget()->findChildren<QToolButton*>();
        if (buttons.size() == 5) modes = buttons;
      }
  }
  ASSERT_EQ(modes.size(), 5) << "no pop-up with the five split modes";
  const QStringList expected{
      "Before and After on two tabs", "One picture split: Before on the left, After on the right",
      "Before and After side by side", "One picture split: Before above, After below", "Before above After"};
  QStringList tips;
  for (QToolButton* b : modes) tips << b->toolTip();
  EXPECT_EQ(tips, expected);
}
