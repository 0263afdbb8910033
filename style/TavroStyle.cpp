/*
 * Loads the style's palettes and pictures from compiled-in resources and keeps the clock behind
 * busy progress bars. The constructor stores the resource root in a property and registers the
 * bundle, which has to come before the first file lookup. Palettes are read on first request and
 * kept, while pictures go through the shared pixmap cache. The event filter lists the visible
 * progress bars and runs one timer while there are some; the timer event turns elapsed time into
 * the step that the drawing code reads through animationStep().
 */
#include "style/TavroStyle.h"

#include "style/StyleIcons.h"
#include "style/StylePalette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QPixmapCache>
#include <QProgressBar>
#include <QStyleOption>
#include <QTimerEvent>
#include <QXmlStreamReader>

#include <algorithm>
#include <stdexcept>

// Static libraries drop resource initialisers that nothing references; this
// reference keeps the style bundle and registers it.
static void initStyleBundle() {
  // The macro declares a global function, so these calls sit outside the namespace; inside it the
  // name would be looked up in Tavro::Style and fail to link.
  Q_INIT_RESOURCE(tavrostyles);
  Q_INIT_RESOURCE(tavrostyles_more);
}

namespace Tavro::Style {

namespace {

constexpr int kAnimationIntervalMs = 40;
const char* const kClassicRoot = ":/Styles/TavroStyle/";
const char* const kDarkRoot = ":/Styles/DarkStyle/";

struct StandardIconPrefix {
  QStyle::StandardPixmap pixmap;
  const char* prefix;
};

const StandardIconPrefix kStandardIcons[] = {
    {QStyle::SP_MessageBoxInformation, "std/MessageBoxInformation"},
    {QStyle::SP_MessageBoxWarning, "std/MessageBoxWarning"},
    {QStyle::SP_MessageBoxCritical, "std/MessageBoxCritical"},
    {QStyle::SP_MessageBoxQuestion, "std/MessageBoxQuestion"},
    {QStyle::SP_FileDialogToParent, "std/to_parent"},
    {QStyle::SP_FileDialogNewFolder, "std/new_folder"},
    {QStyle::SP_FileDialogDetailedView, "std/view_detail"},
    {QStyle::SP_FileDialogContentsView, "std/view_thumb"},
    {QStyle::SP_FileDialogListView, "std/view_list"},
    {QStyle::SP_ArrowBack, "std/arrow_back"},
    {QStyle::SP_ArrowForward, "std/arrow_forward"},
};

// Reads one palette file of the style; on any failure the start value stays.
template <class Result, class Reader>
Result loadPaletteFile(const QString& path, const Result& start, Reader read) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    qDebug() << "Can not find standard palette file:" << path;
    return start;
  }
  QXmlStreamReader reader(&file);
  try {
    // The reader returns a new value, so an exception halfway leaves start untouched and no partly
    // read palette gets out.
    return read(reader, start);
  } catch (const std::exception&) {
    qDebug() << "Can not parse standard palette file:" << path;
    return start;
  }
}

// The key may name another root than the path: a fallback picture is stored under the style's own
// key, so the next request hits the cache at once. A failed load stores nothing.
bool loadInto(QPixmap* out, const QString& path, const QString& key) {
  if (!loadPixmap(out, path)) return false;
  QPixmapCache::insert(key, *out);
  return true;
}

}  // namespace

void registerStyleResources() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  initStyleBundle();
}

// Both palettes are read lazily, so a ResourcePath changed after construction still counts if it
// is set before the first palette request.
TavroStyle::TavroStyle() {
  setObjectName(QStringLiteral("TavroStyle"));
  setProperty("ResourcePath", QString::fromLatin1(kClassicRoot));
  registerStyleResources();
}

TavroStyle::~TavroStyle() = default;

bool TavroStyle::isModern() const {
  return false;
}

QString TavroStyle::resourcePath(const QObject* object) const {
  return object ? object->property("ResourcePath").toString() : QString();
}

QColor TavroStyle::extColor(int role, const QColor& fallback) const {
  return lookupExtendedColor(extendedPalette(), role, fallback);
}

QPalette TavroStyle::standardPalette() const {
  // A failed read is kept as well: the default palette then fills the cache, and later calls do
  // not try the file again.
  if (!m_standardPaletteCache) {
    m_standardPaletteCache = std::make_unique<QPalette>(
        loadPaletteFile(resourcePath(this) + QStringLiteral("Standard.palette"), QPalette(),
                        [](QXmlStreamReader& r, const QPalette& base) { return readPalette(r, base); }));
  }
  return *m_standardPaletteCache;
}

