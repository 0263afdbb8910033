#pragma once
// A collapsible strip along one edge of a window. Expanded, it shows its
// content; collapsed, it shrinks to a header button with an arrow, and when
// the mouse rests on it the content opens in a popup beside it, which closes
// when the mouse leaves both. The header button, or a pair of buttons the
// owner places elsewhere, toggles the state.

#include <QBrush>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QBoxLayout;
class QToolButton;

namespace Tavro::GUI {

class RollupBar : public QWidget {
  Q_OBJECT
public:
  static constexpr int kShowDelayMs = 250;
  static constexpr int kHideDelayMs = 350;

  RollupBar(QWidget* parent, int side, QWidget* content);
  ~RollupBar() override;

  void setSide(int side);
  int side() const { return m_side; }
  void setContent(QWidget* content);
  QWidget* content() const { return m_content; }
  void setExpanded(bool expanded);
  bool isExpanded() const { return m_expanded; }
  void setBrushes(const QBrush& expanded, const QBrush& collapsed);
  void setActive(bool active);
  bool isActive() const { return m_active; }
  void setExternalButtons(QAbstractButton* first, QAbstractButton* second);
  QToolButton* headerButton() const { return m_header; }
  QWidget* popup() const { return m_popup; }
  const QTimer& showTimer() const { return m_showTimer; }
  const QTimer& hideTimer() const { return m_hideTimer; }

  // Shared by all bars: swallows the next hover popup.
  static bool hoverSuppressed();
  static void setHoverSuppressed(bool suppressed);

signals:
  void expandChanged(bool expanded);

public slots:
  void showPopup();
  void hidePopup();
  void my_rollupBtn_clicked();

protected:
  void enterEvent(QEvent* e) override;
  void leaveEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  QString iconName(bool expanded) const;
  void refreshIcons();
  void refreshHeaderBackground();
  void maybeStartHide();
  bool hasTwoExternalButtons() const { return m_hasExternal && m_first != m_second; }

  int m_side = 0;
  QWidget* m_content = nullptr;
  QWidget* m_popup;
  QToolButton* m_header;
  bool m_expanded = true;
  bool m_active = true;
  QBrush m_expandedBrush;
  QBrush m_collapsedBrush;
  bool m_hasExternal = false;
  QPointer<QAbstractButton> m_first;
  QPointer<QAbstractButton> m_second;
  QTimer m_showTimer;
  QTimer m_hideTimer;
  QBoxLayout* m_layout;
};

}  // namespace Tavro::GUI
