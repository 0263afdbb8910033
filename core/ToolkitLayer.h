#pragma once
// Three services that the interface needs from the toolkit beyond stock Qt 5:
// handing the rest of a mouse press to another widget, switching a combo box
// between editable and not without losing its state, and reading or clearing
// an item view's hovered index. They sit below the style and widget
// libraries, which both call them.

#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;
class QComboBox;
class QWidget;

// The record of the widget that holds the current left mouse press; null
// between presses. An application event filter keeps it: it is set on the
// press, and after someone assigns another widget to it the rest of the press
// (moves and the release) goes to that widget, in its own coordinates. The
// record clears itself on the release and when its widget is destroyed.
QPointer<QWidget>& tavro_qt_button_down();

// Makes the combo box editable or not. With keepState the items and the
// current index survive the switch.
void tavro_setEditable(QComboBox* combo, bool editable, bool keepState);

// Access to the hovered index of an item view, which follows the hover
// events of its viewport. Assigning an invalid index sends the viewport a
// hover-leave, which also clears the view's own hover highlight.
class TavroHoverIndex {
public:
  explicit TavroHoverIndex(QAbstractItemView* view);
  operator const QPersistentModelIndex&() const;
  const QPersistentModelIndex& index() const;
  TavroHoverIndex& operator=(const QModelIndex& index);

private:
  QAbstractItemView* m_view;
};

// The view starts being followed on its first call; the index is then taken
// from the pointer's current position.
TavroHoverIndex tavro_hover(QAbstractItemView* view);

namespace Tavro::GUI {

// Gives the rest of the current mouse press to the widget (see
// tavro_qt_button_down).
void handOverPress(QWidget* widget);

}  // namespace Tavro::GUI
