/*
 * Serves colour profiles by name and transforms built from them, reusing both while callers still
 * hold them. The profile side fills itself with built-ins on first use, reads monitor profiles
 * from X11 root-window properties and loads other names from disk. Replacing a profile emits
 * ProfileChanged, on which the transform side rebuilds or drops the entries that used the old one
 * and emits XFormChanged in turn. Both sides share one recursive mutex, and instance() gives null
 * once its manager has been destroyed. The transform manager fetches the profile manager in its
 * constructor, so the profile manager is finished first and destroyed last.
 */
#include "cmm/ManagerCMM.h"

#include "cmm/BuiltinProfiles.h"
#include "cmm/CmmLog.h"
#include "cmm/X11Access.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <mutex>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Tavro::CMM {

namespace {

// The lock of registry and cache, made by a static initializer so it exists
// before any thread asks. Recursive: the signals it emits reach slots that
// take it again. A standard mutex, so the race checker sees it.
std::recursive_mutex g_mutex;

// Set by the constructor and cleared by the destructor. A plain bool stays readable after the
// function-local static manager is gone, which is how instance() notices a call during shutdown.
bool g_profileManagerAlive = false;
bool g_xformManagerAlive = false;

// Largest profile file a root-window property may name.
constexpr qint64 kMaxMonitorProfileFile = 64 * 1024 * 1024;

}  // namespace

// ---- profile manager ------------------------------------------------------

cManagerCMM_Profile::cManagerCMM_Profile() {
  g_profileManagerAlive = true;
}
cManagerCMM_Profile::~cManagerCMM_Profile() {
  g_profileManagerAlive = false;
}

cManagerCMM_Profile* cManagerCMM_Profile::instance() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  static bool destroyedOnce = false;
  if (destroyedOnce) return nullptr;
  static cManagerCMM_Profile manager;
  static bool initialised = false;
  // The static above is constructed once, so a false flag here means its destructor has already
  // run. Later calls then return at destroyedOnce, before they reach the dead object.
  if (!g_profileManagerAlive) {
    destroyedOnce = true;
    return nullptr;
  }
  if (!initialised) {
    // Set before the work, as is m_displayRead below, so that a nested call on the same thread,
    // which the recursive lock lets through, cannot start it a second time.
    initialised = true;
    // String-based queued connections look up argument types by name, so the names are spelled as
    // in the signal declarations.
    qRegisterMetaType<sCIELab>("Tavro::CMM::sCIELab");
    qRegisterMetaType<cProfile::ptr_t>("Tavro::CMM::cProfile::ptr_t");
    qRegisterMetaType<cXForm::ptr_t>("Tavro::CMM::cXForm::ptr_t");
    const sxyY d50xyY = xyzToXyY(kD50);
    manager.setProfile("*sRGB", createSRGBProfile());
    manager.setProfile("*XYZ", createXYZProfile());
    manager.setProfile("*CMYK", createCMYKProfile());
    manager.setProfile("*Lab", createLabProfile(&d50xyY));
    sxyY d65;
    WhitePointFromTemp(d65, 6504);
    manager.setProfile("*LabD65", createLabProfile(&d65));
    sCurve gamma;
    const float g2[1] = {2.0f};
    buildParametric(gamma, 256, 1, g2);
    manager.setProfile("*Gray22", createGrayProfile(&d50xyY, &gamma));
  }
  // Screens are read only on the application's thread and once an application object exists. A
  // first call from a worker still gets the built-ins; the *SCREEN entries follow at the next call
  // from the application's thread.
  QCoreApplication* app = QCoreApplication::instance();
  if (!manager.m_displayRead && app && QThread::currentThread() == app->thread()) {
    manager.m_displayRead = true;
    manager.NotifyDisplayChanged();
  }
  return &manager;
}

