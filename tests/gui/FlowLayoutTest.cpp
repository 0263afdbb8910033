/*
 * Checks a wrapping layout with items of fixed size that remember the rectangle they are given,
 * and compares positions and size hints with numbers worked out by hand. No window is needed:
 * setGeometry() places the items at once, and the tests read them through the pointers from
 * fill().
 */
#include "gui/FlowLayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <gtest/gtest.h>

namespace {

// A layout item of a fixed size that records where it was put.
class Box : public QLayoutItem {
public:
  explicit Box(QSize s) : m_size(s) {}
  QSize sizeHint() const override { return m_size; }
  QSize minimumSize() const override { return m_size; }
  QSize maximumSize() const override { return m_size; }
  Qt::Orientations expandingDirections() const override { return {}; }
  void setGeometry(const QRect& r) override { m_rect = r; }
  QRect geometry() const override { return m_rect; }
  // Layouts commonly skip items that call themselves empty.
  bool isEmpty() const override { return false; }

private:
  QSize m_size;
  QRect m_rect;
};

// The result keeps the order of insertion, so boxes[i] is the item placed i-th.
std::vector<Box*> fill(FlowLayout& layout, int n, QSize size) {
  std::vector<Box*> boxes;
  for (int i = 0; i < n; ++i) {
    boxes.push_back(new Box(size));
    layout.addItem(boxes.back());
  }
  return boxes;
}

TEST(FlowLayout, EmptyLayoutSizes) {
  FlowLayout layout(3, 1, 1);
  // Twice the margin of 3 is 6; the empty minimum is one less, as if 6 were added to a default
  // QSize of -1 by -1.
  EXPECT_EQ(layout.minimumSize(), QSize(5, 5));
  EXPECT_EQ(layout.maximumSize(), QSize(6, 6));
  EXPECT_EQ(layout.sizeHint(), QSize(6, 6));
  EXPECT_EQ(layout.heightForWidth(100), 6);
}

TEST(FlowLayout, WrapsWhenTheNextItemCrossesTheEdge) {
  FlowLayout layout(0, 1, 1);
  auto boxes = fill(layout, 3, QSize(30, 20));
  layout.setGeometry(QRect(0, 0, 100, 50));
  EXPECT_EQ(boxes[0]->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(boxes[1]->geometry().topLeft(), QPoint(31, 0));
  EXPECT_EQ(boxes[2]->geometry().topLeft(), QPoint(62, 0));
  layout.setGeometry(QRect(0, 0, 61, 50));
  // Two items need 30 + 1 + 30 = 61, so the third starts a row at 20 + 1 = 21.
  EXPECT_EQ(boxes[2]->geometry().topLeft(), QPoint(0, 21));
  layout.setGeometry(QRect(0, 0, 92, 50));  // exactly as wide: fits
  EXPECT_EQ(boxes[2]->geometry().topLeft(), QPoint(62, 0));
  // Asked while the layout is 92 wide, so the answer must depend on the argument alone: 20 + 1 +
  // 20.
  EXPECT_EQ(layout.heightForWidth(61), 41);
}

TEST(FlowLayout, RightAndVerticallyCentred) {
  FlowLayout layout(0, 1, 1);
  layout.alignment = Qt::AlignRight | Qt::AlignVCenter;
  auto boxes = fill(layout, 3, QSize(30, 20));  // 92 wide with the spacings
  layout.setGeometry(QRect(0, 0, 200, 40));
  // 200 - 92 = 108 across, (40 - 20) / 2 = 10 down.
  EXPECT_EQ(boxes[0]->geometry().topLeft(), QPoint(108, 10));
}

TEST(FlowLayout, RowsArePulledTogetherToFit) {
  FlowLayout layout(0, 0, 5);
  auto boxes = fill(layout, 4, QSize(50, 20));  // one per row in 60 pixels
  // With the full spacing the rows need 4 * 20 + 3 * 5 = 95 pixels; in 80 the spacing shrinks to
  // nothing.
  layout.setGeometry(QRect(0, 0, 60, 80));
  EXPECT_EQ(boxes[0]->geometry().top(), 0);
  EXPECT_EQ(boxes[1]->geometry().top(), 20);
  EXPECT_EQ(boxes[2]->geometry().top(), 40);
  EXPECT_EQ(boxes[3]->geometry().top(), 60);
}

TEST(FlowLayout, MaximumSizeSumsMinimumWidths) {
  FlowLayout layout(2, 3, 1);
  fill(layout, 2, QSize(10, 8));
  // The horizontal spacing counts once per item, not once per gap.
  EXPECT_EQ(layout.maximumSize(), QSize(10 + 10 + 2 * 3 + 4, 8 + 4));
  EXPECT_EQ(layout.minimumSize(), QSize(14, 12));
}

}  // namespace
