/*
 * Lays a palette's items out along one axis, chosen by the orientation, and reports its sizes to
 * Qt through the QLayout overrides. The sizes and records are mutable caches, so the const size
 * queries can have the const compute() fill them. The private helpers turn a size into lengths
 * along and across the palette and back, so the same arithmetic can serve a row and a column.
 */
#pragma once
// The single row or column of a tool palette: a handle length at the start
// when the palette is movable, the items at their hint lengths, and any
// extra length shared among the items that stretch.

#include <QLayout>
#include <QList>
#include <QPoint>
#include <QVector>

#include <optional>

class QAction;

namespace Tavro::GUI {

class ToolPalette;

class ToolPaletteLayout : public QLayout {
public:
  struct Record {
    QSize hint;
    QSize maximum;
    QSize minimum;
    bool expands = false;
  };

  explicit ToolPaletteLayout(ToolPalette* palette);
  ~ToolPaletteLayout() override;

  void insertAction(int index, QAction* action);
  QAction* insertSpacer(int index);

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;
  Qt::Orientations expandingDirections() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  void invalidate() override;
  void setGeometry(const QRect& rect) override;

  Qt::Orientation orientation() const { return m_orientation; }
  void setOrientation(Qt::Orientation orientation) { m_orientation = orientation; }
  bool isMovable() const { return m_movable; }
  void setMovable(bool movable) { m_movable = movable; }
  QSize iconSize() const { return m_iconSize; }
  void setIconSize(const QSize& size) { m_iconSize = size; }
  const QVector<Record>& records() const { return m_records; }
  int handleLength() const;

  // Empty means no press is recorded, which a press at (0, 0) could not be told from in a plain
  // QPoint.
  std::optional<QPoint> pressPos;

private:
  void compute() const;
  // A 40 by 24 size is 40 along and 24 across in a horizontal palette, 24 along and 40 across in a
  // vertical one.
  int along(const QSize& s) const { return m_orientation == Qt::Horizontal ? s.width() : s.height(); }
  int across(const QSize& s) const { return m_orientation == Qt::Horizontal ? s.height() : s.width(); }
  // Undoes along and across: make(40, 24) is 40 wide when horizontal, 40 tall when vertical.
  QSize make(int a, int c) const { return m_orientation == Qt::Horizontal ? QSize(a, c) : QSize(c, a); }

  ToolPalette* m_palette;
  QList<QLayoutItem*> m_items;
  Qt::Orientation m_orientation = Qt::Vertical;
  bool m_movable = true;
  mutable bool m_dirty = true;
  // Negative sizes are invalid to Qt, so these starting values cannot pass for a computed size of
  // zero.
  mutable QSize m_minimum{-1, -1};
  mutable QSize m_hint{-1, -1};
  mutable QSize m_maximum{-1, -1};
  QSize m_iconSize;
  mutable QVector<Record> m_records;
};

}  // namespace Tavro::GUI
