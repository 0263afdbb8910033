// The capability record, the rejection decision and its texts, and the
// visual request, on tables and on the software renderer.
#include "GLTestWindow.h"

#include "gpu/CurrentContextStack.h"
#include "gpu/GPUCaps.h"
#include "gpu/OGL.h"
#include "gpu/RequiredCaps.h"
#include "gpu/TextureFormat.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>

#include <sys/wait.h>

namespace Tavro::GPU {
namespace {

// A record that passes: large textures, two units, format 7, every
// requested extension.
GPUCaps acceptedRecord() {
  GPUCaps c;
  c.status = 1;
  c.version = "2.1 Mesa";
  c.vendor = "V";
  c.renderer = "R";
  c.maxTextureSize = 4096;
  c.textureUnits = 4;
  c.formatSupported[7] = true;
  c.flags = kRequiredCapsMask;
  return c;
}

// Each row edits a copy of the accepted record, so the expected lines follow from that edit alone.
struct CapsCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*edit)(GPUCaps&);
  bool pass;
  const char* lines;  // the log text after the heading line
  // True in the rows where an extension is missing; a limit on size, units or format alone does
  // not ask for the log.
  bool supportLine;   // the user text ends with the request for the log file
};

// The limit for the texture size is 128 inclusive. Either of the two combine extensions is enough,
// and only when both are gone does a single line with the XXX_ prefix stand for them. Several
// shortcomings are listed together, the blend stages before the extensions.
const CapsCase kCapsCases[] = {
    {"all present", [](GPUCaps&) {}, true, "", false},
    {"texture size 128 passes", [](GPUCaps& c) { c.maxTextureSize = 128; }, true, "", false},
    {"texture size 127 fails", [](GPUCaps& c) { c.maxTextureSize = 127; }, false, " Too small texture size: 127x127\n",
     false},
    {"one unit", [](GPUCaps& c) { c.textureUnits = 1; }, false, " Not enough blend stages: 1\n", false},
    {"no 32BGRA", [](GPUCaps& c) { c.formatSupported[7] = false; }, false, " Not supported texture format: 32BGRA\n",
     false},
    {"Generic keeps only format 7",
     [](GPUCaps& c) {
       c.renderer = "Generic";
       c.formatSupported[0] = c.formatSupported[1] = c.formatSupported[2] = false;
     },
     true, "", false},
    {"only the EXT combine", [](GPUCaps& c) { c.flags &= ~kARB_texture_env_combine; }, true, "", false},
    {"only the ARB combine", [](GPUCaps& c) { c.flags &= ~kEXT_texture_env_combine; }, true, "", false},
    {"no combine", [](GPUCaps& c) { c.flags &= ~(kARB_texture_env_combine | kEXT_texture_env_combine); }, false,
     " XXX_texture_env_combine\n", true},
    {"no multitexture",
     [](GPUCaps& c) {
       // The extension and the number of units are judged separately, so this row gets two lines;
       // the row further down keeps its four units and gets no line about blend stages.
       c.flags &= ~kARB_multitexture;
       c.textureUnits = 1;
     },
     false, " Not enough blend stages: 1\n ARB_multitexture\n", true},
    {"no multitexture, no combine",
     [](GPUCaps& c) { c.flags &= ~(kARB_multitexture | kARB_texture_env_combine | kEXT_texture_env_combine); }, false,
     " ARB_multitexture\n XXX_texture_env_combine\n", true},
    {"missing optional extension of the request only", [](GPUCaps& c) { c.flags &= ~kNV_blend_square; }, true, "",
     false},
};

TEST(GPUCaps, RequiredCapsTable) {
  for (const CapsCase& k : kCapsCases) {
    SCOPED_TRACE(k.name);
    GPUCaps c = acceptedRecord();
    k.edit(c);
    const sCapsVerdict v = EvaluateRequiredCaps(c, true);
    EXPECT_EQ(v.pass, k.pass);
    // The texts describe a rejection, so they are compared only for rows that fail.
    if (k.pass) continue;
    // The three-argument form of arg() replaces all markers in one pass, so a percent sign in a
    // driver string cannot be taken for a marker.
    const QString heading = QStringLiteral("Videocard < %1 ( %2 : %3 ) > not supported required caps:\n")
                                .arg(c.vendor, c.renderer, c.version);
    EXPECT_EQ(v.logText, heading + QString::fromLatin1(k.lines));
    // The user text repeats the log text and may go on after it, hence startsWith.
    EXPECT_TRUE(v.userText.startsWith(heading + QString::fromLatin1(k.lines)));
    EXPECT_EQ(v.userText.contains("TAVRO.log"), k.supportLine);
  }
}

