// The product window destroyed by another X client while it is shown: the
// run ends as a close without Apply, with nothing sent back, whether or not
// the close question is up at the time.
#include "tests/retouch/ProductWindowFixture.h"
#include "tests/support/DisplayWait.h"

#include "gui/QuitDialog.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

namespace Tavro::Test {
namespace {

// Only guards against a hang: the loop ends on the window's end or not at all.
constexpr int kLoopDeadlineMs = 60000;
constexpr int kHangCode = 77;

void destroyFromOutside(WId window) {
  ASSERT_TRUE(destroyWindowFromOutside(window)) << "no display";
}

struct DestroyedCase {
  const char* name;
  // Destroyed while the close question (the real dialog) waits for its
  // answer, else while the window waits for its user.
  bool whileAsking;
};

class DestroyedWindow : public ProductWindow, public ::testing::WithParamInterface<DestroyedCase> {};

TEST_P(DestroyedWindow, EndsTheEventLoopAsACloseWithoutApply) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the xcb platform";
  const DestroyedCase& c = GetParam();
  PluginUI& w = open();
  ASSERT_TRUE(w.hasDocument());
  // A result not applied yet: a close through the window manager asks.
  w.runFilter();
  idle();
  int questions = 0;
  state->closeQuestion = [&](QWidget* parent) {
    ++questions;
    QTimer::singleShot(0, qApp, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(box, kLoopDeadlineMs));
      destroyFromOutside(w.winId());
    });
    return GUI::quitDialog(parent, QString()) == QMessageBox::Discard;
  };

  if (c.whileAsking)
    QTimer::singleShot(0, &w, [&w] { w.close(); });
  else
    destroyFromOutside(w.winId());
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(kHangCode); });
  deadline.start(kLoopDeadlineMs);
  const int code = QApplication::exec();
  deadline.stop();

  EXPECT_EQ(code, 0) << "the event loop went on without its window";
  EXPECT_EQ(questions, c.whileAsking ? 1 : 0);
  EXPECT_EQ(state->saves, 0);
  EXPECT_EQ(status, PluginUI::kNothingApplied);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.loadFailed());
}

INSTANTIATE_TEST_SUITE_P(ProductWindow, DestroyedWindow,
                         ::testing::Values(DestroyedCase{"WaitingForTheUser", false},
                                           DestroyedCase{"WhileTheCloseQuestionIsUp", true}),
                         [](const ::testing::TestParamInfo<DestroyedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Tavro::Test
