/*
 * Works out the installation root and home directory once, derives the data directories from them,
 * and answers lookups from that stored state. Detection runs before main, or earlier if another
 * static initializer asks first, and again on redetect(). Lookups of a kind go through dirs(),
 * whose order decides both the search order and which directory receives new files. The state has
 * no lock, so redetect() must not run while other threads look things up.
 */
#include "core/Locations.h"

#include "core/Product.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace Tavro {

namespace {

// Fixed sizes of the root texts.
constexpr int kMaxRootLength = 1023;

// An empty relocationRoot means an ordinary installation, and the code below tests just that.
struct LocationState {
  bool detected = false;
  QString relocationRoot;
  QString installRoot = QStringLiteral("/usr");
  QString home;
  QString systemData;
  QString userData;
  QString variableData;
};

LocationState& locationState() {
  static LocationState s;
  return s;
}

bool isSet(const char* name) {
  return std::getenv(name) != nullptr;
}

// The first variable found decides, in the order AppImage, Flatpak, Snap. An APPDIR that is set
// but empty still ends the search, and leaves the root at /usr and the program not relocated.
bool detectRoot(LocationState& s) {
  s.relocationRoot.clear();
  s.installRoot = QStringLiteral("/usr");
  if (const char* appDir = std::getenv("APPDIR")) {
    std::printf("APPDIR=%s\n", appDir);
    std::fflush(stdout);
    s.relocationRoot = QString::fromLocal8Bit(appDir).left(kMaxRootLength);
    const QString withUsr = s.relocationRoot + QStringLiteral("/usr");
    // Four more characters must fit: a root of 1019 becomes 1023 with /usr and is kept, one of
    // 1020 would become 1024, so the bare root is used.
    s.installRoot = withUsr.size() <= kMaxRootLength ? withUsr : s.relocationRoot;
  } else if (qgetenv("container") == "flatpak" || isSet("FLATPAK_ID") || isSet("FLATPAK_SANDBOX_DIR")) {
    s.relocationRoot = QStringLiteral("/app");
    s.installRoot = QStringLiteral("/app");
  } else if (const char* snap = std::getenv("SNAP")) {
    // installRoot stays /usr here, yet a non-empty relocationRoot still moves logs and variable
    // data under the home directory.
    s.relocationRoot = QString::fromLocal8Bit(snap).left(kMaxRootLength);
    std::printf("*** SNAP detected -- not ready yet ***\n");
    std::fflush(stdout);
  }
  s.detected = true;
  return !s.relocationRoot.isEmpty();
}

void build(LocationState& s) {
  detectRoot(s);
  s.home = QDir::homePath();
  const QString product = QString::fromLatin1(productName);
  s.systemData = Locations::join(Locations::join(s.installRoot, QStringLiteral("share/TAVRO")), product);
  s.userData = Locations::join(Locations::join(s.home, QStringLiteral(".local/share/TAVRO")), product);
  s.variableData = s.relocationRoot.isEmpty() ? QStringLiteral("/var/lib/TAVRO")
                                              : Locations::join(s.home, QStringLiteral(".local/var/TAVRO"));
}

const LocationState& detected() {
  LocationState& s = locationState();
  if (!s.detected) build(s);
  return s;
}

// The directories are set up before the entry point runs.
struct StartUp {
  StartUp() { detected(); }
} startUp;

// Indexed by Kind, so the order must follow the enum; the null entry stands at 5, and Plugins must
// stay the last kind for the bound in kindName().
const char* const kKindNames[] = {
    "InstalledData", "UserData",   "CommonData",   "CommonDoc",   "Log",      nullptr,   "Binaries",
    "Help",          "Config",     "NN",           "Cache",       "Textures", "Presets", "UserPresets",
    "TavroPresets",  "FramePacks", "TavroActions", "UserActions", "Plugins",
};

}  // namespace

QString Locations::join(const QString& base, const QString& name) {
  if (base.isEmpty()) return name;
  if (base.endsWith(QLatin1Char('/'))) return base + name;
  return base + QLatin1Char('/') + name;
}

