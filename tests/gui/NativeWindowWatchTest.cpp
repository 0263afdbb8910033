// The watch of a top-level window against its destruction by another X
// client: only the watched window's end, while it is shown, is reported.
#include "gui/NativeWindowWatch.h"
#include "tests/support/DisplayWait.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xproto.h>

#include <memory>

using Tavro::GUI::NativeWindowWatch;

namespace {

// How long an X server's event may take to reach the toolkit on a loaded
// machine before the case gives up on it.
constexpr int kEventDeadlineMs = 60000;

// Tells when the toolkit has dispatched the destroy notice of a window.
// Installed after the watch, it sees each event just before the watch does,
// in the same dispatch.
class DestroyNoticeSeen : public QAbstractNativeEventFilter {
public:
  explicit DestroyNoticeSeen(WId window) : m_window(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~DestroyNoticeSeen() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, long*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
        reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == m_window)
      seen = true;
    return false;
  }
  bool seen = false;

private:
  WId m_window;
};

void destroyFromOutside(WId window) {
  ASSERT_TRUE(Tavro::Test::destroyWindowFromOutside(window)) << "no display";
}

void showAndWait(QWidget& w) {
  w.resize(200, 120);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kEventDeadlineMs));
}

struct WatchCase {
  const char* name;
  bool destroyWatched;  // else another top-level window of the process
  bool hiddenFirst;
  bool reported;
};

class NativeWindowWatchCase : public ::testing::TestWithParam<WatchCase> {};

TEST_P(NativeWindowWatchCase, ReportsOnlyTheShownWatchedWindowsEnd) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the xcb platform";
  const WatchCase& c = GetParam();
  auto watched = std::make_unique<QWidget>();
  auto other = std::make_unique<QWidget>();
  auto* watch = new NativeWindowWatch(watched.get());
  ASSERT_TRUE(watch->isActive());
  int reports = 0;
  QObject::connect(watch, &NativeWindowWatch::destroyedFromOutside, [&] { ++reports; });
  showAndWait(*watched);
  showAndWait(*other);
  if (c.hiddenFirst) watched->hide();

  const WId victim = c.destroyWatched ? watched->winId() : other->winId();
  DestroyNoticeSeen notice(victim);
  destroyFromOutside(victim);
  QElapsedTimer deadline;
  deadline.start();
  while (!notice.seen && deadline.elapsed() < kEventDeadlineMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(notice.seen) << "the destroy notice never reached the toolkit";
  // The report is queued behind the notice's dispatch.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();

  EXPECT_EQ(reports, c.reported ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(NativeWindowWatch, NativeWindowWatchCase,
                         ::testing::Values(WatchCase{"WatchedShown", true, false, true},
                                           WatchCase{"AnotherWindow", false, false, false},
                                           WatchCase{"WatchedHidden", true, true, false}),
                         [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

}  // namespace
