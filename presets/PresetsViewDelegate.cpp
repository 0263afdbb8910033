/*
 * Draws a preset as a name strip above a picture, measures that cell and maps mouse events to its
 * parts; with names only, or without an image role, QItemDelegate does nearly all of this.
 * nameRect and pictureRect give the geometry for both painting and hit tests, and sizeHint must
 * leave room for them. One live button panel follows the hovered item, while a second serves as a
 * stamp that paints the buttons onto the others. Presses, double clicks and panel clicks leave
 * through areaClicked.
 */
#include "presets/PresetsViewDelegate.h"

#include "presets/PresetPictures.h"
#include "presets/PresetsLog.h"
#include "presets/PresetsViewPanel.h"
#include "style/StyleScaling.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace Tavro::XmlTools {

namespace {

constexpr int kUserPictureWidth = 30;
constexpr int kNameMargin = 7;
constexpr int kListHeightWithImage = 218;
constexpr int kListHeightWithout = 98;
constexpr int kListTextHeight = 18;
// Side of the square whose area a grid picture keeps whatever its aspect: at scale 1 an aspect of
// 4 gives 400 by 100, the same 40000 pixels.
constexpr int kGridBase = 200;

int scaled(double v, double s) {
  return int(std::lround(v * s));
}

// Other types, an empty variant included, give a null pixmap, which drawImage replaces with a
// placeholder.
QPixmap pixmapOf(const QVariant& v) {
  if (v.userType() == QMetaType::QImage) return QPixmap::fromImage(v.value<QImage>());
  if (v.userType() == QMetaType::QPixmap) return v.value<QPixmap>();
  return QPixmap();
}

}  // namespace

// With a view, both panels are children of its viewport, so their positions share the coordinates
// of option.rect. Only m_hover is connected, as m_stamp is just painted from.
PresetsViewDelegate::PresetsViewDelegate(QListView* view, QObject* parent) : QItemDelegate(parent), m_view(view) {
  QWidget* host = view ? view->viewport() : nullptr;
  m_hover = new PresetsViewPanel(host);
  m_stamp = new PresetsViewPanel(host);
  connect(m_hover, &PresetsViewPanel::btnClicked, this, &PresetsViewDelegate::areaClicked);
  m_clock = PresetPictures::clock();
  m_user = PresetPictures::userPicture();
}

PresetsViewDelegate::~PresetsViewDelegate() {
  qCDebug(lcPresets, "~PresetsViewDelegate() exec");
}

// An imageRole below 1 switches the pictures off: painting, sizes and mouse handling then act as
// for the name list.
void PresetsViewDelegate::setRoles(int imageRole, int flagsRole, int likedMask, int warningMask) {
  m_imageRole = imageRole;
  m_flagsRole = flagsRole;
  m_likedMask = likedMask;
  m_warningMask = warningMask;
}

// The zeros force sizeHint to work out the grid cell again; it does not notice a new m_aspect by
// itself.
void PresetsViewDelegate::resetCache() {
  m_itemWidth = 0;
  m_availWidth = 0;
  m_itemSize = QSize();
}

void PresetsViewDelegate::dropHoverPanel() {
  if (m_hover->isVisible()) m_hover->hide();
  // If the index stayed, a return of the mouse to the same item would not show the panel again.
  m_hover->setIndex(QModelIndex());
}

// textRectangle only measures here, so it needs no painter.
int PresetsViewDelegate::textHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return textRectangle(nullptr, option.rect, option.font, index.data(Qt::DisplayRole).toString()).height();
}

// Corner points are inclusive. With the top at 0 and a text height of 18, the name takes rows 0 to
// 19, row 20 is left for the dividing line, and pictureRect starts at row 21.
QRect PresetsViewDelegate::nameRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect& r = option.rect;
  return QRect(QPoint(r.left(), r.top()), QPoint(r.right(), r.top() + textHeight(option, index) + 1));
}

QRect PresetsViewDelegate::pictureRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect& r = option.rect;
  // The last row is kept free for the line that paint draws between list entries.
  const int bottom = m_mode == ImageList ? r.bottom() - 1 : r.bottom();
  return QRect(QPoint(r.left(), r.top() + textHeight(option, index) + 3), QPoint(r.right(), bottom));
}

// Sets each button's state afresh, on or off, since the same panel passes from item to item.
// Delete shows only for editable items.
void PresetsViewDelegate::preparePanel(PresetsViewPanel* panel, const QRect& area, const QModelIndex& index) const {
  const int flags = index.data(m_flagsRole).toInt();
  if (panel->size() != area.size()) panel->resize(area.size());
  panel->placeButtons();
  panel->button(PresetsViewPanel::Like)->setChecked(flags & m_likedMask);
  panel->button(PresetsViewPanel::Warning)->setVisible(flags & m_warningMask);
  panel->button(PresetsViewPanel::Delete)->setVisible(index.flags() & Qt::ItemIsEditable);
}

void PresetsViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (m_mode == NameList || m_imageRole < 1) {
    const_cast<PresetsViewDelegate*>(this)->dropHoverPanel();
    QItemDelegate::paint(painter, option, index);
    return;
  }
  painter->save();
  if (painter->hasClipping()) painter->setClipRect(option.rect, Qt::IntersectClip);
  const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
  painter->fillRect(option.rect, option.palette.brush(group, QPalette::Window));
  const QColor line = option.palette.color(QPalette::Active, QPalette::Midlight);
  const QRect& r = option.rect;
  const QRect name = nameRect(option, index);
  const QRect picture = pictureRect(option, index);
  const bool selected = option.state & QStyle::State_Selected;
  if (selected) painter->fillRect(name, option.palette.brush(group, QPalette::Highlight));

  const double s = Style::uiScale();
  const int margin = m_mode == ImageList ? scaled(kNameMargin, s) : 1;
  const QRect textArea(QPoint(r.left() + margin, r.top() + 1), QPoint(r.right() - 1, name.bottom() - 1));
  QStyleOptionViewItem textOption = option;
  textOption.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  drawDisplay(painter, textOption, textArea, index.data(Qt::DisplayRole).toString());
  if (!selected) {
    painter->setPen(line);
    painter->drawLine(r.left(), name.bottom() + 1, r.right(), name.bottom() + 1);
  }
  drawImage(painter, picture, index);
  if (selected) {
    // The frame is half a name strip wide. For a height of 20, d is 10: the left bar fills ten
    // columns, the white outline lies on its innermost one and the other line just inside that.
    // drawRect reaches one pixel past the right and bottom of its rectangle, hence the unequal
    // offsets.
    const int d = name.height() / 2;
    const int b = name.bottom() + 1;
    const QBrush highlight = option.palette.brush(group, QPalette::Highlight);
    painter->fillRect(QRect(QPoint(r.left(), b), QPoint(r.left() + d - 1, picture.bottom())), highlight);
    painter->fillRect(QRect(QPoint(r.right() + 1 - d, b), QPoint(r.right(), picture.bottom())), highlight);
    painter->fillRect(QRect(QPoint(r.left(), picture.bottom() + 1 - d), QPoint(r.right(), picture.bottom())),
                      highlight);
    painter->setPen(QPen(line, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(QPoint(r.left() + d, b + 1), QPoint(r.right() - d - 1, picture.bottom() - d - 1)));
    painter->setPen(QPen(Qt::white, 1));
    painter->drawRect(QRect(QPoint(r.left() + d - 1, b), QPoint(r.right() - d, picture.bottom() - d)));
  }
  if (m_mode == ImageList) {
    painter->setPen(line);
    painter->drawLine(r.left(), picture.bottom() + 1, r.right(), picture.bottom() + 1);
  }
  // With a button held the panel stays where it is, so it does not jump during a press or drag.
  if (QApplication::mouseButtons() == Qt::NoButton) {
    if (option.state & QStyle::State_MouseOver) {
      if (m_hover->index() != index) {
        m_hover->setIndex(index);
        preparePanel(m_hover, picture, index);
        m_hover->move(picture.topLeft());
        m_hover->show();
      }
    } else if (m_hover->index() == index || !m_hover->index().isValid()) {
      // Only the hovered item's own paint without the mouse drops the panel.
      const_cast<PresetsViewDelegate*>(this)->dropHoverPanel();
    }
  }
  // Tested after the hover step, which may just have given this item the live panel; stamping it
  // too would draw the buttons twice.
  if (m_hover->index() != index) {
    preparePanel(m_stamp, picture, index);
    // Painted button by button: a widget rendered into the list's paint
    // lands its children elsewhere on the screen than in a grab.
    m_stamp->paintButtons(painter, picture.topLeft());
  }
  painter->restore();
}

void PresetsViewDelegate::drawImage(QPainter* painter, const QRect& area, const QModelIndex& index) const {
  QPixmap pixmap = pixmapOf(index.data(m_imageRole));
  if (pixmap.isNull()) {
    const QPixmap& placeholder = m_imageLoaded ? m_clock : m_user;
    pixmap = placeholder.scaledToWidth(scaled(kUserPictureWidth, Style::uiScale()), Qt::SmoothTransformation);
  }
  painter->save();
  painter->setClipRect(area, Qt::IntersectClip);
  // A picture larger both ways is scaled to cover the area and the excess clipped. For 800 by 200
  // in an area of 200 by 100, f is 100/200, giving 400 by 100 with 100 pixels cut on each side.
  // Any other picture keeps its size and is centred.
  if (pixmap.width() > area.width() && pixmap.height() > area.height()) {
    const double areaRatio = double(area.width()) / area.height();
    const double pixRatio = double(pixmap.width()) / pixmap.height();
    const double f = areaRatio <= pixRatio ? double(area.height()) / pixmap.height()
                                           : double(area.width()) / pixmap.width();
    const QSize size(int(std::lround(pixmap.width() * f)), int(std::lround(pixmap.height() * f)));
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(target, pixmap);
  } else {
    QRect target(QPoint(0, 0), pixmap.size());
    target.moveCenter(area.center());
    painter->drawPixmap(target.topLeft(), pixmap);
  }
  painter->restore();
}