// A new name is added silently; the signal goes out only when an existing name gets a different
// pointer. Entries added or replaced here are pinned, so Cleanup() keeps them even when nobody
// else holds the profile.
void cManagerCMM_Profile::setProfile(const char* name, const cProfile::ptr_t& profile) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  const QString key = QString::fromUtf8(name);
  auto it = m_registry.find(key);
  if (it == m_registry.end()) {
    m_registry[key] = sEntry{profile, true};
    return;
  }
  if (it->second.profile == profile) return;
  // Held by value because the entry is overwritten before the signal. Slots find the new profile
  // under this name while the old one is still alive for comparison.
  cProfile::ptr_t old = it->second.profile;
  it->second.profile = profile;
  it->second.pinned = true;
  emit ProfileChanged(profile, old);
}

// The lock is held through the disk load, so two threads asking for one file share a single load,
// while other users of either manager wait. A failed load leaves no entry, and the next request
// tries the file again.
cProfile::ptr_t cManagerCMM_Profile::profile(const QString& name) {
  if (name.isEmpty()) return {};
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  auto it = m_registry.find(name);
  if (it != m_registry.end()) return it->second.profile;
  if (name.startsWith(QLatin1Char('*'))) {
    // A screen without its own entry falls back to the first: *SCREEN2 has '2' at index 7 and is
    // looked up again as *SCREEN0. If *SCREEN0 itself is missing, the '0' stops the recursion and
    // the name ends in the error below.
    if (name.contains(QLatin1String("*SCREEN")) && name.size() > 7 && name.at(7) != QLatin1Char('0'))
      return profile(QStringLiteral("*SCREEN0"));
    qCCritical(lcCmm).noquote().nospace() << "Constant profile" << name << "not found\n";
    return {};
  }
  cProfile::ptr_t p(new cProfile);
  if (!p->load(name)) return {};
  // The threshold is not a hard limit: when all entries are pinned or in use, nothing is removed
  // and the registry still grows.
  if (int(m_registry.size()) >= kCleanupThreshold) Cleanup();
  m_registry[name] = sEntry{p, false};
  return p;
}

void cManagerCMM_Profile::Cleanup() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  for (;;) {
    auto it = std::find_if(m_registry.begin(), m_registry.end(), [](const auto& e) {
      // A count below 2 means the registry holds the last reference, so erasing cannot take a
      // profile from a caller or a cached transform.
      return !e.second.pinned && (!e.second.profile || e.second.profile->refCount() < 2);
    });
    if (it == m_registry.end()) break;
    m_registry.erase(it);
  }
}

int cManagerCMM_Profile::entryCount() const {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return int(m_registry.size());
}

bool cManagerCMM_Profile::isRegistered(const QString& name) const {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return m_registry.count(name) != 0;
}

QString cManagerCMM_Profile::screenProfileName(const QWidget* widget) {
  int n = 0;
  // Without a QApplication there is no desktop widget to ask, and n stays 0. A negative answer is
  // also mapped to screen 0.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) n = QApplication::desktop()->screenNumber(widget);
  return QStringLiteral("*SCREEN%1").arg(n < 0 ? 0 : n);
}

QString cManagerCMM_Profile::builtinProfileName(int model) {
  switch (model) {
  case 1: return QStringLiteral("*Gray22");
  case 2: return QStringLiteral("*sRGB");
  case 3: return QStringLiteral("*CMYK");
  case 4: return QStringLiteral("*Lab");
  case 5: return QStringLiteral("*sRGB");
  // The empty name makes profile() return null without logging an error.
  default: return QString();
  }
}

cProfile::ptr_t monitorProfileFromProperty(const QByteArray& value) {
  cProfile::ptr_t p(new cProfile);
  // An ICC profile: a 128-byte header with 'acsp' at offset 36.
  if (value.size() >= 128 && value.mid(36, 4) == QByteArray("acsp")) {
    // Bytes that carry the signature are not retried as a path: if they fail to load, the result
    // is null.
    if (p->loadFromMemory(value.constData(), size_t(value.size()))) return p;
    return {};
  }
  QByteArray text = value;
  while (text.endsWith('\0')) text.chop(1);
  const QString path = QString::fromUtf8(text);
  const QFileInfo info(path);
  // A relative path would depend on the process's working directory, and isFile() refuses
  // directories and devices before anything is opened.
  if (path.isEmpty() || !info.isAbsolute() || !info.isFile() || info.size() > kMaxMonitorProfileFile) return {};
  qCDebug(lcCmm).noquote().nospace() << "profileName: '" << path << "'";
  if (p->load(path)) return p;
  return {};
}

