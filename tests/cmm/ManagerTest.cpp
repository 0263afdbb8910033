// The profile registry, the transform cache and their clean-ups, the
// rebuild after a named profile is replaced, convertPixels, and the monitor
// profile read from the root window of a virtual X display.

#include "cmm/BuiltinProfiles.h"
#include "cmm/CMMProcessing.h"
#include "cmm/ManagerCMM.h"
#include "cmm/X11Access.h"
#include "storage/CMMInterface.h"
#include "storage/ChannelTraits.h"
#include "tests/cmm/MessageCapture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using Tavro::DataStorage::kTypeU8;
using namespace Tavro;
using namespace Tavro::CMM;
using Tavro::DataStorage::PixelFormat;

namespace {

const char* const kSrgbFile = "/usr/share/color/icc/colord/sRGB.icc";
const char* const kGreyFile = "/usr/share/color/icc/ghostscript/sgray.icc";

QString copyOf(const Tavro::Test::TempDir& dir, const char* from, int i) {
  const QString to = QString::fromStdString(dir.file("p" + std::to_string(i) + ".icc"));
  QFile::copy(QString::fromLatin1(from), to);
  return to;
}

}  // namespace

TEST(ProfileManager, BuiltinsAndNames) {
  cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
  ASSERT_NE(m, nullptr);
  for (const char* n : {"*sRGB", "*XYZ", "*CMYK", "*Lab", "*LabD65", "*Gray22"})
    EXPECT_TRUE(m->profile(QString::fromLatin1(n))) << n;
  const std::pair<int, const char*> names[] = {{0, ""},     {1, "*Gray22"}, {2, "*sRGB"}, {3, "*CMYK"},
                                               {4, "*Lab"}, {5, "*sRGB"},   {6, ""}};
  for (auto [code, name] : names) EXPECT_EQ(cManagerCMM_Profile::builtinProfileName(code), QString::fromLatin1(name));
  EXPECT_FALSE(m->profile(QString()));
  Tavro::Test::MessageCapture cap;
  EXPECT_FALSE(m->profile(QStringLiteral("*Foo")));
  EXPECT_TRUE(cap.contains("Constant profile*Foonot found\n")) << cap.joined();
  // A screen without a profile of its own falls back to the first screen's.
  // The registry is the process's and keeps its names: the first screen's
  // profile is put back as it was (none, or what a case before set).
  const cProfile::ptr_t before = m->profile(QStringLiteral("*SCREEN0"));
  EXPECT_EQ(m->profile(QStringLiteral("*SCREEN2")), before);
  cProfile::ptr_t s = createSRGBProfile();
  m->setProfile("*SCREEN0", s);
  EXPECT_EQ(m->profile(QStringLiteral("*SCREEN2")), s);
  m->setProfile("*SCREEN0", before);
}

TEST(ProfileManager, SetProfileSignalsOnlyForANewObject) {
  cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
  int signals_ = 0;
  auto c =
      QObject::connect(m, &cManagerCMM_Profile::ProfileChanged, [&](cProfile::ptr_t, cProfile::ptr_t) { ++signals_; });
  // The registry keeps its names for the process: each run takes a name of
  // its own, so a repeated run sees a new name too.
  static int run = 0;
  const std::string name = "*Test" + std::to_string(++run);
  cProfile::ptr_t a = createSRGBProfile(), b = createSRGBProfile();
  m->setProfile(name.c_str(), a);
  m->setProfile(name.c_str(), a);
  EXPECT_EQ(signals_, 0);
  m->setProfile(name.c_str(), b);
  EXPECT_EQ(signals_, 1);
  QObject::disconnect(c);
}

TEST(ProfileManager, FileProfilesAreSharedAndCleanedUp) {
  cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
  Tavro::Test::TempDir dir;
  const QString path = copyOf(dir, kSrgbFile, 0);
  cProfile::ptr_t a = m->profile(path);
  ASSERT_TRUE(a);
  EXPECT_EQ(m->profile(path), a);  // loaded once
  m->Cleanup();
  EXPECT_TRUE(m->isRegistered(path));  // still held
  a.reset();
  m->Cleanup();
  EXPECT_FALSE(m->isRegistered(path));
  EXPECT_TRUE(m->isRegistered(QStringLiteral("*sRGB")));  // pinned
  EXPECT_FALSE(m->profile(QString::fromStdString(dir.file("missing.icc"))));
}

