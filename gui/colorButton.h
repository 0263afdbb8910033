#pragma once
// The small colour swatch button: shows its colour as the monitor renders
// it, opens the colour dialog on a click or a double click (by click mode),
// can be cleared to transparent when alpha is enabled, and shows a moving
// dashed frame while animated (while an eye-dropper picks for it).

#include "gui/DefaultColorDialog.h"
#include "storage/ColorExchange.h"

#include <QColor>
#include <QPen>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

class colorButton : public QToolButton {
  Q_OBJECT
public:
  explicit colorButton(QWidget* parent = nullptr);
  ~colorButton() override;

  void setColor(const QColor& color);
  QColor color() const { return m_color; }
  QColor displayColor() const { return m_displayColor; }
  void setClickMode(int mode);
  int clickMode() const { return m_clickMode; }
  void setAlphaEnabled(bool enabled) { m_alphaEnabled = enabled; }
  bool alphaEnabled() const { return m_alphaEnabled; }
  void setAnimated(bool animated);
  bool animated() const { return m_animated; }
  int animationPhase() const { return m_animationPhase; }
  const QTimer& animationTimer() const { return m_animationTimer; }
  const QPixmap& checkerPixmap() const { return m_checkerPixmap; }

  // Replaceable so that tests and hosts can answer without a modal dialog.
  static Tavro::GUI::ColorDialogHook dialogHook;

signals:
  void valueChanged(int rgba);
  void mouseDblClickEvent();

public slots:
  void showDialog();
  void setColor(int rgba);
  void updateAnimate();
  void onColorSelected(Tavro::DataStorage::ColorExchange color);

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  QColor m_color;
  QColor m_displayColor;
  bool m_alphaEnabled = false;
  bool m_animated = false;
  int m_clickMode = -1;
  QPixmap m_checkerPixmap;
  int m_animationPhase = 0;
  QTimer m_animationTimer;
  QPen m_dashPen;
};
