#pragma once
// Icons by name prefix and state suffix, pictures and cursors at the
// interface scale, and the small helpers that widget code uses with them.

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QAbstractButton;
class QComboBox;
class QSvgRenderer;
class QWidget;

namespace Tavro::Style {

// The icon of a prefix: an absolute prefix is built at once (with warnings);
// a relative one gets an engine that follows style and scale changes. Null
// when no picture was found.
QIcon iconByPrefix(const QString& prefix, const QSize& size);
// The icon from the state files of one absolute prefix.
QIcon iconByPrefixAbs(const QString& prefix, const QSize& size, bool warn);
// The icon of a relative prefix under the application style's root, then
// under the fallback roots of that style.
QIcon loadIconForEngine(const QString& prefix, const QSize& size);

// Loads a picture at the size; an invalid size (a side below 1) means the
// natural size times the interface scale. True when out is not null.
bool loadPixmap(QPixmap* out, const QString& path, const QSize& size, bool flag = false);
bool loadPixmap(QPixmap* out, const QString& path);
QPixmap renderSvgPixmap(QSvgRenderer& renderer, const QSize& size, double scale);
QPixmap loadScaledPixmap(const QString& path, const QSize& size, double scale);
// The picture painted at the opacity on a transparent picture of its size.
QPixmap pixmapWithOpacity(const QPixmap& pixmap, double opacity);
// The cursor of ":/cursors/<name>"; the default cursor when the picture is
// missing. The hot spot is not scaled.
QCursor loadCursor(const char* name, int hotX = -1, int hotY = -1, const QSize& size = QSize(-1, -1));

void setButtonShape(QWidget* widget, const char* shape);
void setButtonIcon(QAbstractButton* button, const char* icon, const char* shape, const QSize& size = QSize(-1, -1));
// The application icon as a picture of the width (times the interface scale
// when scaled); null without an application icon.
QPixmap appIconPixmap(int width, bool scaled);
// Switches a combo box between editable and not, keeping items and index.
void setComboEditable(QComboBox* combo, bool editable, bool flag);

}  // namespace Tavro::Style

namespace Tavro::GUI {

// The window flags of the interface's dialogs.
Qt::WindowFlags defaultDialogFlags();
// A constant switch between two variants of a look; the true one is in force.
bool alwaysTrue();

}  // namespace Tavro::GUI