const ExtendedPalette* TavroStyle::extendedPalette() const {
  if (!m_extendedPaletteCache) {
    m_extendedPaletteCache = std::make_unique<ExtendedPalette>(
        loadPaletteFile(resourcePath(this) + QStringLiteral("Extended.palette"), ExtendedPalette(),
                        [](QXmlStreamReader& r, const ExtendedPalette& base) { return readExtendedPalette(r, base); }));
  }
  return m_extendedPaletteCache.get();
}

// Tries the cache, the style's own root, the dark root and last the classic root. Whether the dark
// root is tried depends on the name of the application's style, not of this object.
bool TavroStyle::resourcePixmap(const char* name, QPixmap* out) const {
  const QString relative = QString::fromUtf8(name);
  const QString key = resourcePath(this) + relative;
  if (QPixmapCache::find(key, out)) return true;
  if (loadInto(out, key, key)) return true;
  const QString appStyle = QApplication::style() ? QApplication::style()->objectName() : QString();
  if ((appStyle == QLatin1String("ModernGray") || appStyle == QLatin1String("MidStyle")) &&
      loadInto(out, QString::fromLatin1(kDarkRoot) + relative, key))
    return true;
  return loadInto(out, QString::fromLatin1(kClassicRoot) + relative, key);
}

// An entry whose icon comes back null ends the search and falls through to the common style. On
// success a button also gets the prefix as its tavroIcon property.
QIcon TavroStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const {
  for (const StandardIconPrefix& entry : kStandardIcons) {
    if (entry.pixmap != standardIcon) continue;
    const QString prefix = QString::fromLatin1(entry.prefix);
    const QIcon icon = iconByPrefix(prefix, QSize(-1, -1));
    if (icon.isNull()) break;
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
      const_cast<QAbstractButton*>(button)->setProperty("tavroIcon", prefix);
    return icon;
  }
  return QCommonStyle::standardIcon(standardIcon, option, widget);
}

QPixmap TavroStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const {
  // A fake-disabled widget copies its Active colours into the Disabled
  // group; its icons keep their active look.
  if (option && mode == QIcon::Disabled &&
      option->palette.color(QPalette::Active, QPalette::WindowText) ==
          option->palette.color(QPalette::Disabled, QPalette::WindowText))
    mode = QIcon::Active;
  return QCommonStyle::generatedIconPixmap(mode, pixmap, option);
}

bool TavroStyle::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::Show:
    if (auto* bar = qobject_cast<QProgressBar*>(watched)) {
      m_animatedBars.append(bar);
      // Only the step from no bar to one starts the clock and the timer; further bars join the
      // running phase.
      if (m_animatedBars.size() == 1) {
        m_animationStart.start();
        m_animationTimerId = startTimer(kAnimationIntervalMs, Qt::CoarseTimer);
      }
    }
    break;
  case QEvent::Hide:
  case QEvent::Destroy:
    if (!m_animatedBars.isEmpty()) {
      // Drops the hidden bar together with entries whose bar has died, so the list can become
      // empty and the timer can stop.
      m_animatedBars.erase(
          std::remove_if(m_animatedBars.begin(), m_animatedBars.end(),
                         [watched](const QPointer<QProgressBar>& bar) { return !bar || bar.data() == watched; }),
          m_animatedBars.end());
      if (m_animatedBars.isEmpty() && m_animationTimerId) {
        killTimer(m_animationTimerId);
        m_animationTimerId = 0;
      }
    }
    break;
  default: break;
  }
  return BaseStyle::eventFilter(watched, event);
}

void TavroStyle::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_animationTimerId && m_animationTimerId) {
    // The step comes from elapsed time, not from counting ticks, so late ticks skip ahead instead
    // of slowing the motion: 100 ms gives 100 / 40 = 2.
    m_animationStep = int(m_animationStart.elapsed() / kAnimationIntervalMs);
    for (const QPointer<QProgressBar>& bar : qAsConst(m_animatedBars))
      if (bar && bar->minimum() == 0 && bar->maximum() == 0) bar->update();
  }
  event->ignore();
}

}  // namespace Tavro::Style