void cManagerCMM_Profile::NotifyDisplayChanged() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (int i = 0; i < screens.size(); ++i) {
    QScreen* screen = screens[i];
    // The registry key uses Qt's screen index, the atom name below the X11 screen number; the two
    // may differ.
    const QString name = QStringLiteral("*SCREEN%1").arg(i);
    const int n = DataStorage::x11ScreenNumber(screen);
    Display* display = DataStorage::x11ScreenDisplay(screen);
    const Window root = Window(DataStorage::x11RootWindow(screen));
    bool present = false;
    cProfile::ptr_t found;
    if (display && root) {
      const QByteArray atomName = n == 0 ? QByteArray("_ICC_PROFILE") : "_ICC_PROFILE_" + QByteArray::number(n);
      // True asks only for an atom that already exists, so None means that no such property can be
      // present and the read is skipped.
      const Atom atom = XInternAtom(display, atomName.constData(), True);
      if (atom != None) {
        int count = 0;
        Atom* list = XListProperties(display, root, &count);
        if (list) {
          for (int k = 0; k < count; ++k)
            if (list[k] == atom) present = true;
          XFree(list);
        }
        if (present) {
          Atom type = None;
          int format = 0;
          unsigned long items = 0, after = 0;
          unsigned char* data = nullptr;
          // Xlib counts this length in 32-bit units: 0x20900 is 133376 units, or 533504 bytes.
          long length = 0x20900;
          if (XGetWindowProperty(display, root, atom, 0, length, False, AnyPropertyType, &type, &format, &items, &after,
                                 &data) == Success) {
            if (type != None && after > 0) {
              // Longer than the first read: read it again in full.
              if (data) XFree(data);
              data = nullptr;
              // The remaining bytes are rounded up to whole units, so 5 bytes left add 2 units.
              length += long((after + 3) / 4);
              if (XGetWindowProperty(display, root, atom, 0, length, False, AnyPropertyType, &type, &format, &items,
                                     &after, &data) != Success)
                data = nullptr;
            }
            if (data) {
              // Xlib returns format 32 items as C longs, whatever their size on the platform, so
              // the byte count must use sizeof(long).
              const int unit = format == 32 ? int(sizeof(long)) : format == 16 ? 2 : 1;
              const QByteArray bytes(reinterpret_cast<const char*>(data), int(items) * unit);
              XFree(data);
              found = monitorProfileFromProperty(bytes);
            }
          }
        }
      }
    }
    if (found) {
      // A profile just read is a new object, so a repeated call emits ProfileChanged for a known
      // screen even when the property has not changed.
      setProfile(name.toUtf8().constData(), found);
      continue;
    }
    // Only a property that exists but gives no profile is worth a warning; a screen without one
    // gets sRGB silently.
    if (present) qCWarning(lcCmm).noquote().nospace() << "Profile for " << name << " not found, use sRGB";
    setProfile(name.toUtf8().constData(), profile(QStringLiteral("*sRGB")));
  }
}

// ---- transform manager ----------------------------------------------------

cManagerCMM_XForm::cManagerCMM_XForm() {
  g_xformManagerAlive = true;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (cManagerCMM_Profile* pm = cManagerCMM_Profile::instance())
    connect(pm, &cManagerCMM_Profile::ProfileChanged, this, &cManagerCMM_XForm::ProfileChanged);
}

cManagerCMM_XForm::~cManagerCMM_XForm() {
  g_xformManagerAlive = false;
  m_cache.clear();
}

cManagerCMM_XForm* cManagerCMM_XForm::instance() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  static bool destroyedOnce = false;
  if (destroyedOnce) return nullptr;
  static cManagerCMM_XForm manager;
  if (!g_xformManagerAlive) {
    destroyedOnce = true;
    return nullptr;
  }
  return &manager;
}

