// The product window walked through as a photographer meets it: the presets
// gallery in both its views, back to the settings panel, a tool, the options
// dialog and closing. After every step the image view must still hold the
// portrait; a picture of each step goes to screenshots/product-walk/.

#include "presets/PresetsViewUI.h"
#include "retouch/window/OptionsUI.h"
#include "retouch/brushes/StrokeContext.h"
#include "tests/retouch/ProductWindowFixture.h"
#include "tests/support/LogCapture.h"
#include "view/Navigator.h"
#include "tests/support/Screenshots.h"

#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

using Tavro::Test::screenshotDir;
using Tavro::Test::settle;

// The spread of the grey levels inside a rectangle of a picture: a view that
// lost its image shows one flat colour.
double greySpread(const QImage& image, const QRect& area) {
  const QRect r = area.intersected(image.rect());
  if (r.isEmpty()) return 0.0;
  double sum = 0.0, squares = 0.0;
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); y += 2) {
    for (int x = r.left(); x <= r.right(); x += 2) {
      const double g = qGray(image.pixel(x, y));
      sum += g;
      squares += g * g;
      ++n;
    }
  }
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

class ProductWalk : public Tavro::Test::ProductWindow {
protected:
  // The whole window from the screen: the view draws with OpenGL.
  QImage shoot(const QString& step) {
    const QString dir = screenshotDir(QStringLiteral("product-walk/") + m_style);
    QDir().mkpath(dir);
    // The window's own area from the screen (the view draws with OpenGL);
    // a dialog over it is part of that area.
    QScreen* screen = window->screen();
    const QImage shot = screen->grabWindow(window->winId()).toImage();
    Tavro::Test::savePicture(shot, dir + QLatin1Char('/') + step + QStringLiteral(".png"));
    return shot;
  }

  // The view is shown with room and draws the portrait, not a flat field.
  void expectViewShowsImage(const QString& step) {
    SCOPED_TRACE(step.toStdString());
    settle(150);
    Tavro::DataView::ImageWindow* view = window->mainView;
    ASSERT_TRUE(view->isVisible());
    ASSERT_GT(view->width(), 100);
    ASSERT_GT(view->height(), 100);
    EXPECT_TRUE(view->HasImage());
    // The view must keep most of the room the panel leaves it.
    EXPECT_GT(view->width(), window->width() / 3);
    const QPoint origin = view->mapTo(window.get(), QPoint(0, 0));
    const QRect area(origin + QPoint(view->width() / 4, view->height() / 4), view->size() / 2);
    // A loaded machine draws late: the picture may take a while to appear.
    double spread = 0.0;
    QElapsedTimer waited;
    waited.start();
    do {
      spread = greySpread(shoot(step), area);
      if (spread <= 12.0) settle(200);
    } while (spread <= 12.0 && waited.elapsed() < 60000);
    EXPECT_GT(spread, 12.0) << "the view shows no picture";
  }

  void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    settle(100);
  }

  void walk(const char* style);
  QString m_style;
};

// Opens the window in the style and walks it; every picture a widget asks
// for on the way must exist.
void ProductWalk::walk(const char* style) {
  m_style = QLatin1String(style);
  services.set("Style", m_style);
  // The classic styles are offered with the old styles only.
  services.set("Preferences/ShowOldStyle", !m_style.startsWith(QLatin1String("Modern")));
  Tavro::Test::LogCapture log;
  open();
  ASSERT_EQ(QApplication::style()->objectName(), m_style);
  expectViewShowsImage(QStringLiteral("01-open"));

  click(window->btnGallery);
  ASSERT_EQ(window->frameRight->currentWidget(), window->pageGallery);
  expectViewShowsImage(QStringLiteral("02-presets-list"));

  // The grid takes the whole width: the view and the tools make room.
  click(window->pageGallery->button("btnViewThumb"));
  ASSERT_TRUE(window->pageGallery->isGalleryMode());
  settle(150);
  shoot(QStringLiteral("03-presets-grid"));
  EXPECT_FALSE(window->mainView->isVisible());
  EXPECT_GT(window->pageGallery->width(), window->width() / 2);

  click(window->btnAdvanced);
  ASSERT_EQ(window->frameRight->currentWidget(), window->pageBasePanel);
  expectViewShowsImage(QStringLiteral("04-parameters-after-grid"));
  // The panel is back at its fixed width beside the view.
  EXPECT_LT(window->frameRight->width(), window->width() / 2);
  EXPECT_LT(window->mainNavigator->width(), window->width() / 2);

  click(window->btnGallery);
  click(window->pageGallery->button("btnViewIcons"));
  ASSERT_FALSE(window->pageGallery->isGalleryMode());
  expectViewShowsImage(QStringLiteral("05-presets-list-again"));

  click(window->btnAdvanced);
  expectViewShowsImage(QStringLiteral("06-parameters"));

  choose(Tavro::Document::Filters::kToolSpotRemover);
  idle();
  expectViewShowsImage(QStringLiteral("07-spot-remover"));

  // The options dialog is modal: the steps inside it run from its loop, as
  // soon as it is up.
  bool sawDialog = false;
  int tries = 0;
  QObject polls;  // ends the polling with this scope
  std::function<void()> inDialog = [&] {
    auto* dialog = qobject_cast<OptionsUI*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (++tries < 600) QTimer::singleShot(100, &polls, inDialog);
      return;
    }
    sawDialog = true;
    settle(300);
    expectViewShowsImage(QStringLiteral("08-options"));
    dialog->btnCancel->click();
  };
  QTimer::singleShot(100, &polls, inDialog);
  // The top bar is disabled while a job holds the document.
  ASSERT_TRUE(Tavro::Test::waitUntil([&] { return window->btnOption->isEnabled(); }));
  window->btnOption->click();
  EXPECT_TRUE(sawDialog);
  settle(150);
  expectViewShowsImage(QStringLiteral("09-after-options"));

  QPointer<PluginUI> closing(window.get());
  EXPECT_TRUE(window->close());
  settle(100);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(status, PluginUI::kNothingApplied);
  window.reset();
  settle(50);
  // Closing ends the run's event loop; without one running, that leaves
  // the application quitting and every later dialog would return at once.
  // A loop of its own takes the leftover quit.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();

  QStringList missing;
  for (const auto& line : log.lines()) {
    const QString text = QString::fromStdString(line.text);
    if (text.contains(QLatin1String("is failed")) || text.contains(QLatin1String("Cannot open file"))) missing << text;
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProductWalk, TheImageViewStaysThroughGalleryToolsAndOptionsInTheGreyStyle) {
  walk("ModernGray");
}

TEST_F(ProductWalk, TheImageViewStaysThroughGalleryToolsAndOptionsInTheLightStyle) {
  walk("ModernStyle");
}

TEST_F(ProductWalk, TheImageViewStaysThroughGalleryToolsAndOptionsInTheClassicStyle) {
  walk("TavroStyle");
}

TEST_F(ProductWalk, TheImageViewStaysThroughGalleryToolsAndOptionsInTheDarkClassicStyle) {
  walk("DarkStyle");
}

TEST_F(ProductWalk, TheImageViewStaysThroughGalleryToolsAndOptionsInTheMidClassicStyle) {
  walk("MidStyle");
}

}  // namespace
