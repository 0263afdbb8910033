#pragma once
// A flat, checkable, auto-exclusive push button that the style paints as a
// tab; a group of them in one parent behaves as a row of tabs.

#include <QPushButton>

class TavroStyledPushBTab : public QPushButton {
  Q_OBJECT
public:
  static constexpr int kHeight = 20;

  explicit TavroStyledPushBTab(QWidget* parent = nullptr);
  ~TavroStyledPushBTab() override;

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  quint8 m_tabKind = 0;
};
