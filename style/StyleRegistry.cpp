/*
 * Turns style names into style objects, picks the name to start with, fills the options list and
 * installs a style. Names come from the host's settings and fall back to defaults when there is no
 * host. At start-up the stored name goes through startupStyleName and createStyle to
 * setApplicationStyle, which the install functions also end in. That function works in a fixed
 * order: scale, palette, cache, style, widget sizes, then the host.
 */
#include "style/StyleRegistry.h"

#include "core/StyleHost.h"
#include "style/DarkStyle.h"
#include "style/MidStyle.h"
#include "style/ModernGray.h"
#include "style/ModernStyle.h"
#include "style/StylePalette.h"
#include "style/StyleScaling.h"
#include "style/TavroOldStyle.h"
#include "style/TavroStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmapCache>
#include <QWidget>

#include <algorithm>

namespace Tavro::Style {

namespace {

const char* const kModernPrefix = "Modern";
const char* const kDefaultStyle = "ModernGray";

QVariant setting(const QString& key, const QVariant& defaultValue) {
  const StyleHost* host = StyleHost::current();
  return host ? host->styleSetting(key, defaultValue) : defaultValue;
}

QString applicationStyleName() {
  return QApplication::style() ? QApplication::style()->objectName() : QString();
}

}  // namespace

QStyle* createStyle(const QString& name) {
  if (name == QLatin1String("MidStyle")) return new MidStyle;
  if (name == QLatin1String("DarkStyle")) return new DarkStyle;
  if (name == QLatin1String("TavroOldStyle")) return new TavroOldStyle;
  if (name == QLatin1String("ModernStyle")) return new ModernStyle;
  if (name == QLatin1String("ModernGray")) return new ModernGray;
  return new TavroStyle;
}

// The names are marked for translation in the context "StyleName", the same one fillStyleCombo
// translates them with. "TavroOldStyle" can be created by name but is not offered here.
QStringList styleNames() {
  return {QString::fromLatin1(QT_TRANSLATE_NOOP("StyleName", "TavroStyle")),
          QString::fromLatin1(QT_TRANSLATE_NOOP("StyleName", "MidStyle")),
          QString::fromLatin1(QT_TRANSLATE_NOOP("StyleName", "DarkStyle")),
          QString::fromLatin1(QT_TRANSLATE_NOOP("StyleName", "ModernStyle")),
          QString::fromLatin1(QT_TRANSLATE_NOOP("StyleName", "ModernGray"))};
}

QString defaultStyleName() {
  return QString::fromLatin1(kDefaultStyle);
}

bool showOldStyle() {
  return setting(QStringLiteral("Preferences/ShowOldStyle"), false).toBool();
}

bool restrictToModernStyles() {
  return true;
}

void fillStyleCombo(QComboBox* combo) {
  if (!combo) return;
  combo->clear();
  combo->setIconSize(QSize(0, 0));
  const bool old = showOldStyle();
  QString current = setting(QStringLiteral("Style"), applicationStyleName()).toString();
  // While the old styles are hidden, a current name such as "DarkStyle" would have no entry, so
  // the default stands in for it.
  if (!current.startsWith(QLatin1String(kModernPrefix)) && !old) current = defaultStyleName();
  QStringList names = styleNames();
  if (!old)
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) { return !n.contains(QLatin1String(kModernPrefix)); }),
                names.end());
  // The visible text is translated while the item data keeps the raw name, so the findData lookup
  // below works in every language.
  for (const QString& name : names)
    combo->addItem(QApplication::translate("StyleName", name.toLatin1().constData()), name);
  const int index = combo->findData(current);
  // A name that is not in the list, such as "TavroOldStyle", selects the first entry.
  combo->setCurrentIndex(index >= 0 ? index : 0);
}

QString startupStyleName() {
  QString name = setting(QStringLiteral("Style"), QVariant()).toString();
  // An absent setting gives an empty name. With the old styles hidden it becomes the default; with
  // them shown it stays empty, and applyStartupStyle then keeps the current style.
  if (!name.startsWith(QLatin1String(kModernPrefix)) && !showOldStyle()) name = defaultStyleName();
  return name;
}

bool applyStartupStyle() {
  const QString name = startupStyleName();
  if (name.isEmpty() || name == applicationStyleName()) return false;
  setApplicationStyle(createStyle(name));
  return true;
}

// The style must not be null, since its palette is read before it is installed.
void setApplicationStyle(QStyle* style, double scale) {
  scale = resolveScale(scale);
  // The scale is set before setStyle, because installing the style polishes existing widgets with
  // it.
  if (auto* own = qobject_cast<TavroStyle*>(style)) own->setScale(scale);
  // Fake palettes were built from the outgoing style's standard palette, so they are removed while
  // that style is still installed. No recursion is needed, as allWidgets already lists the
  // children.
  for (QWidget* widget : QApplication::allWidgets()) setFakeDisabled(widget, -1, false);
  QApplication::setPalette(style->standardPalette());
  // TavroOldStyle caches pictures under bare file names without its resource root, so entries left
  // by another style could be taken for its own.
  QPixmapCache::clear();
  QApplication::setStyle(style);
  for (QWidget* top : QApplication::topLevelWidgets()) scaleWidget(top, true, scale);
  // The host hears of the change last, when the widgets already have their new style and sizes.
  if (StyleHost* host = StyleHost::current()) {
    host->setStyleScale(scale);
    host->notifyStyleChanged();
  }
}

void setApplicationStyle(QStyle* style) {
  // A stored scale of 0 passes through here and is made automatic by resolveScale.
  setApplicationStyle(style, storedScale());
}

void installStyle(QStyle* style) {
  setApplicationStyle(style);
}

void installStyleScaled(QStyle* style, double scale) {
  setApplicationStyle(style, scale);
}

}  // namespace Tavro::Style
