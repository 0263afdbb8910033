#pragma once
// A layout that places its items left to right at their preferred sizes and
// wraps to a new row at the right edge. It aligns the block of rows inside
// its rectangle and, when the rows are taller than the space, pulls them
// closer so that the last row ends at the bottom.

#include <QLayout>
#include <QList>
#include <QStyle>

class FlowLayout : public QLayout {
public:
  FlowLayout(int margin, int hSpacing, int vSpacing);
  ~FlowLayout() override;

  // Set directly by owners.
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

  int horizontalSpacing() const;
  int verticalSpacing() const;

private:
  QSize doLayout(const QRect& rect, bool testOnly) const;
  int smartSpacing(QStyle::PixelMetric metric, Qt::Orientation orientation, const QLayoutItem* item) const;

  QList<QLayoutItem*> m_items;
  int m_hSpace;
  int m_vSpace;
};
