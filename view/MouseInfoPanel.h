#pragma once
// The floating panel beside the pointer that view tools fill with a readout
// of their own: a frameless tool window, one per image window, created by
// the view assistant on first use.

#include "view/ViewGeometry.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace Tavro::DataView {

class InternalAssistant;

class MouseInfoPanel : public QWidget {
  Q_OBJECT

public:
  static constexpr int kFramePrimitive = 2;  // offset from QStyle::PE_CustomBase

  MouseInfoPanel(InternalAssistant* assistant, QWidget* parent);
  ~MouseInfoPanel() override;

  // Replaces the content (the old one is deleted later); null hides the panel.
  void SetContent(QWidget* widget);
  QWidget* Content() const;
  // The content when it is a label, otherwise a new label that becomes it.
  QLabel* Label();
  int Units() const;
  DPoint Resolution() const;
  // Top-left on screen for a pointer at pos in the drawing widget's
  // coordinates; a negative offset places the panel above the pointer.
  QPoint Position(const QPoint& pos, int offset) const;
  void ShowAt(const QPoint& pos, int offset);
  void HidePanel();

  InternalAssistant* assistant;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QVBoxLayout* m_layout;
  QWidget* m_content = nullptr;
};

}  // namespace Tavro::DataView
