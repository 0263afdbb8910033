/*
 * Sets a button up as an exclusive, fixed-height tab and leaves all its drawing to the style
 * through a custom option. The button takes the application palette at construction and again on
 * each style change.
 */
#include "gui/TavroStyledPushBTab.h"

#include "style/StyleOptions.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

TavroStyledPushBTab::TavroStyledPushBTab(QWidget* parent) : QPushButton(parent) {
  setAutoFillBackground(true);
  setPalette(QGuiApplication::palette());
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(kHeight);
  setFocusPolicy(Qt::NoFocus);
  setCheckable(true);
  setAutoExclusive(true);
  setFlat(true);
}

TavroStyledPushBTab::~TavroStyledPushBTab() = default;

bool TavroStyledPushBTab::event(QEvent* e) {
  if (e->type() == QEvent::StyleChange) setPalette(QGuiApplication::palette());
  return QPushButton::event(e);
}

void TavroStyledPushBTab::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Tavro::Style::PushButtonTabStyleOption option;
  // initFrom() fills in the rectangle, palette and state first; the tab's own fields follow.
  option.initFrom(this);
  option.marked = m_tabKind != 0;
  option.checked = isChecked();
  option.enabled = isEnabled();
  option.text = text();
  // The cast is needed because CE_PushButtonTab is not one of QStyle's own enumerators.
  style()->drawControl(QStyle::ControlElement(Tavro::Style::CE_PushButtonTab), &option, &painter, this);
}
