#pragma once
// Base of every filter: its identity (from Qt class information
// "FilterName", "FilterIcon", "FilterDescription"), whether it can run on a
// workspace, and the hooks through which the workspace and the image view
// drive it. The view reaches it through its proxy.

#include "core/DAffineTransform.h"
#include "core/RefCounted.h"

#include <QObject>
#include <QSize>
#include <QString>

namespace Tavro {
class SettingsGroupRO;
class SettingsGroupRW;
}  // namespace Tavro

namespace Tavro::DataView {
class ImageWindow;
class Navigator;
}  // namespace Tavro::DataView

namespace Tavro::Document {

class WorkSpace;
namespace Detail {
class ProxyWorkSpaceFilter;
}

class WorkSpaceFilter : public QObject, public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<WorkSpaceFilter>;

  WorkSpaceFilter();
  ~WorkSpaceFilter() override;

  virtual QString ClassName() const;
  virtual QString ShortName() const;
  virtual QString ParametersGroup() const;
  virtual QString FilterName() const;
  virtual QString FilterIcon() const;
  virtual QString FilterDescription() const;
  // Empty when the filter can run; subclasses return the base's text first.
  virtual QString NotApplicableReason(const WorkSpace* workSpace) const;
  virtual void SaveOptions(Tavro::SettingsGroupRW& group, bool flag);
  virtual void LoadOptions(const Tavro::SettingsGroupRO& group, bool flag);
  virtual void OnConnectWorkSpace() {}
  virtual void OnDisconnectWorkSpace() {}
  virtual void OnAttachImageWindow() {}
  virtual void OnDetachImageWindow() {}
  virtual void OnAttachNavigator(Tavro::DataView::Navigator*) {}
  virtual void OnDetachNavigator() {}
  virtual int UpdateCursor(int state) { return state; }
  virtual void OnSplitModeChanged(int) {}
  virtual void OnSplitTabbedIndexChanged(int) {}
  virtual void OnDeferredUpdate() {}
  virtual void OnWorkSpaceChanges(int) {}
  virtual QWidget* MakePropertyUI() { return nullptr; }
  virtual QWidget* PropertyUI() { return nullptr; }
  virtual QWidget* MakeToolPalette() { return nullptr; }
  virtual void OnImageZoomed(double) {}
  virtual void OnViewportMoved(const DPoint&) {}
  virtual void OnViewportSized(const QSize&) {}
  virtual void OnNavigatorSized(const QSize&) {}

  WorkSpace* GetWorkSpace() const;
  Tavro::DataView::ImageWindow* ImageWindow() const;
  Detail::ProxyWorkSpaceFilter* Proxy() const { return m_proxy; }

private:
  QString classInfo(const char* name) const;

  Detail::ProxyWorkSpaceFilter* m_proxy;
};

}  // namespace Tavro::Document
