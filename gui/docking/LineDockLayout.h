#pragma once
// The layout of a strip: one row or column of widgets, splitters between
// resizable neighbours, pinned widgets kept at the two ends while the rest
// scrolls under them, and the sizes the strip needs. It is also the body of
// a floating dock.

#include "gui/docking/DockSideData.h"
#include "gui/docking/DockTypes.h"
#include "gui/docking/LineDockPass.h"

#include <QLayout>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QVector>

namespace Tavro::GUI {

class DockPanelGroupLayout;
class LineDockScrollBar;

class LineDockLayout : public QLayout {
  Q_OBJECT
public:
  using Record = LineRecord;

  LineDockLayout(int area, QWidget* dock);
  ~LineDockLayout() override;

  void invalidate() override;
  void addItem(QLayoutItem* item) override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  void setGeometry(const QRect& rect) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;
  QSize sizeHint() const override;
  Qt::Orientations expandingDirections() const override;

  int insertWidget(int index, QWidget* widget, bool show, bool scrollTo);
  int insertItem(int index, QLayoutItem* item, bool show);
  QSize sizeFor(Qt::Orientation orientation) const;
  void setSideSizes(const PDockSideData& sides);
  // Adds size requests from outside (SizeRequest bits) and invalidates when
  // any are set.
  void invalidateWith(int flags);
  bool splitterAt(const QPoint& globalPos);
  bool dragSplitter(const QPoint& globalPos);
  bool updateSplitterCursor(const QPoint& globalPos);
  fDockArea commonAllowedAreas() const;
  bool isGroupHidden(const DockPanelGroupLayout* group) const;
  void updateStyleMetrics();
  void endSplitterDrag();

  Qt::Orientation orientation() const;
  int area() const { return m_area; }
  int kind() const { return m_kind; }
  LineDockScrollBar* scrollBar() const { return m_scrollBar; }
  const QMap<int, QRect>& splitters() const { return m_splitters; }
  const QVector<Record>& records() const { return m_records; }
  int overflow() const { return m_overflow; }
  int scrollOffset() const { return m_scrollOffset; }
  QRect leadingEdge() const { return m_leadingEdge; }
  QRect trailingEdge() const { return m_trailingEdge; }
  QSize transposedMinimum() const { return m_transposedMinimum; }
  PDockSideData sideSizes() const { return m_sideSizes; }

  bool dragging = false;
  int activeSplitter = -1;
  QPoint lastDragPos;
  int requestFlags = 0;  // SizeRequest bits for the next pass
  bool hovering = false;
  bool resizeFromStart = false;

signals:
  void FloatingDockAdjustSize();
  void scrollToWidget(const QWidget* widget);

public slots:
  void onValueChanged(int value);
  void onChildGroupTabChanged(int);
  void onScrollToWidget(const QWidget* widget);
  void onShowScrollBar();
  void onScrollGroup();

private:
  void calculateSizes() const;
  int along(const QSize& s) const;
  int across(const QSize& s) const;
  int along(const QPoint& p) const;
  QSize make(int alongValue, int acrossValue) const;
  bool isFloating() const;
  int scrollBarCounts() const;
  int scrollBarExtent() const;
  // The steps of setGeometry that touch widgets: the style's gaps, the
  // record an item asked to be scrolled to (the request is taken), the
  // scroll bar shown beside the view (the view left without it), and the
  // rectangles given to the widgets.
  LineGaps passGaps() const;
  int takeScrollRequest(const QVector<Record>& recs);
  QRect showScrollBar(const QRect& view, int overflow);
  void applyPlacement(const QVector<Record>& recs, const QVector<QRect>& rects, QRect view);

  QList<QLayoutItem*> m_items;
  QMap<int, QRect> m_splitters;
  int m_area;
  int m_kind = GroupType | PaletteType;
  LineDockScrollBar* m_scrollBar;
  mutable bool m_dirty = true;
  int m_overflow = 0;
  int m_scrollOffset = 0;
  mutable QVector<Record> m_records;
  mutable QSize m_hint{-1, -1};
  mutable QSize m_minimum{0, 0};
  mutable QSize m_maximum{0, 0};
  mutable QSize m_transposedMinimum{-1, -1};
  bool m_inPass = false;
  PDockSideData m_sideSizes;
  QRect m_leadingEdge;
  QRect m_trailingEdge;
};

}  // namespace Tavro::GUI