// The second argument says that initialisation failed. The verdict then gives the general text and
// does not list what the empty record lacks.
TEST(GPUCaps, FailedInitAsksForTheLogFile) {
  const sCapsVerdict v = EvaluateRequiredCaps(GPUCaps(), false);
  EXPECT_FALSE(v.pass);
  EXPECT_EQ(v.logText, "No graphic 3d accelerator has been found.\n");
  EXPECT_TRUE(v.userText.startsWith("No graphic 3d accelerator has been found.\n"));
  EXPECT_TRUE(v.userText.contains("TAVRO.log"));
}

// Nothing but status is filled in, so the answer can only come from there: -1 is a stored
// rejection and 1 a stored acceptance, and neither is evaluated or logged again.
TEST(GPUCaps, StoredVerdictIsAnsweredWithoutMessages) {
  GPUCaps c;
  c.status = -1;
  Tavro::Test::LogCapture log;
  EXPECT_FALSE(CheckScreenCaps(&c));
  c.status = 1;
  EXPECT_TRUE(CheckScreenCaps(&c));
  EXPECT_TRUE(log.lines().empty());
}

// The list is split at spaces and compared word by word. A plain substring search would find the
// name in "GL_ARB_multitextureX" and in "XGL_ARB_multitexture" and report an extension that is not
// there.
TEST(GPUCaps, ExtensionTokensMatchWholeWords) {
  struct Case {
    const char* name;
    const char* list;
    bool found;
  } cases[] = {
      {"GL_ARB_multitexture", "GL_A GL_ARB_multitexture GL_B", true},
      {"GL_ARB_multitexture", "GL_ARB_multitexture", true},
      {"GL_ARB_multitexture", "  GL_ARB_multitexture  ", true},
      {"GL_ARB_multitexture", "GL_ARB_multitextureX GL_B", false},
      {"GL_ARB_multitexture", "XGL_ARB_multitexture", false},
      {"GL_ARB_multitexture", "GL_ARB_multi", false},
      {"GL_ARB_multitexture", "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.list);
    Tavro::Test::LogCapture log;
    EXPECT_EQ(ReportMissingExtension(k.name, k.list, false), k.found);
    const QStringList lines = log.texts(QtCriticalMsg, "lib.dv");
    if (k.found)
      EXPECT_TRUE(lines.isEmpty());
    else
      EXPECT_EQ(lines, QStringList{"OGL extention 'GL_ARB_multitexture' not found\n"});
    // The third argument silences the message. The inner capture starts empty, so the message
    // expected above does not count here.
    Tavro::Test::LogCapture quiet;
    ReportMissingExtension(k.name, k.list, true);
    EXPECT_TRUE(quiet.lines().empty());
  }
}

TEST(GPUCaps, ScreenDepthChannelSizes) {
  struct Case {
    int depth;
    bool ok;
    int r, g, b, a;
  } cases[] = {{32, true, 8, 8, 8, 8}, {24, true, 8, 8, 8, 0}, {16, true, 5, 6, 5, 0}, {15, false, 0, 0, 0, 0}};
  for (const Case& k : cases) {
    sScreenDepth d;
    // A leftover value, to show that an unsupported depth such as 15 clears the fields and does
    // not leave them as they were.
    d.redBits = 7;
    EXPECT_EQ(ChannelSizesOfDepth(k.depth, d), k.ok);
    EXPECT_EQ(d.redBits, k.r);
    EXPECT_EQ(d.greenBits, k.g);
    EXPECT_EQ(d.blueBits, k.b);
    EXPECT_EQ(d.alphaBits, k.a);
  }
  // The record of the first screen against the X server's own account of
  // it, whatever size the display was started with.
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  const int n = DefaultScreen(x);
  const int width = DisplayWidth(x, n), height = DisplayHeight(x, n), depth = DefaultDepth(x, n);
  XCloseDisplay(x);
  const sScreenDepth s = CheckScreenDepth(0);
  EXPECT_EQ(s.width, width);
  EXPECT_EQ(s.height, height);
  EXPECT_EQ(s.colorBits, depth);
}

// A depth of -1 follows the colour depth: 24 bits of colour give 24, fewer give 16. An explicit
// depth above 16 is lowered to 16 when the colour has less than 24 bits, so 23 with 17 becomes 16,
// while 32 with 24-bit colour stays. Stencil -1 becomes 0 and more than 8 becomes 8. Only a
// lowered explicit value is logged; filling in a -1 is silent.
TEST(GPUCaps, AdjustDepthStencilTable) {
  struct Case {
    int colour, depth, stencil;
    int wantDepth, wantStencil;
    const char* warning;
  } cases[] = {
      {24, -1, -1, 24, 0, nullptr},
      {16, -1, -1, 16, 0, nullptr},
      {16, 24, 0, 16, 0, "Change Z-Buffer from 24 to 16 depth\n"},
      {23, 17, 0, 16, 0, "Change Z-Buffer from 17 to 16 depth\n"},
      {24, 32, 0, 32, 0, nullptr},
      {24, 24, 9, 24, 8, "Change S-Buffer from 9 to 8 depth\n"},
      {24, 24, 8, 24, 8, nullptr},
  };
  for (const Case& k : cases) {
    sGLPixelFormat f;
    f.colorBits = k.colour;
    f.depthBits = k.depth;
    f.stencilBits = k.stencil;
    Tavro::Test::LogCapture log;
    AdjustDepthStencil(f);
    EXPECT_EQ(f.depthBits, k.wantDepth);
    EXPECT_EQ(f.stencilBits, k.wantStencil);
    const QStringList w = log.texts(QtWarningMsg, "lib.dv");
    if (k.warning)
      EXPECT_EQ(w, QStringList{k.warning});
    else
      EXPECT_TRUE(w.isEmpty());
  }
}

// Most attributes are followed by a value, but GLX_RGBA and GLX_DOUBLEBUFFER count by being
// present, so a single-buffered request must leave the latter out. Depth and stencil are dropped
// when they are 0, while an alpha size of 0 stays in the list. None ends the list.
TEST(GPUCaps, ChooseVisualAttributeList) {
  sGLPixelFormat f;
  f.redBits = 8;
  f.greenBits = 8;
  f.blueBits = 8;
  f.alphaBits = 0;
  f.doubleBuffer = true;
  f.depthBits = 24;
  f.stencilBits = 8;
  EXPECT_EQ(VisualAttributes(f),
            (std::vector<int>{GLX_LEVEL, 0, GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                              GLX_ALPHA_SIZE, 0, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 8, None}));
  f.doubleBuffer = false;
  f.depthBits = 0;
  f.stencilBits = 0;
  EXPECT_EQ(VisualAttributes(f), (std::vector<int>{GLX_LEVEL, 0, GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                                                   GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 0, None}));
}

TEST(GPUCaps, TextureFormatTable) {
  const bool alpha[8] = {true, false, true, false, true, true, false, true};
  const int bytes[8] = {1, 1, 2, 2, 2, 2, 4, 4};
  for (uint32_t c = 0; c < 8; ++c) {
    EXPECT_EQ(TextureFormatHasAlpha(c), alpha[c]) << c;
    EXPECT_EQ(TextureFormatBytes(c), bytes[c]) << c;
    EXPECT_EQ(TextureFormatInfo(c).bytesPerPixel, bytes[c]);
  }
  // The first index past the table is answered with 0 bytes and no alpha.
  EXPECT_EQ(TextureFormatBytes(8), 0);
  EXPECT_FALSE(TextureFormatHasAlpha(8));
  EXPECT_EQ(TextureFormatInfo(7).internalFormat, uint32_t(GL_RGBA8));
  EXPECT_EQ(TextureFormatInfo(7).pixelFormat, uint32_t(GL_BGRA));
  EXPECT_EQ(TextureFormatInfo(2).internalFormat, uint32_t(GL_LUMINANCE8_ALPHA8));
}

// Checks real driver values, so it tests limits and relations instead of exact numbers, apart from
// the two formats.
TEST(GPUCaps, SoftwareRendererRecord) {
  Tavro::Test::GLTestWindow win;  // the first widget fills the record
  ASSERT_TRUE(win.showAndWait());
  GPUCaps* c = ScreenInfo(win.widget()->ScreenNumber());
  EXPECT_EQ(c->status, 1);
  // The same pointer, not just equal content: -1 stands for the primary screen and leads to its
  // one shared record.
  EXPECT_EQ(ScreenInfo(-1), c);
  EXPECT_TRUE(c->flags & kARB_multitexture);
  EXPECT_TRUE(c->flags & (kARB_texture_env_combine | kEXT_texture_env_combine));
  // Extensions outside the requested set must not leave bits in the record.
  EXPECT_EQ(c->flags & ~kRequiredCapsMask, 0u);
  EXPECT_TRUE(c->formatSupported[7]);
  EXPECT_FALSE(c->formatSupported[6]);
  EXPECT_GE(c->textureUnits, 2);
  EXPECT_GE(c->maxTextureSize, 128);
  EXPECT_FALSE(c->version.isEmpty());
  EXPECT_TRUE(c->lastError.isEmpty());
}

// A screen number out of range is logged and answered with the primary screen's record instead of
// null. The one expected line also shows that -1 itself is accepted without a message.
TEST(GPUCaps, InvalidScreenNumberFallsBackToThePrimary) {
  Tavro::Test::LogCapture log;
  EXPECT_EQ(ScreenInfo(7), ScreenInfo(-1));
  EXPECT_EQ(log.texts(QtCriticalMsg, "lib.dv"), QStringList{"Invalid screenNum: 7, switch to parimary screenNum\n"});
}

// Run as a child with multitexturing taken from the driver: the widget gets
// no context and shows the rejection text.
TEST(GPUCapsChild, DISABLED_RejectedCardShowsTheReason) {
  Tavro::Test::LogCapture log;
  Tavro::Test::GLTestWindow win(560, 220);
  ASSERT_TRUE(win.showAndWait());
  // Gives the widget time to handle its first events and to settle on the rejection before its
  // state is read.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_FALSE(win.widget()->HasGLContext());
  GPUCaps* c = win.widget()->Caps();
  EXPECT_EQ(c->status, -1);
  EXPECT_FALSE(c->flags & kARB_multitexture);
  EXPECT_TRUE(c->lastError.contains(" ARB_multitexture\n"));
  bool logged = false;
  for (const QString& t : log.texts(QtCriticalMsg, "lib.dv")) logged |= t.contains("not supported required caps");
  EXPECT_TRUE(logged);
  // On a loaded machine the server may show the window before its first
  // paint has reached it: grab again until the background is there.
  QImage shot;
  int blue = 0, white = 0;
  QElapsedTimer grabbing;
  grabbing.start();
  while (grabbing.elapsed() < 60000) {
    shot = QGuiApplication::primaryScreen()->grabWindow(win.widget()->winId()).toImage();
    // The counts belong to one grab, so they start again with each new picture.
    blue = white = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor p = shot.pixelColor(x, y);
        blue += p == QColor(0, 0, 255);
        white += p == QColor(255, 255, 255);
      }
    // More than half of the window in the background colour and over 50 white text pixels count as
    // painted. When the time runs out, the same two conditions fail as expectations below.
    if (blue > shot.width() * shot.height() / 2 && white > 50) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  Tavro::Test::saveScreenshot(shot, "gpu-rejected.png");
  EXPECT_GT(blue, shot.width() * shot.height() / 2);
  EXPECT_GT(white, 50);
  // The whole text fits: the bottom rows are background only.
  int whiteAtBottom = 0;
  // White pixels in the last ten rows would mean that the text runs down to the edge and may be
  // cut off.
  for (int y = shot.height() - 10; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) whiteAtBottom += shot.pixelColor(x, y) == QColor(255, 255, 255);
  EXPECT_EQ(whiteAtBottom, 0);
  // A second widget on the rejected screen is refused at once, silently.
  Tavro::Test::LogCapture again;
  // The verdict of -1 is already stored in the screen's record, so this widget is turned down from
  // there without a second message.
  GPUWidget second;
  EXPECT_FALSE(second.CheckRequiredCaps());
  EXPECT_TRUE(again.lines().empty());
}

// Runs in a process of its own, because the override must be in the environment before the driver
// starts and because this process may already hold an accepted record for the screen.
TEST(GPUCaps, CardWithoutMultitextureIsRejected) {
  Tavro::Test::ChildSpec spec;
  spec.test = "GPUCapsChild.DISABLED_RejectedCardShowsTheReason";
  // The leading minus takes the extension out of Mesa's list. The software renderer is forced so
  // that a driver which honours the variable is in use.
  spec.env = {{"MESA_EXTENSION_OVERRIDE", "-GL_ARB_multitexture"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}};
  spec.outPath = Tavro::Test::buildPath("gpu-rejected-child.out");
  spec.errPath = Tavro::Test::buildPath("gpu-rejected-child.err");
  const int status = Tavro::Test::runTestChild(spec);
  // A child ended by a signal has no exit code, so this is settled first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  QFile out(QString::fromStdString(spec.outPath));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  // An exit code of 0 alone is not enough: a run whose filter matches no test also ends with 0.
  EXPECT_TRUE(out.readAll().contains("[  PASSED  ] 1 test."));
}

}  // namespace
}  // namespace Tavro::GPU