TEST(ProfileManager, RegistryIsCleanedAt101Entries) {
  cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
  m->Cleanup();
  Tavro::Test::TempDir dir;
  const int base = m->entryCount();
  std::vector<cProfile::ptr_t> held;
  int i = 0;
  for (; m->entryCount() < cManagerCMM_Profile::kCleanupThreshold; ++i) {
    cProfile::ptr_t p = m->profile(copyOf(dir, kSrgbFile, i));
    ASSERT_TRUE(p);
    if (i < 3) held.push_back(p);  // three survive the clean-up
  }
  EXPECT_EQ(m->entryCount(), 101);
  ASSERT_TRUE(m->profile(copyOf(dir, kSrgbFile, i)));
  EXPECT_EQ(m->entryCount(), base + 3 + 1);
}

TEST(XFormManager, CacheKeysAndCleanup) {
  cManagerCMM_XForm* x = cManagerCMM_XForm::instance();
  ASSERT_NE(x, nullptr);
  x->Cleanup();
  cProfile::ptr_t a = createSRGBProfile(), b = createSRGBProfile();
  const int base = x->entryCount();
  cXForm::ptr_t t1 = x->xform(a, 393241, b, 393241, {}, uint32_t(-1), uint32_t(-1), 0x40);
  cXForm::ptr_t t2 = x->xform(a, 393241, b, 393241, {}, 0, uint32_t(-1), 0x40);
  cXForm::ptr_t t3 = x->xform(a, 393241, b, 393241, {}, 0, 2, 0x40);  // no proofing: intent ignored
  EXPECT_NE(t1, t2);
  EXPECT_EQ(t2, t3);
  EXPECT_EQ(x->entryCount(), base + 2);
  // Invalid transforms are not cached.
  EXPECT_FALSE(x->xform(a, 524321, b, 393241, {}, 0, 3, 0x40));
  EXPECT_EQ(x->entryCount(), base + 2);
  // Fill to 51 with unheld transforms; the next one cleans up first.
  std::vector<cProfile::ptr_t> keep;
  while (x->entryCount() < cManagerCMM_XForm::kCleanupThreshold) {
    keep.push_back(createSRGBProfile());
    x->xform(keep.back(), 393241, b, 393241, {}, 0, 3, 0x40);
  }
  cXForm::ptr_t t4 = x->xform(a, 393242, b, 393242, {}, 0, 3, 0x40);
  EXPECT_EQ(x->entryCount(), base + 3);  // t1, t2 held, plus t4
  EXPECT_EQ(x->xform(a, 393241, b, 393241, {}, 0, 3, 0x40), t2);
}

TEST(XFormManager, ProfileChangedRebuildsOrDrops) {
  cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
  cManagerCMM_XForm* x = cManagerCMM_XForm::instance();
  cProfile::ptr_t screen = createSRGBProfile(), src = createSRGBProfile();
  m->setProfile("*Monitor", screen);
  cXForm::ptr_t t = x->xform(src, 393241, screen, 393241, {}, 0, 3, 0x40);
  ASSERT_TRUE(t);
  std::vector<std::pair<cXForm::ptr_t, cXForm::ptr_t>> seen;
  auto c = QObject::connect(x, &cManagerCMM_XForm::XFormChanged,
                            [&](cXForm::ptr_t n, cXForm::ptr_t o) { seen.emplace_back(n, o); });
  // Same colour space and class: rebuilt.
  cProfile::ptr_t screen2 = createSRGBProfile();
  m->setProfile("*Monitor", screen2);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].first);
  EXPECT_EQ(seen[0].second, t);
  // Another colour space: dropped.
  cProfile::ptr_t grey(new cProfile);
  ASSERT_TRUE(grey->load(QString::fromLatin1(kGreyFile)));
  cXForm::ptr_t u = x->xform(src, 393241, screen2, 393241, {}, 0, 3, 0x40);
  seen.clear();
  m->setProfile("*Monitor", grey);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].first);
  EXPECT_EQ(seen[0].second, u);
  QObject::disconnect(c);
}

