#pragma once
// The wrapper of the panels' spin boxes: a plain widget filled by a stock
// spin box, republishing its value as live reports (valueChanged) and commits
// (finalizedValue). While the user types or steps in the focused box, live
// reports are coalesced and follow 256 ms after the last change; values set
// through setValue are not reported at all.

#include "gui/RestTimer.h"

#include <QPointer>
#include <QWidget>

template <class SpinBox, class T>
class tTavroSpinBox : public QWidget {
public:
  explicit tTavroSpinBox(QWidget* parent = nullptr);
  ~tTavroSpinBox() override;

  SpinBox* spinBox() const { return m_inner.data(); }
  const Tavro::GUI::RestTimer& restTimer() const { return m_timer; }
  T lastReported() const { return m_lastReported; }

  void setValue(T v);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  virtual void emitValueChanged(T v) = 0;
  virtual void emitFinalizedValue(T v) = 0;
  virtual void emitShowPopup() = 0;

  bool eventFilter(QObject* watched, QEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void onLiveChange(T v);
  void onCommit();

  QPointer<SpinBox> m_inner;
  bool m_deferred = true;
  bool m_focused = false;
  Tavro::GUI::RestTimer m_timer;
  T m_lastReported = T(Tavro::GUI::kNothingReported);
  T m_lastFinalized = T(Tavro::GUI::kNothingReported);
};