cXForm::ptr_t cManagerCMM_XForm::xform(const cProfile::ptr_t& input, uint32_t inputFormat,
                                       const cProfile::ptr_t& output, uint32_t outputFormat,
                                       const cProfile::ptr_t& proofing, uint32_t intent, uint32_t proofingIntent,
                                       uint32_t flags) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // Records which arguments were defaulted and is part of the cache key: a defaulted intent and an
  // explicit 0 resolve to the same value but occupy separate entries.
  uint32_t mask = 0;
  if (intent == 0xFFFFFFFFu) intent = m_defaultIntent, mask |= 1;
  // Without a proofing profile the intent has no effect on the lookup, so it is normalised and
  // such calls share one entry.
  if (proofingIntent == 0xFFFFFFFFu || !proofing) proofingIntent = m_defaultProofingIntent, mask |= 2;
  if (flags == 0xFFFFFFFFu) flags = m_defaultFlags, mask |= 4;
  for (const sEntry& e : m_cache) {
    if (e.input == input && e.inputFormat == inputFormat && e.output == output && e.outputFormat == outputFormat &&
        e.defaulted == mask && e.intent == intent && e.flags == flags && e.proofing == proofing &&
        (!proofing || e.proofingIntent == proofingIntent))
      return e.xform;
  }
  cXForm::ptr_t x(
      new cXForm(input.get(), inputFormat, output.get(), outputFormat, intent, flags, proofing.get(), proofingIntent));
  // An invalid transform is not cached, so the same request builds it again next time.
  if (!x->isValid()) return {};
  if (int(m_cache.size()) >= kCleanupThreshold) Cleanup();
  m_cache.push_back(sEntry{x, input, inputFormat, output, outputFormat, proofing, mask, intent, proofingIntent, flags});
  return x;
}

int cManagerCMM_XForm::entryCount() const {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return int(m_cache.size());
}

void cManagerCMM_XForm::Cleanup() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  for (;;) {
    auto it = std::find_if(m_cache.begin(), m_cache.end(),
                           [](const sEntry& e) { return !e.xform || e.xform->refCount() < 2; });
    if (it == m_cache.end()) break;
    m_cache.erase(it);
  }
}

void cManagerCMM_XForm::updateEntry(sEntry& e, const cProfile::ptr_t& np, const cProfile::ptr_t& op) {
  if (!np) {
    cXForm::ptr_t old = e.xform;
    e.xform.reset();
    emit XFormChanged(cXForm::ptr_t(), old);
    return;
  }
  cProfile::ptr_t* sides[3] = {&e.input, &e.output, &e.proofing};
  static const char* const kNull[3] = {"fnXForm_Profiles: input profile is null\n",
                                       "fnXForm_Profiles: output profile is null\n",
                                       "fnXForm_Profiles: proofing profile is null\n"};
  bool touched = false, incompatible = false;
  // Changes are collected here first, so an incompatible side leaves the entry's profiles as they
  // were instead of half replaced.
  cProfile::ptr_t replaced[3] = {e.input, e.output, e.proofing};
  for (int i = 0; i < 3; ++i) {
    if (*sides[i] != op) continue;
    if (!op) {
      qCCritical(lcCmm, "%s", kNull[i]);
      return;
    }
    touched = true;
    // The rebuild reuses the stored pixel formats, so the new profile must have the same colour
    // space and device class. One mismatch drops the whole transform.
    if (np->colorSpace == op->colorSpace && np->deviceClass == op->deviceClass)
      replaced[i] = np;
    else
      incompatible = true;
  }
  if (!touched) return;
  cXForm::ptr_t old = e.xform;
  if (incompatible) {
    e.xform.reset();
    emit XFormChanged(cXForm::ptr_t(), old);
    return;
  }
  e.input = replaced[0];
  e.output = replaced[1];
  e.proofing = replaced[2];
  e.xform = cXForm::ptr_t(new cXForm(e.input.get(), e.inputFormat, e.output.get(), e.outputFormat, e.intent, e.flags,
                                     e.proofing.get(), e.proofingIntent));
  emit XFormChanged(e.xform, old);
}

void cManagerCMM_XForm::ProfileChanged(cProfile::ptr_t np, cProfile::ptr_t op) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  for (sEntry& e : m_cache) updateEntry(e, np, op);
  // Runs after the loop because erasing inside it would invalidate the iteration. A rebuilt
  // transform that no slot kept is removed here as well.
  Cleanup();
}

}  // namespace Tavro::CMM