TEST(ConvertPixels, FillsInBuiltins) {
  const PixelFormat rgb(0x1C, kTypeU8), grey(0x2, kTypeU8), index(0x1000, kTypeU8);
  cProfile::ptr_t sp, dp;
  cProcessing::ptr_t r;
  DataStorage::convertPixels(r, rgb, sp, rgb, dp, -1, -1, -1);
  EXPECT_FALSE(r);
  DataStorage::convertPixels(r, rgb, sp, grey, dp, -1, -1, -1);
  ASSERT_TRUE(r);
  cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
  EXPECT_EQ(sp, m->profile(QStringLiteral("*sRGB")));
  EXPECT_EQ(dp, m->profile(QStringLiteral("*Gray22")));
  const uint8_t white[3] = {255, 255, 255};
  uint8_t g = 0;
  r->Process(white, &g, 1);
  EXPECT_EQ(g, 255);
  cProfile::ptr_t ip, op;
  DataStorage::convertPixels(r, index, ip, rgb, op, -1, -1, -1);
  EXPECT_FALSE(r);
  EXPECT_EQ(ip, m->profile(QStringLiteral("*sRGB")));
}

// ---- monitor profile --------------------------------------------------------

namespace {

// Sets (or with null clears) the root window's profile property of screen 0.
// The connection stays open while the test runs: an X server resets, and
// drops root-window properties, when its last client leaves. Tests running
// in parallel share the display, so the property is held under a file lock.
class RootProperty {
public:
  explicit RootProperty(const QByteArray* value) {
    const QByteArray lockPath = QDir::tempPath().toLocal8Bit() + "/brisel-icc-property" +
                                qgetenv("DISPLAY").replace(':', '_').replace('/', '_') + ".lock";
    m_lock = ::open(lockPath.constData(), O_CREAT | O_RDWR, 0600);
    if (m_lock >= 0) ::flock(m_lock, LOCK_EX);
    // The shared server may be resetting after another test's last client
    // left; it accepts connections again a moment later.
    for (int attempt = 0; attempt < 3000 && !m_display; ++attempt) {
      m_display = XOpenDisplay(nullptr);
      if (!m_display) ::usleep(20000);
    }
    if (!m_display) return;
    const Atom atom = XInternAtom(m_display, "_ICC_PROFILE", False);
    m_atom = atom;
    // The server outlives this process (a pool display serves the programs
    // that run after it): what was there is put back at the end.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, RootWindow(m_display, 0), atom, 0, 1 << 24, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        type != None) {
      m_hadOld = true;
      m_oldType = type;
      m_oldFormat = format;
      const int unit = format == 32 ? int(sizeof(long)) : format / 8;
      m_old = QByteArray(reinterpret_cast<const char*>(data), int(count) * unit);
      m_oldCount = int(count);
    }
    if (data) XFree(data);
    if (value)
      XChangeProperty(m_display, RootWindow(m_display, 0), atom, XA_CARDINAL, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(value->constData()), value->size());
    else
      XDeleteProperty(m_display, RootWindow(m_display, 0), atom);
    XSync(m_display, False);
  }
  ~RootProperty() {
    if (m_display) {
      if (m_hadOld)
        XChangeProperty(m_display, RootWindow(m_display, 0), m_atom, m_oldType, m_oldFormat, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(m_old.constData()), m_oldCount);
      else
        XDeleteProperty(m_display, RootWindow(m_display, 0), m_atom);
      XSync(m_display, False);
      XCloseDisplay(m_display);
    }
    if (m_lock >= 0) ::close(m_lock);  // releases the lock
  }
  bool ok() const { return m_display != nullptr; }

private:
  int m_lock = -1;
  Display* m_display = nullptr;
  Atom m_atom = None;
  bool m_hadOld = false;
  Atom m_oldType = None;
  int m_oldFormat = 8;
  int m_oldCount = 0;
  QByteArray m_old;
};

