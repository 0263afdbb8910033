// The window of the image's read, as the launcher shows it in a batch run
// on a display: it names the step, its bar follows the rows, and the user's
// Escape (closing it) tells the reading to stop; the PNG reader under it
// stops at that word. Without widgets nothing shows and nothing stops. The
// window is written as build/screenshots/read-progress/window.png.

#include "master/ImageFile.h"
#include "master/ReadProgress.h"
#include "tests/master/PngBytes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include "gui/TavroProgressWindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

using namespace Tavro::Master;
using namespace Tavro::Test;

namespace ReadProgressCases {
namespace {

// The launcher's application object with widgets, made for the case when
// the program has none, and gone with it.
class WidgetsForTheCase {
public:
  WidgetsForTheCase() {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) m_platform.emplace("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QApplication>(m_argc, m_argv);
  }

private:
  int m_argc = 1;
  char m_name[16] = "test_master";
  char* m_argv[2] = {m_name, nullptr};
  std::optional<ScopedEnv> m_platform;
  std::unique_ptr<QApplication> m_app;
};

TavroProgressWindow* shownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TavroProgressWindow*>(w); window && window->isVisible()) return window;
  return nullptr;
}

TEST(ReadProgress, TheWindowFollowsTheRowsAndEscapeStopsTheReading) {
  WidgetsForTheCase widgets;
  ReadProgress progress(std::chrono::milliseconds(0));
  EXPECT_FALSE(progress.shown()) << "nothing before the reading's first word";
  EXPECT_TRUE(progress.advance(0, 200));
  ASSERT_TRUE(progress.shown());
  TavroProgressWindow* window = shownWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->form().statusText->text(), QStringLiteral("Reading the file"));
  EXPECT_TRUE(progress.advance(80, 200));
  EXPECT_EQ(window->form().progressBar->value() - window->form().progressBar->minimum(),
            (window->form().progressBar->maximum() - window->form().progressBar->minimum()) * 2 / 5);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 60000));
  const QString dir = screenshotDir(QStringLiteral("read-progress"));
  ASSERT_TRUE(QDir().mkpath(dir));
  EXPECT_TRUE(savePicture(window->grab(), dir + QStringLiteral("/window.png")));
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(progress.advance(120, 200)) << "the reading is told to stop";
  EXPECT_FALSE(progress.advance(160, 200)) << "and stays told";
}

TEST(ReadProgress, AShortReadingShowsNothingAndNothingWithoutWidgets) {
  {
    WidgetsForTheCase widgets;
    // A reading shorter than the time before the window shows: none shows.
    ReadProgress progress(std::chrono::hours(1));
    for (uint64_t done = 0; done <= 10; ++done) EXPECT_TRUE(progress.advance(done, 10));
    EXPECT_FALSE(progress.shown());
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "the program has widgets of its own";
  ReadProgress progress(std::chrono::milliseconds(0));
  EXPECT_TRUE(progress.advance(0, 10));
  EXPECT_FALSE(progress.shown());
}

// The reader told by the window: the user's Escape comes as the reading's
// first word shows the window (a zero timer fires in its first round of
// events), and the reading stops there.
TEST(ReadProgress, EscapeInTheWindowStopsThePngReader) {
  WidgetsForTheCase widgets;
  TempDir dir;
  // 64 x 2048 grey rows of zeros, each after its filter byte.
  const std::string raw(size_t(2048) * 65, '\0');
  const std::string path = dir.file("grey.png");
  std::ofstream(path, std::ios::binary) << PngBytes::pngFromFilteredRows(64, 2048, 0, 8, raw, {}, {});
  ReadProgress progress(std::chrono::milliseconds(0));
  bool escaped = false;
  QTimer::singleShot(0, [&] {
    if (TavroProgressWindow* window = shownWindow()) {
      QTest::keyClick(window, Qt::Key_Escape);
      escaped = true;
    }
  });
  uint64_t lastTold = 0;
  try {
    readImageFile(path, kMaxImagePixels, {}, [&](uint64_t done, uint64_t all) {
      lastTold = done;
      return progress.advance(done, all);
    });
    ADD_FAILURE() << "read whole";
  } catch (const ImageReadStopped& e) {
    EXPECT_EQ(e.what(), path + ": the reading was cancelled");
  }
  EXPECT_TRUE(escaped);
  EXPECT_EQ(lastTold, 0u) << "stopped at the word that showed the window";
}

}  // namespace
}  // namespace ReadProgressCases