QString Locations::kindName(int kind) {
  if (kind < 0 || kind > Plugins || !kKindNames[kind]) return QString();
  return QString::fromLatin1(kKindNames[kind]);
}

QStringList Locations::dirs(int kind) {
  const LocationState& s = detected();
  const bool relocated = !s.relocationRoot.isEmpty();
  switch (kind) {
  case InstalledData: return {s.systemData};
  case UserData: return {s.userData};
  case CommonData: return {s.variableData, s.systemData};
  case CommonDoc: return {s.variableData};
  case Log: return {relocated ? join(s.home, QStringLiteral(".local/log/TAVRO")) : QStringLiteral("/var/log/TAVRO")};
  case Binaries: return {join(s.installRoot, QStringLiteral("libexec/TAVRO"))};
  case Help: {
    // The pages of an installation, then (outside a relocated bundle,
    // which carries its own) those the build copies beside its programs,
    // so that a program run from its build tree finds them.
    QStringList help{join(s.systemData, QStringLiteral("Help"))};
    // canonicalFilePath() resolves the link to the running program and is empty when it cannot,
    // which leaves just the installed pages.
    const QString program = relocated ? QString() : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!program.isEmpty())
      help << join(QFileInfo(program).path(),
                   QStringLiteral("share/TAVRO/") + QString::fromLatin1(productName) + QStringLiteral("/Help"));
    return help;
  }
  case Config: return {join(s.home, QStringLiteral(".config/TAVRO")), QStringLiteral("/etc/xdg/TAVRO")};
  case NN: return {s.installRoot + QStringLiteral("/share/TAVRO/nn")};
  case Cache: return {join(join(s.home, QStringLiteral(".cache/TAVRO")), QString::fromLatin1(productName))};
  case Textures: return {s.systemData};
  // User presets come first, so a user's file hides an installed one of the same name in
  // findFile().
  case Presets: return dirs(UserPresets) + dirs(TavroPresets);
  case UserPresets: return {join(s.userData, QStringLiteral("Presets"))};
  case TavroPresets: return {join(s.systemData, QStringLiteral("Presets"))};
  case FramePacks: return {s.userData, s.systemData};
  case TavroActions: return {join(s.systemData, QStringLiteral("Presets/Actions"))};
  case UserActions: return {join(s.userData, QStringLiteral("Actions"))};
  case Plugins: return {join(s.installRoot, QStringLiteral("libexec/TAVRO/plugins"))};
  default:
    // Kind 5 is unused and falls here with every other undefined number.
    throw std::runtime_error("Unexpected Location::dirs() parameter: ");
  }
}

QString Locations::writable(int kind) {
  if (kind == InstalledData || kind == Binaries)
    throw std::logic_error("Locations::writable(" + kindName(kind).toStdString() + ") called; it's RO");
  const QString dir = dirs(kind).first();
  // A failure shows when the caller writes there.
  if (!QFileInfo::exists(dir)) QDir().mkpath(dir);
  return dir;
}

QString Locations::findFile(int kind, const QString& name) {
  for (const QString& dir : dirs(kind)) {
    const QString path = join(dir, name);
    if (QFileInfo::exists(path)) return path;
  }
  // Null rather than merely empty: filePath() tests isNull() to tell a miss.
  return QString();
}

QString Locations::filePath(int kind, const QString& name) {
  const QString found = findFile(kind, name);
  if (!found.isNull()) return found;
  // The path need not exist: with no match, filePath(Config, "a") yields .config/TAVRO/a under the
  // home directory.
  return join(dirs(kind).first(), name);
}

QString Locations::root() {
  return detected().installRoot;
}

bool Locations::isRelocated() {
  return !detected().relocationRoot.isEmpty();
}

void Locations::redetect() {
  // Lists handed out earlier are copies and keep the old paths.
  build(locationState());
}

}  // namespace Tavro
