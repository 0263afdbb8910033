/*
 * Turns a name prefix into a QIcon by probing for files that add state suffixes to it, and loads
 * single pictures and cursors. A relative prefix goes from iconByPrefix into a StyleIconEngine,
 * which calls back into loadIconForEngine; that tries one root after another through
 * iconByPrefixAbs, the same function an absolute prefix reaches directly. There one of three file
 * families is chosen, and its states are read through StateFiles at a single size and scale. A
 * failed load ends as a null icon, a null pixmap or the default cursor, so callers have to test
 * for it.
 */
#include "style/StyleIcons.h"

#include "core/StyleHost.h"
#include "core/ToolkitLayer.h"
#include "style/StyleHelpers.h"
#include "style/StyleIconEngine.h"
#include "style/StyleScaling.h"
#include "style/TavroStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace Tavro::Style {

namespace {

bool isInvalidSize(const QSize& size) {
  return size.width() < 1 || size.height() < 1;
}

// Builds the icon of one prefix from its state files at one size and scale.
class StateFiles {
public:
  StateFiles(const QString& prefix, const QSize& size, double scale) : m_prefix(prefix), m_size(size), m_scale(scale) {}

  bool svgExists(const char* suffix) const { return QFile::exists(m_prefix + QLatin1String(suffix)); }
  // An SVG counts as loaded when it exists and the renderer reads it.
  bool svg(const char* suffix, QPixmap* out) const {
    // On either failure out keeps its old value; svgStates depends on this, as it stores the
    // fallback there first.
    const QString file = m_prefix + QLatin1String(suffix);
    if (!QFile::exists(file)) return false;
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) return false;
    *out = renderSvgPixmap(renderer, m_size, m_scale);
    return true;
  }
  QPixmap png(const char* suffix) const { return loadScaledPixmap(m_prefix + QLatin1String(suffix), m_size, m_scale); }
  QString name(const char* suffix) const { return m_prefix + QLatin1String(suffix); }

private:
  QString m_prefix;
  QSize m_size;
  double m_scale;
};

void warnFailed(const char* format, const QString& text) {
  // The temporary byte array lives until the call ends, so the pointer stays valid. The format
  // must hold exactly one %s.
  qWarning(format, text.toUtf8().constData());
}

// The pictures of one icon state: missing hovered falls back to normal,
// missing clicked to hovered.
struct StatePixmaps {
  QPixmap normal;
  QPixmap hovered;
  QPixmap clicked;
  QPixmap disabled;
};

// A missing SVG disabled picture is the normal one faded.
constexpr double kDisabledOpacity = 0.25;

StatePixmaps svgStates(const StateFiles& files, const QPixmap& normal, const char* hovered, const char* clicked,
                       const char* disabled) {
  StatePixmaps states{normal, normal, QPixmap(), QPixmap()};
  files.svg(hovered, &states.hovered);
  // Copied only after the hovered load, so that clicked inherits the final hovered picture: with
  // only a hovered file both show it, with neither file both show normal.
  states.clicked = states.hovered;
  files.svg(clicked, &states.clicked);
  if (!files.svg(disabled, &states.disabled)) states.disabled = pixmapWithOpacity(normal, kDisabledOpacity);
  return states;
}

// A missing PNG disabled picture stays null.
StatePixmaps pngStates(const StateFiles& files, const QPixmap& normal, const char* hovered, const char* clicked,
                       const char* disabled) {
  StatePixmaps states{normal, files.png(hovered), QPixmap(), QPixmap()};
  // Settled before clicked is read, since clicked falls back to this value.
  if (states.hovered.isNull()) states.hovered = normal;
  states.clicked = files.png(clicked);
  if (states.clicked.isNull()) states.clicked = states.hovered;
  states.disabled = files.png(disabled);
  return states;
}

// Hover is stored as QIcon::Active and pressed as QIcon::Selected, so drawing code has to ask for
// those modes to get them.
void addStates(QIcon& icon, const StatePixmaps& states, QIcon::State state) {
  icon.addPixmap(states.normal, QIcon::Normal, state);
  icon.addPixmap(states.hovered, QIcon::Active, state);
  icon.addPixmap(states.clicked, QIcon::Selected, state);
  if (!states.disabled.isNull()) icon.addPixmap(states.disabled, QIcon::Disabled, state);
}