QSize PresetsViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (m_mode == NameList || m_imageRole < 1) return QItemDelegate::sizeHint(option, index);
  const double s = Style::uiScale();
  if (m_mode == ImageList) {
    const bool hasThumb = index.data(m_imageRole).isValid();
    const int height = scaled(hasThumb ? kListHeightWithImage : kListHeightWithout, s);
    if (!hasThumb) return QSize(option.rect.width(), height);
    const int vw = m_view ? m_view->viewport()->width() : option.rect.width();
    const int textH = scaled(kListTextHeight, s);
    // Limits the picture to about 1.2 times the viewport width. At scale 1, a width of 300 and an
    // aspect of 1 give maxH 360, a picture of 300 and a row of 318. At a width of 150, maxH is
    // 180, below the usual 200, and the row stays at 218.
    const int maxH = int(std::lround(vw / 5.0)) * 6;
    if (height - textH >= maxH) return QSize(option.rect.width(), height);
    const int pictureH = std::max(height - textH, std::min(maxH, int(std::lround(vw / m_aspect))));
    return QSize(option.rect.width(), pictureH + textH);
  }
  if (m_itemWidth == 0 || m_cachedScale != s) {
    const int base = scaled(kGridBase, s);
    m_itemWidth = int(std::lround(std::sqrt(double(base) * base * m_aspect)));
    m_availWidth = 0;
    m_itemSize = QSize(m_itemWidth, int(std::lround(m_itemWidth / m_aspect)));
  }
  if (m_view) {
    const int spacing = m_view->spacing();
    const int avail = m_view->viewport()->width() - 1 - spacing;
    if (avail != m_availWidth) {
      int w = m_itemWidth;
      const int cell = w + spacing;
      // Shares the leftover width among the columns. A viewport of 651 with spacing 10 leaves 640;
      // cells of 210 fit three times, and the remaining 10 adds 3 to each item, now 203 wide. If
      // not even one cell fits, the plain width stays.
      if (avail >= cell) {
        const int n = avail / cell;
        w += (avail % cell) / n;
      }
      m_availWidth = avail;
      m_itemSize = QSize(w, int(std::lround(w / m_aspect)));
    }
  }
  // m_cachedScale is updated only here because the item width above is checked against it as well.
  if (m_cachedScale != s) {
    m_cachedScale = s;
    m_textHeight = textHeight(option, index);
  }
  if (m_imageLoaded) return QSize(m_itemSize.width(), m_itemSize.height() + m_textHeight + 3);
  return QSize(m_itemSize.width(), scaled(kListHeightWithout, s));
}

bool PresetsViewDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
  const Qt::ItemFlags flags = index.flags();
  if (!(flags & Qt::ItemIsSelectable) || !(flags & Qt::ItemIsEnabled))
    return QItemDelegate::editorEvent(event, model, option, index);
  const QEvent::Type type = event->type();
  // Sent for any mouse button and in each mode, before the hit test.
  if (type == QEvent::MouseButtonPress) emit areaClicked(PressArea, index);
  if (m_mode == NameList || m_imageRole < 1) {
    if (type == QEvent::MouseButtonDblClick) {
      emit areaClicked(NameArea, index);
      return true;
    }
  } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
             type == QEvent::MouseButtonDblClick) {
    const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
    const int area = nameRect(option, index).contains(pos)      ? NameArea
                     : pictureRect(option, index).contains(pos) ? PictureArea
                                                                : 0;
    if (type == QEvent::MouseButtonDblClick && area) {
      emit areaClicked(area, index);
      // True tells the view that the event is used up, so a double click does not open the name
      // editor.
      return true;
    }
    // Presses and releases skip QItemDelegate, and false leaves them to the view for selection.
    return false;
  }
  return QItemDelegate::editorEvent(event, model, option, index);
}

void PresetsViewDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
  if (m_mode == NameList || m_imageRole < 1) {
    QItemDelegate::updateEditorGeometry(editor, option, index);
    return;
  }
  const QRect& r = option.rect;
  editor->setGeometry(
      QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.top() + textHeight(option, index))));
}

void PresetsViewDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  QItemDelegate::setModelData(editor, model, index);
  // Sent after the base class has written to the model, so a receiver can read the new name; it is
  // sent for unchanged text too.
  emit const_cast<PresetsViewDelegate*>(this)->itemRenamed(index);
}

}  // namespace Tavro::XmlTools
