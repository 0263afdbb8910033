#pragma once
// Base of filters with a settings panel that compute on a background
// thread: the filter's work thread runs while it is attached to a
// workspace, a progress strip with a Cancel button sits in the image
// window, and the checks decide whether the current selection can be edited.

#include "document/WorkJobContext.h"
#include "document/WorkSpaceFilter.h"

#include <QPointer>

class QTimerEvent;
class QWidget;

namespace Tavro::Document {

class EvalProgressBar;

namespace Filters {

class ThreadFilterUI : public WorkSpaceFilter, public WorkJobContext {
  Q_OBJECT
public:
  static constexpr int kAnyLayerKind = 8;
  static constexpr int kDeferredMs = 200;

  explicit ThreadFilterUI(int layerKind);
  ~ThreadFilterUI() override;

  QString NotApplicableReason(const WorkSpace* workSpace) const override;
  void OnConnectWorkSpace() override;
  void OnDisconnectWorkSpace() override;
  void OnAttachImageWindow() override;
  void OnDetachImageWindow() override;

  virtual void ScheduleDeferredUpdate();
  virtual void OnDeferredTimer() {}
  void SetActive(bool active) override;

  EvalProgressBar* ProgressBar() const { return m_progressBar; }

public slots:
  virtual void Retranslate();
  virtual void CancelEval();
  virtual void SignalFromWorkThread(int tag, const void* userData);

protected:
  void timerEvent(QTimerEvent* event) override;

  int m_layerKind;
  QPointer<QWidget> m_propertyPanel;
  QPointer<QWidget> m_toolPalette;
  EvalProgressBar* m_progressBar = nullptr;
  int m_timerId = -1;
};

}  // namespace Filters
}  // namespace Tavro::Document
