#pragma once
// The image window's layout: scroll bars, the info bar that carries the
// horizontal bar, the tab buttons of the tabbed mode, the corner square and
// the drawing widget, cut into master, slave and split line in the split
// modes. It also switches split mode, direction and tab for the window,
// drags the split line and places the progress widget over the view.

#include "view/ViewGeometry.h"

#include <QLayout>
#include <QPoint>
#include <QString>

class QHBoxLayout;
class QPaintEvent;
class QScrollBar;
class TavroStyledPushBTab;

namespace Tavro::DataView {

class ImageWindow;
class InternalAssistant;
class MultiViewport;
class ScrollBarsJoint;

class ImageWindowLayout : public QLayout {
  Q_OBJECT

public:
  static constexpr int kSizeReserve = 131;
  static constexpr int kProgressMinHeight = 24;
  static constexpr double kMinSplit = 0.1;
  static constexpr double kMaxSplit = 0.9;
  static constexpr int kBoldWeight = 75;
  static constexpr int kNormalWeight = 50;
  static constexpr int kBoldThreshold = 58;
  static constexpr int kSplitLineRoleSplit = 68;
  static constexpr int kSplitLineRoleOther = 69;
  static constexpr int kProgressFlags = int(Qt::Tool | Qt::FramelessWindowHint);

  ImageWindowLayout(ImageWindow* window, MultiViewport* viewports);
  ~ImageWindowLayout() override;

  // QLayout: the layout places its own widgets and takes no items.
  void addItem(QLayoutItem*) override {}
  int count() const override { return 0; }
  QLayoutItem* itemAt(int) const override { return nullptr; }
  QLayoutItem* takeAt(int) override { return nullptr; }
  bool isEmpty() const override { return false; }
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
  bool hasHeightForWidth() const override { return false; }
  int heightForWidth(int) const override { return -1; }
  void invalidate() override { QLayout::invalidate(); }
  void setGeometry(const QRect& rect) override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;

  void SetAssistant(InternalAssistant* assistant) { m_assistant = assistant; }
  void Retranslate();
  void SetSplitMode(int mode, int direction);
  void SetDirection(int direction);
  void SetSplitSwapped(bool swapped);
  void SelectTab(int index);
  void SwitchTab(int index);
  int TabIndex() const { return int(m_tabIndex); }
  void SetCaptionsShown(bool on);

  void BeginSplitDrag(const QPoint& pos);
  void DragSplit(const QPoint& pos);
  void EndSplitDrag(const QPoint& pos);
  void SetSplitPosition(double position);
  bool IsSplitDraggable() const;
  bool IsSplitDragging() const { return m_splitDragging; }

  void SetProgressWidget(QWidget* widget);
  QWidget* Progress() const { return m_progressWidget; }
  void ShowProgress();
  void PlaceProgress();
  void PaintBackground(QPaintEvent* event);

  TavroStyledPushBTab* TabButton(int index) const { return m_tabButtons[index]; }
  QScrollBar* VerticalScrollBar() const { return m_verticalScrollBar; }
  QScrollBar* HorizontalScrollBar() const { return m_horizontalScrollBar; }
  ScrollBarsJoint* Corner() const { return m_corner; }
  static bool IsBold(const QWidget* button);

public slots:
  void UpdateSplitterColor();

private:
  ImageWindow* Window() const;
  void Apply(int mode, int index, int prev);
  void UpdateCaptionAlignment();
  void Relayout();
  void ReleaseProgress();
  QString TabText(int index) const;
  void SetBold(int index, bool bold);
  QSize Measure(bool minimum) const;

  MultiViewport* m_multiViewport;
  TavroStyledPushBTab* m_tabButtons[2];
  QScrollBar* m_verticalScrollBar;
  QScrollBar* m_horizontalScrollBar;
  QHBoxLayout* m_infoBarLayout;
  ScrollBarsJoint* m_corner;
  InternalAssistant* m_assistant = nullptr;
  QWidget* m_progressWidget = nullptr;
  bool m_captionsOn = false;
  QString m_tabTexts[2];
  uint32_t m_tabIndex = 0;
  bool m_splitDragging = false;
  QPoint m_splitDragStart;
  double m_splitDragStartPosition = 0;
  int32_t m_splitOrientation = 0;
};

}  // namespace Tavro::DataView