QIcon svgFamily(const StateFiles& files, bool warn) {
  QIcon icon;
  QPixmap n;
  if (!files.svg("-normal.svg", &n)) {
    if (warn) warnFailed("Style::iconByPrefixAbsSvg('%s') is failed\n", files.name("-normal.svg"));
    return QIcon();
  }
  const StatePixmaps off = svgStates(files, n, "-normal-hovered.svg", "-normal-clicked.svg", "-normal-disabled.svg");
  addStates(icon, off, QIcon::Off);

  QPixmap k;
  // An absent checked file is an ordinary case and stays silent; one that exists but cannot be
  // read takes the same fallback with a warning.
  if (!files.svgExists("-checked.svg")) {
    icon.addPixmap(off.clicked, QIcon::Active, QIcon::On);
    return icon;
  }
  if (!files.svg("-checked.svg", &k)) {
    icon.addPixmap(off.clicked, QIcon::Active, QIcon::On);
    if (warn) warnFailed("Style::iconByPrefixAbsSvg('%s') is failed\n", files.name("-checked.svg"));
    return icon;
  }
  // Fallbacks start from the checked picture, so a missing hovered file here does not bring back
  // the unchecked look.
  addStates(icon, svgStates(files, k, "-checked-hovered.svg", "-checked-clicked.svg", "-checked-disabled.svg"),
            QIcon::On);
  return icon;
}

// The plain family has no checked pictures: its clicked picture stands for
// the hovered checked state.
QIcon plainPngFamily(const StateFiles& files, const QPixmap& n) {
  QIcon icon;
  const StatePixmaps states = pngStates(files, n, "-hover.png", "-clicked.png", "-disabled.png");
  icon.addPixmap(states.normal, QIcon::Normal, QIcon::Off);
  icon.addPixmap(states.hovered, QIcon::Active, QIcon::Off);
  // Selected is left unset here, unlike in addStates. This picture is not null, since pngStates
  // falls back to hovered and then to normal.
  icon.addPixmap(states.clicked, QIcon::Active, QIcon::On);
  if (!states.disabled.isNull()) icon.addPixmap(states.disabled, QIcon::Disabled, QIcon::Off);
  return icon;
}

QIcon pngFamily(const StateFiles& files, const QPixmap& n) {
  QIcon icon;
  const StatePixmaps off = pngStates(files, n, "-normal-hovered.png", "-normal-clicked.png", "-normal-disabled.png");
  addStates(icon, off, QIcon::Off);
  const QPixmap k = files.png("-checked.png");
  if (k.isNull()) {
    icon.addPixmap(off.clicked, QIcon::Active, QIcon::On);
    return icon;
  }
  addStates(icon, pngStates(files, k, "-checked-hovered.png", "-checked-clicked.png", "-checked-disabled.png"),
            QIcon::On);
  return icon;
}

}  // namespace

QIcon iconByPrefixAbs(const QString& prefix, const QSize& size, bool warn) {
  registerStyleResources();
  if (prefix.isEmpty()) return QIcon();
  const StateFiles files(prefix, size, uiScale());
  // For the prefix "x" the order is x-normal.svg, x.png, x-normal.png, and the first hit settles
  // the family. For the SVG its existence is enough: if it cannot be read, the result is null and
  // no PNG is tried.
  if (files.svgExists("-normal.svg")) return svgFamily(files, warn);
  const QPixmap plain = files.png(".png");
  if (!plain.isNull()) return plainPngFamily(files, plain);
  const QPixmap normal = files.png("-normal.png");
  if (!normal.isNull()) return pngFamily(files, normal);
  if (warn) warnFailed("Style::iconByPrefixAbs('%s') is failed\n", prefix + QStringLiteral("-normal.*"));
  return QIcon();
}

// With no application style the root is empty and the prefix is tried as it stands. The single
// attempts do not warn, since a miss at one root is normal; one warning follows when the last root
// has failed too.
QIcon loadIconForEngine(const QString& prefix, const QSize& size) {
  const QStyle* style = QApplication::style();
  const QString root = style ? style->property("ResourcePath").toString() : QString();
  QIcon icon = iconByPrefixAbs(root + prefix, size, false);
  const QString name = style ? style->objectName() : QString();
  QStringList fallbacks;
  // ModernGray tries DarkStyle, MidStyle and TavroStyle in that order, MidStyle tries DarkStyle
  // and TavroStyle, and other names just TavroStyle, which itself has no fallback.
  if (name == QLatin1String("ModernGray"))
    fallbacks << QStringLiteral(":/Styles/DarkStyle/") << QStringLiteral(":/Styles/MidStyle/");
  else if (name == QLatin1String("MidStyle"))
    fallbacks << QStringLiteral(":/Styles/DarkStyle/");
  if (name != QLatin1String("TavroStyle")) fallbacks << QStringLiteral(":/Styles/TavroStyle/");
  for (const QString& fallback : fallbacks) {
    if (!icon.isNull()) break;
    icon = iconByPrefixAbs(fallback + prefix, size, false);
  }
  if (icon.isNull()) warnFailed("Style::loadIconForEngine('%s') is failed\n", prefix);
  return icon;
}

