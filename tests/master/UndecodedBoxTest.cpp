// A picture that could not be decoded whole (a progressive JPEG cut after
// its first scan, as a stopped download leaves it) is said in a box of the
// launcher's before the product window opens on it: the test finds that box
// on the display as another client would, shoots it and closes it.

#include "tests/master/LaunchRuns.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Tavro::Test;
using ::testing::HasSubstr;

namespace undecoded_box {

constexpr char kBoxTitle[] = "TAVRO Brisel v.1.0";

// A progressive JPEG of a gradient, cut where its second scan begins.
std::string progressiveCutAfterTheFirstScan() {
  QImage picture(320, 240, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 255 / 319, y * 255 / 239, 128));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  writer.setQuality(90);
  EXPECT_TRUE(writer.write(picture));
  const std::string file = buffer.data().toStdString();
  const std::string sos("\xFF\xDA", 2);
  const size_t first = file.find(sos);
  const size_t second = first == std::string::npos ? first : file.find(sos, first + 2);
  EXPECT_NE(second, std::string::npos) << "the coder wrote one scan";
  return file.substr(0, second);
}

// The process that made the window, as the toolkit notes it; 0 when none
// is noted.
long windowProcess(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      data) {
    if (format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
    XFree(data);
  }
  return pid;
}

// The shown window of that exact name that the process made (a top-level
// one, or a window-manager frame's child), or 0.
Window windowNamed(Display* display, Window under, const std::string& name, long pid, int depth) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* title = nullptr;
    if (XFetchName(display, children[i], &title) && title) {
      XWindowAttributes a;
      if (name == title && windowProcess(display, children[i]) == pid &&
          XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
        found = children[i];
      XFree(title);
    }
    if (!found && depth > 0) found = windowNamed(display, children[i], name, pid, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

// The window as it shows, for a person to look at.
QImage shot(Display* display, Window window) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a)) return {};
  XImage* image = XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!image) return {};
  QImage out(a.width, a.height, QImage::Format_RGB32);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) out.setPixel(x, y, QRgb(XGetPixel(image, x, y)) | 0xFF000000u);
  XDestroyImage(image);
  return out;
}

// Asks the window to close, as its title bar's close button does.
void closeWindow(Display* display, Window window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &e);
  XFlush(display);
}

// Windows of the run come and go while the tree is walked: a window gone
// meanwhile is no error of the test's.
int ignoreXError(Display*, XErrorEvent*) {
  return 0;
}

class UndecodedBox : public OnDisplay<> {
protected:
  TempDir dir;
};

}  // namespace undecoded_box

using namespace undecoded_box;

TEST_F(UndecodedBox, ACutPictureIsSaidInABoxBeforeTheWindowOpens) {
  const std::string image = dir.file("cut.jpg");
  std::ofstream(image, std::ios::binary) << progressiveCutAfterTheFirstScan();
  const pid_t launcher =
      spawnLauncher(dir, {"--engine", buildPath("brisel-scripted-engine"), image, "-o", dir.file("out.png")},
                    {"BRISEL_SCRIPT=close"});
  ASSERT_GT(launcher, 0);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const auto before = XSetErrorHandler(ignoreXError);
  Window box = 0;
  const bool shown = eventually(
      [&] {
        box = windowNamed(display, DefaultRootWindow(display), kBoxTitle, long(launcher), 2);
        return box != 0 || processEnded(launcher);
      },
      60);
  ASSERT_TRUE(shown) << "neither a box nor the end of the run";
  EXPECT_NE(box, Window(0)) << "the run went on with no box; " << launchFileText(dir.file("stderr"));
  if (box) {
    // Mapped and drawn once the toolkit has painted: shot when it has.
    QImage picture;
    eventually(
        [&] {
          picture = shot(display, box);
          return !picture.isNull() && picture.pixel(picture.width() / 2, picture.height() / 2) != 0xFF000000u;
        },
        30);
    std::filesystem::create_directories(buildPath("screenshots"));
    picture.save(QString::fromStdString(buildPath("screenshots/undecoded-box.png")));
    closeWindow(display, box);
  }
  XCloseDisplay(display);
  XSetErrorHandler(before);
  int raw = 0;
  ASSERT_TRUE(eventually([&] { return waitpid(launcher, &raw, WNOHANG) == launcher; }, 120)) << "the run hung";
  // The window opened after the box and was closed by its script.
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << launchFileText(dir.file("stderr"));
  EXPECT_THAT(launchFileText(dir.file("stderr")), HasSubstr("brisel: warning: " + image));
  EXPECT_THAT(launchFileText(dir.file("stdout")), HasSubstr("brisel: result 1"));
}
