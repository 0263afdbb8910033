#pragma once
// Recording tools and filters and a shown image window for the view tests.

#include "tests/support/DisplayLockFile.h"
#include "gpu/GPUWidget.h"
#include "storage/CMMInterface.h"
#include "storage/DataPyramid.h"
#include "gui/TavroStyledPushBTab.h"
#include "view/AbstractFilter.h"
#include "view/AbstractTool.h"
#include "view/ImageWindow.h"
#include "view/ImageWindowLayout.h"
#include "view/MultiViewport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tavro::DataView::Test {

struct Call {
  std::string name;
  QPoint pos;
  int buttons = 0;
  int modifiers = 0;
  int button = 0;
  int value = 0;
  std::optional<TabletInfo> tablet = std::nullopt;
};

class RecordingTool : public AbstractTool {
public:
  explicit RecordingTool(uint32_t mask = 1, bool accept = false) : mask(mask), accept(accept) {}
  uint32_t ViewportMask() override { return mask; }
  bool IsInterruptible() override { return interruptible; }
  void UpdateCursor(int state) override { cursorCodes.push_back(state); }
  void OnDefferedUpdate() override { ++deferred; }
  void OnEnter(const QPoint& pos) override {
    calls.push_back({"enter", pos});
    AbstractTool::OnEnter(pos);
  }
  void OnLeave(const QPoint& pos) override {
    calls.push_back({"leave", pos});
    AbstractTool::OnLeave(pos);
  }
  void OnMousePress(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                    Qt::MouseButton button, bool* accepted, qint64, const TabletInfo* tablet) override {
    Record("press", pos, buttons, modifiers, button, tablet);
    *accepted = accept;
  }
  void OnMouseRelease(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool* accepted, qint64, const TabletInfo* tablet) override {
    Record("release", pos, buttons, modifiers, button, tablet);
    *accepted = accept;
  }
  void OnMouseDblClick(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                       Qt::MouseButton button, bool* accepted, qint64, const TabletInfo* tablet) override {
    Record("dblclick", pos, buttons, modifiers, button, tablet);
    *accepted = accept;
  }
  void OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool* accepted, qint64,
                   const TabletInfo* tablet) override {
    Record("move", pos, buttons, modifiers, Qt::NoButton, tablet);
    *accepted = accept;
  }
  void OnWheel(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta, Qt::Orientation,
               bool* accepted, qint64) override {
    Call c{"wheel", pos, int(buttons), int(modifiers), 0, delta, std::nullopt};
    calls.push_back(c);
    *accepted = acceptWheel;
  }
  void OnKeyPress(int key, Qt::KeyboardModifiers modifiers, bool, bool* accepted, qint64) override {
    calls.push_back({"keypress", {}, 0, int(modifiers), 0, key, std::nullopt});
    *accepted = accept;
  }
  void OnKeyRelease(int key, Qt::KeyboardModifiers modifiers, bool, bool* accepted, qint64) override {
    calls.push_back({"keyrelease", {}, 0, int(modifiers), 0, key, std::nullopt});
    *accepted = accept;
  }

  std::vector<Call> Named(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.name == name) out.push_back(c);
    return out;
  }

  uint32_t mask;
  bool accept;
  bool acceptWheel = false;
  bool interruptible = false;
  int deferred = 0;
  std::vector<int> cursorCodes;
  std::vector<Call> calls;

private:
  void Record(const char* name, const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
              Qt::MouseButton button, const TabletInfo* tablet) {
    Call c{name, pos, int(buttons), int(modifiers), int(button), 0, std::nullopt};
    if (tablet) c.tablet = *tablet;
    calls.push_back(c);
  }
};

class RecordingFilter : public AbstractFilter {
public:
  void UpdateCursor(int state) override { cursorCodes.push_back(state); }
  void OnDefferedUpdate() override { ++deferred; }
  void OnKeyPress(int key, Qt::KeyboardModifiers, bool, bool*, qint64) override { keys.push_back(key); }
  int deferred = 0;
  std::vector<int> cursorCodes;
  std::vector<int> keys;
};

// A grey ramp whose every pixel differs from its neighbours, so that a shifted
// or rescaled picture cannot match by accident.
inline QImage Ramp(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 7 + y * 3) & 255, (x * 3 + y * 11) & 255, (x + y) & 255));
  return img;
}

// The picture's red, green and blue as a pyramid in the given profile (none:
// drawn as it is).
std::unique_ptr<DataStorage::DataPyramid> PyramidOf(const QImage& picture, const CMM::ProfilePtr& profile = {});

// Pyramids shown as the viewports' base images; they outlive the windows
// that show them.
struct Sources {
  // Replaces the viewport's base image; a null picture leaves it without one.
  void Show(FastViewport* v, const QImage& picture, const CMM::ProfilePtr& profile = {});
  std::vector<std::unique_ptr<DataStorage::DataPyramid>> owned;
  std::map<FastViewport*, DataStorage::DataPyramid*> shown;
};

// A pointer move delivered at once (a real pointer move arrives later).
inline void SendMove(QWidget* w, const QPoint& pos, Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Puts the real pointer outside every window.
inline void PointerAway() {
  QCursor::setPos(QGuiApplication::primaryScreen()->geometry().right() - 2, 2);
  QApplication::processEvents();
}

// The test processes share one X display and its pointer: a window that reads
// the pointer or the screen holds this lock while it is shown, and sits in the
// bottom-right corner, away from the other suites' windows at the origin.
class ScreenLock {
public:
  ScreenLock() {
    if (s_count++ == 0) {
      // One lock per display: runs on other displays do not wait for it.
      std::string name = "/tmp/brisel-view-screen";
      if (const char* display = std::getenv("DISPLAY"))
        for (const char* c = display; *c; ++c) name += (*c == '/' || *c == ':' ? '_' : *c);
      s_fd = Tavro::Test::openDisplayLockFile(name + ".lock");
      if (s_fd >= 0) ::flock(s_fd, LOCK_EX);
    }
  }
  ~ScreenLock() {
    if (--s_count == 0 && s_fd >= 0) {
      ::flock(s_fd, LOCK_UN);
      ::close(s_fd);
      s_fd = -1;
    }
  }

private:
  static inline int s_count = 0;
  static inline int s_fd = -1;
};

// A shown image window at a fixed place on the screen.
struct ShownWindow {
  explicit ShownWindow(int w = 800, int h = 600) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.move(screen.right() - w - 8, screen.bottom() - h - 8);
    window.resize(w, h);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
  }
  GPU::GPUWidget* gpu() { return window.GPUWidget(); }
  MultiViewport* views() { return window.Viewports(); }
  ImageWindowLayout* layout() { return window.Layout(); }
  // A global position inside a viewport, from viewport coordinates.
  QPoint Global(FastViewport* v, QPoint local) {
    return gpu()->mapToGlobal(local + QPoint(v->ViewportRect().left, v->ViewportRect().top));
  }
  QPoint WidgetPos(FastViewport* v, QPoint local) {
    return local + QPoint(v->ViewportRect().left, v->ViewportRect().top);
  }
  void Show(FastViewport* v, const QImage& picture, const CMM::ProfilePtr& profile = {}) {
    sources.Show(v, picture, profile);
  }
  // The window split in the mode (direction 0), each half showing its own
  // picture, the master's first.
  void ShowSplit(int mode, const QImage& master, const QImage& slave) {
    Show(window.MasterViewport(), master);
    window.SetSplitMode(mode, 0);
    Show(window.SlaveViewport(), slave);
  }
  ScreenLock lock;
  Sources sources;
  ImageWindow window;
};

}  // namespace Tavro::DataView::Test