QIcon iconByPrefix(const QString& prefix, const QSize& size) {
  if (isAbsoluteResourceName(prefix)) return iconByPrefixAbs(prefix, size, true);
  auto* engine = new StyleIconEngine(prefix, size);
  // A plain null icon lets the caller test isNull. No QIcon owns the engine yet, so it has to be
  // deleted here; without an engine, a later style change cannot bring this icon back.
  if (engine->icon().isNull()) {
    delete engine;
    return QIcon();
  }
  return QIcon(engine);
}

QPixmap renderSvgPixmap(QSvgRenderer& renderer, const QSize& size, double scale) {
  const QSize natural = isInvalidSize(size) ? renderer.defaultSize() : size;
  // The product is cut to whole pixels: 15 at scale 1.25 is 18.75 and gives 18.
  QImage image(int(natural.width() * scale), int(natural.height() * scale), QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, so it must be cleared before drawing.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  return QPixmap::fromImage(image);
}

QPixmap loadScaledPixmap(const QString& path, const QSize& size, double scale) {
  QPixmap picture(path);
  if (scale == 1.0 || picture.isNull()) return picture;
  // Width follows height here: 32 by 20 at scale 1.5 becomes 48 by 30. With a valid size both
  // sides are set and the proportions may change.
  if (isInvalidSize(size)) return picture.scaledToHeight(int(picture.height() * scale), Qt::SmoothTransformation);
  return picture.scaled(int(size.width() * scale), int(size.height() * scale), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

bool loadPixmap(QPixmap* out, const QString& path, const QSize& size, bool) {
  registerStyleResources();
  const double factor = isInvalidSize(size) ? uiScale() : 1.0;
  if (path.right(4).compare(QLatin1String(".svg"), Qt::CaseInsensitive) == 0) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
      *out = QPixmap();
      return false;
    }
    *out = renderSvgPixmap(renderer, size, factor);
  } else {
    *out = loadScaledPixmap(path, size, factor);
  }
  return !out->isNull();
}

bool loadPixmap(QPixmap* out, const QString& path) {
  return loadPixmap(out, path, QSize(-1, -1));
}

QPixmap pixmapWithOpacity(const QPixmap& pixmap, double opacity) {
  QImage image(pixmap.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setOpacity(opacity);
  painter.drawPixmap(0, 0, pixmap);
  painter.end();
  return QPixmap::fromImage(image);
}

QCursor loadCursor(const char* name, int hotX, int hotY, const QSize& size) {
  registerStyleResources();
  // One negative side discards the other too, so QSize(32, -1) asks for the natural size at the
  // interface scale.
  const QSize request = (size.width() < 0 || size.height() < 0) ? QSize(-1, -1) : size;
  QPixmap picture;
  loadPixmap(&picture, QStringLiteral(":/cursors/") + QString::fromUtf8(name), request);
  if (picture.isNull()) return QCursor();
  // A hot spot of -1, -1 makes Qt use the picture's centre.
  return QCursor(picture, hotX, hotY);
}

void setButtonShape(QWidget* widget, const char* shape) {
  widget->setProperty("tavroShape", QString::fromLatin1(shape));
  // The 512 by 512 request is an upper bound that lets the icon report its own size. The icon has
  // to be set before this call, or the icon size stays as it was.
  if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->icon().isNull())
    button->setIconSize(button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off));
}

void setButtonIcon(QAbstractButton* button, const char* icon, const char* shape, const QSize& size) {
  button->setProperty("tavroShape", QString::fromLatin1(shape));
  button->setProperty("tavroIcon", QString::fromUtf8(icon));
  button->setProperty("tavroIconSize", size);
  button->setIcon(iconByPrefix(QString::fromUtf8(icon), size));
}

QPixmap appIconPixmap(int width, bool scaled) {
  if (scaled) width = int(std::round(width * uiScale()));
  const StyleHost* host = StyleHost::current();
  const QIcon icon = host ? host->productIcon() : QIcon();
  if (icon.isNull()) return QPixmap();
  const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
  // The first listed size that is wide enough wins: for 40 out of 16, 32 and 64, the 64 picture is
  // shrunk, which looks better than enlarging the 32 one. An exact width is returned without
  // resampling.
  for (const QSize& s : sizes) {
    if (s.width() < width) continue;
    if (s.width() == width) return icon.pixmap(s);
    return icon.pixmap(s).scaledToWidth(width, Qt::SmoothTransformation);
  }
  if (sizes.isEmpty()) return QPixmap();
  // No size is wide enough, so the first listed one is enlarged.
  return icon.pixmap(sizes.first()).scaledToWidth(width, Qt::SmoothTransformation);
}

void setComboEditable(QComboBox* combo, bool editable, bool flag) {
  tavro_setEditable(combo, editable, flag);
}

}  // namespace Tavro::Style

namespace Tavro::GUI {

Qt::WindowFlags defaultDialogFlags() {
  return Qt::Dialog;
}

bool alwaysTrue() {
  return true;
}

}  // namespace Tavro::GUI