struct GuiApp {
  GuiApp() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
  }
  ~GuiApp() { delete app; }
  QGuiApplication* app;
};

// The manager reads the screens once per process; a test that set its own
// root property asks it to read them again.
cManagerCMM_Profile* managerReadingScreens() {
  cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
  m->NotifyDisplayChanged();
  return m;
}

}  // namespace

TEST(MonitorProfile, FromRootWindowBytes) {
  if (qgetenv("DISPLAY").isEmpty() || qgetenv("QT_QPA_PLATFORM") != "xcb") GTEST_SKIP() << "needs an X display";
  QFile f(QString::fromLatin1(kGreyFile));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  RootProperty prop(&bytes);
  ASSERT_TRUE(prop.ok());
  GuiApp app;
  cManagerCMM_Profile* m = managerReadingScreens();
  cProfile::ptr_t p = m->profile(QStringLiteral("*SCREEN0"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->colorSpace, kSigGray);
}

TEST(MonitorProfile, PropertyValues) {
  QFile f(QString::fromLatin1(kGreyFile));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(monitorProfileFromProperty(bytes));
  EXPECT_TRUE(monitorProfileFromProperty(QByteArray(kGreyFile) + '\0'));
  EXPECT_FALSE(monitorProfileFromProperty(QByteArray("relative/path.icc")));
  EXPECT_FALSE(monitorProfileFromProperty(QByteArray("/usr/share/color/icc")));  // a directory
  EXPECT_FALSE(monitorProfileFromProperty(QByteArray("/dev/zero")));             // not a regular file
  QByteArray broken = bytes;
  broken.truncate(200);
  EXPECT_FALSE(monitorProfileFromProperty(broken));
}

TEST(MonitorProfile, NoPropertyGivesSrgbSilently) {
  if (qgetenv("DISPLAY").isEmpty() || qgetenv("QT_QPA_PLATFORM") != "xcb") GTEST_SKIP() << "needs an X display";
  RootProperty prop(nullptr);
  GuiApp app;
  Tavro::Test::MessageCapture cap;
  cManagerCMM_Profile* m = managerReadingScreens();
  EXPECT_EQ(m->profile(QStringLiteral("*SCREEN0")), m->profile(QStringLiteral("*sRGB")));
  EXPECT_FALSE(cap.joined().find("not found, use sRGB") != std::string::npos);
}

TEST(MonitorProfile, PathPropertyLoadsTheFile) {
  if (qgetenv("DISPLAY").isEmpty() || qgetenv("QT_QPA_PLATFORM") != "xcb") GTEST_SKIP() << "needs an X display";
  const QByteArray path(kGreyFile);
  RootProperty prop(&path);
  ASSERT_TRUE(prop.ok());
  GuiApp app;
  EXPECT_NE(DataStorage::x11Display(), nullptr);
  EXPECT_EQ(DataStorage::x11ScreenNumber(QGuiApplication::primaryScreen()), 0);
  EXPECT_NE(DataStorage::x11RootWindow(QGuiApplication::primaryScreen()), 0u);
  cProfile::ptr_t p = managerReadingScreens()->profile(QStringLiteral("*SCREEN0"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->colorSpace, kSigGray);
}

TEST(MonitorProfile, UnusablePropertyWarnsAndGivesSrgb) {
  if (qgetenv("DISPLAY").isEmpty() || qgetenv("QT_QPA_PLATFORM") != "xcb") GTEST_SKIP() << "needs an X display";
  const QByteArray junk("no such profile");
  RootProperty prop(&junk);
  GuiApp app;
  Tavro::Test::MessageCapture cap;
  cManagerCMM_Profile* m = managerReadingScreens();
  EXPECT_EQ(m->profile(QStringLiteral("*SCREEN0")), m->profile(QStringLiteral("*sRGB")));
  EXPECT_TRUE(cap.contains("Profile for *SCREEN0 not found, use sRGB")) << cap.joined();
}
