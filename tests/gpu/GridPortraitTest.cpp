// The portrait sample shown as a texture grid through a monitor profile that
// differs from the image's, on a private X server whose root window carries
// the monitor profile.
#include "GLTestWindow.h"
#include "PrivateDisplayChild.h"

#include "cmm/CMMProcessing.h"
#include "cmm/ColorFormat.h"
#include "cmm/ManagerCMM.h"
#include "cmm/X11Access.h"
#include "gpu/CacheEntry.h"
#include "gpu/DrawPrograms.h"
#include "gpu/TextureGrid.h"
#include "storage/DataPyramid.h"
#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Tavro::GPU {
namespace {

using DataStorage::PixelFormat;
using Tavro::DataStorage::kTypeU8;
using Rect = cTextureGrid::Rect;
constexpr const char* kMonitorProfile = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
constexpr int kSide = 512;

PixelFormat rgb8() {
  // The list of channel ids ends at -1; 2, 3 and 4 take the red, green and blue bytes of QImage's
  // RGB888 rows.
  const int ids[] = {2, 3, 4, -1};
  return PixelFormat(ids, kTypeU8);
}

// gtest skips DISABLED_ tests unless told otherwise. This one replaces a property on the root
// window, which all clients of the display share, so it is meant for the private server used by
// the test at the end.
TEST(TextureGridChild, DISABLED_PortraitThroughTheMonitorProfile) {
  QFile icc(kMonitorProfile);
  ASSERT_TRUE(icc.open(QIODevice::ReadOnly));
  const QByteArray bytes = icc.readAll();
  QScreen* screen = QGuiApplication::primaryScreen();
  Display* dpy = DataStorage::x11ScreenDisplay(screen);
  ASSERT_TRUE(dpy);
  const Atom atom = XInternAtom(dpy, "_ICC_PROFILE", False);
  XChangeProperty(dpy, Window(DataStorage::x11RootWindow(screen)), atom, XA_CARDINAL, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
  // The server has handled the property change when XSync() returns, so the profile lookup after
  // NotifyDisplayChanged() can find the new profile.
  XSync(dpy, False);
  CMM::cManagerCMM_Profile::instance()->NotifyDisplayChanged();

  QImage portrait(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")));
  ASSERT_FALSE(portrait.isNull());
  portrait = portrait.convertToFormat(QImage::Format_RGB888).scaled(kSide, kSide);
  const CMM::ProfilePtr srgb =
      DataStorage::ProfileLookup::instance().profile(DataStorage::ProfileLookup::builtinProfileName(2));
  DataStorage::PixelPlane plane(rgb8(), kSide, kSide, srgb);
  // The row stride comes from the image because QImage pads rows to four bytes; here 512 * 3 =
  // 1536 needs no padding.
  DataStorage::tSetData(plane, Rect(0, 0, kSide, kSide), portrait.constBits(), uint32_t(portrait.bytesPerLine()),
                        rgb8());
  DataStorage::DataPyramid source(plane);

  Tavro::Test::GLTestWindow win(kSide, kSide);
  ASSERT_TRUE(win.showAndWait());
  const CMM::ProfilePtr monitor =
      CMM::cManagerCMM_Profile::instance()->profile(CMM::cManagerCMM_Profile::screenProfileName(win.widget()));
  ASSERT_TRUE(monitor);
  // With equal profiles the conversion would change nothing and the comparison below would prove
  // nothing.
  ASSERT_NE(monitor, srgb);

  cTextureGrid grid;
  sTexture checker;
  ASSERT_TRUE(win.widget()->MakeCurrent());
  // 0x1C has bits 2, 3 and 4 set, the same channels as rgb8().
  ASSERT_TRUE(grid.CacheEntry(&source, 0x1C, monitor));
  EXPECT_FALSE(grid.IsDirect());
  EXPECT_EQ(grid.entry->mode, 1u);
  MakeCheckerTexture(checker, 8, QColor(255, 255, 255), QColor(204, 204, 204));
  win.widget()->DoneCurrent();

  // A receiver draws the grid's nodes with program 0 before viewports exist.
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double unit[2] = {1, 1};
  win.setPainter([&] {
    // The rectangle counts cells of 128 pixels: 512 / 128 = 4, so 4 by 4 cells cover the image.
    grid.Prepare(Rect(0, 0, kSide / 128, kSide / 128), 0, unit, identity, 0, 0, true);
    GPUWidget* w = win.widget();
    const float origin[2] = {0, 0};
    if (!SetupImageDraw0(w, &checker)) return;
    for (auto& n : grid.nodes) DrawImageTile0(w, n.corners, origin, n.size, n.texture.get());
    FinishImageDraw0(w);
  });
  const QImage shown = win.paintAndRead();
  Tavro::Test::saveScreenshot(shown, "gpu-grid-portrait.png");

  // The colour engine's own transform of the same pixels.
  CMM::cXForm::ptr_t xf = CMM::cManagerCMM_XForm::instance()->xform(srgb, CMM::Word::canonical(CMM::Word::kCsRgb, 0, 1),
                                                                    monitor, CMM::Word::kDisplayBGR, nullptr,
                                                                    uint32_t(-1), uint32_t(-1), uint32_t(-1));
  ASSERT_TRUE(xf);
  auto conv = DataStorage::createDisplayProcessing(xf);
  ASSERT_TRUE(conv);
  std::vector<uint8_t> in(size_t(kSide) * kSide * 3), out(in.size());
  // Read without row padding, so pixel (x, y) starts at (y * 512 + x) * 3, for example 3075 for
  // (1, 2).
  source.level(0).getData(Rect(0, 0, kSide, kSide), in.data(), kSide * 3, rgb8());
  conv->Process(in.data(), out.data(), kSide * kSide);
  int off = 0, changed = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const QColor c = shown.pixelColor(x, y);
      const uint8_t* e = &out[(size_t(y) * kSide + x) * 3];
      const uint8_t* s = &in[(size_t(y) * kSide + x) * 3];
      // The transform writes blue first, so e[0] is blue and e[2] red, while the input holds red
      // first, hence the crossed indices below. One step per channel is allowed for rounding; a
      // pixel beyond that counts once, however many channels differ.
      if (std::abs(c.blue() - e[0]) > 1 || std::abs(c.green() - e[1]) > 1 || std::abs(c.red() - e[2]) > 1) ++off;
      if (e[0] != s[2] || e[2] != s[0]) ++changed;
    }
  EXPECT_EQ(off, 0);
  // The monitor profile really differs: most pixels change.
  EXPECT_GT(changed, kSide * kSide / 2);
  // GL textures can be deleted only with their context current, and the context goes with win, so
  // they are released here first.
  ASSERT_TRUE(win.widget()->MakeCurrent());
  DestroyTexture(checker);
  grid.ReleaseTextures();
  win.widget()->Context()->monotoneCache.ReleaseAll();
  win.widget()->DoneCurrent();
}

TEST(TextureGrid, PortraitThroughTheMonitorProfileOnAPrivateServer) {
  // Must spell the suite and test name above exactly, DISABLED_ included, for the child to find
  // it.
  Tavro::Test::expectChildPassesOnPrivateDisplay("TextureGridChild.DISABLED_PortraitThroughTheMonitorProfile");
}

}  // namespace
}  // namespace Tavro::GPU
