#pragma once
// The layout items of a tool palette: each stands for one action. The kinds
// make the widget: a tool button, the widget of a widget action, a
// separator line, or a stretchable spacer.

#include <QPointer>
#include <QWidgetItem>

class QAction;
class QWidgetAction;

namespace Tavro::GUI {

class ToolPalette;

class ToolPaletteItem : public QWidgetItem {
public:
  ToolPaletteItem(QWidget* widget, QAction* action) : QWidgetItem(widget), m_action(action) {}
  bool isEmpty() const override;
  QAction* action() const { return m_action; }

protected:
  QPointer<QAction> m_action;
};

class ToolPaletteButtonItem : public ToolPaletteItem {
public:
  ToolPaletteButtonItem(ToolPalette* palette, QAction* action);
  ~ToolPaletteButtonItem() override;
};

class ToolPaletteWidgetItem : public ToolPaletteItem {
public:
  ToolPaletteWidgetItem(QWidget* widget, QWidgetAction* action);
  ~ToolPaletteWidgetItem() override;
};

class ToolPaletteSeparatorItem : public ToolPaletteItem {
public:
  ToolPaletteSeparatorItem(ToolPalette* palette, QAction* action);
  ~ToolPaletteSeparatorItem() override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  Qt::Orientations expandingDirections() const override;

private:
  Qt::Orientation orientation() const;
  int extent() const;
  ToolPalette* m_palette;
};

class ToolPaletteSpacerItem : public ToolPaletteItem {
public:
  explicit ToolPaletteSpacerItem(ToolPalette* palette);
  ~ToolPaletteSpacerItem() override;
};

}  // namespace Tavro::GUI
