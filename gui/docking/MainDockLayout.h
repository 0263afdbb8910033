#pragma once
// The layout of the main window: from the outside in, lines of plain widgets,
// then lines of dock strips, and the central widget in what is left. A
// resizable dock line is followed by a gap, its handle, that the user drags.

#include "gui/docking/DockSideData.h"

#include <QLayout>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QPoint>
#include <QRect>

namespace Tavro::GUI {

class LineDock;

class MainDockLayout : public QLayout {
  Q_OBJECT
public:
  // Index of a side in the line lists.
  enum Side { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  static constexpr int kSides = 4;
  static int sideOf(int area);  // 1, 2, 4, 8 -> Side; -1 otherwise
  static int areaOf(Side side) { return 1 << side; }

  // Four parallel lists of slots; index i of the four is line i, line 0 the
  // outermost.
  struct Lines {
    QList<QLayoutItem*> side[kSides];
    int count() const { return side[0].size(); }
    void insertLine(int index);
    void removeLine(int index);
  };

  explicit MainDockLayout(QWidget* parent);
  ~MainDockLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void invalidate() override;
  void setGeometry(const QRect& rect) override;

  void setCentralItem(QLayoutItem* item) { m_central = item; }
  QLayoutItem* centralItem() const { return m_central; }

  void addDock(int area, QWidget* widget, int line, int position);
  void insertLine(int line, int area, LineDock* dock);
  void insertFixed(int line, int area, QWidget* widget);
  void removeDock(QWidget* dock);
  int areaOf(const QWidget* widget) const;
  QSize centralMinimumSize() const;
  int handleAt(const QPoint& globalPos);
  bool resizeLine(int dx, int dy, int step);

  const Lines& dockLines() const { return m_dockLines; }
  const QMap<int, QRect>& handles(int side) const { return m_handles[side]; }
  QRect centreRect() const { return m_centre; }
  QRect dockRect() const { return m_dockRect; }
  QPoint topLeftOffset() const { return m_topLeftOffset; }
  QPoint topRightOffset() const { return m_topRightOffset; }
  // The global points the pinned floating docks take.
  QPoint topLeftCorner() const;
  QPoint topRightCorner() const;
  void emitCornerSignals();

  // The state of a handle drag, kept for the main window's mouse handlers.
  bool dragging = false;
  int pressLine = -1;
  int pressArea = 0;
  QPoint pressPos;
  bool cursorSet = false;

signals:
  void newTopLeft(const QPoint& topLeft);
  void newTopRight(const QPoint& topRight);

private:
  void insertInto(Lines& lines, int line, int side, QLayoutItem* item);
  int splitterWidth() const;

  QLayoutItem* m_central = nullptr;
  Lines m_widgetLines;
  Lines m_dockLines;
  QMap<int, QRect> m_handles[kSides];
  QRect m_centre;
  QRect m_dockRect;
  PDockSideData m_sideData[kSides];
  QMargins m_centralMargins;
  QPoint m_topLeftOffset;
  QPoint m_topRightOffset;
};

}  // namespace Tavro::GUI
