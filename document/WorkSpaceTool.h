#pragma once
// Base of a tool that works on a workspace: the workspace's second
// attachment slot beside its filter, with the filters' protocol. The image
// window reaches the tool through its proxy, a view tool.

#include "core/RefCounted.h"

#include <QObject>

namespace Tavro::DataView {
class ImageWindow;
}

namespace Tavro::Document {

class WorkSpace;
namespace Detail {
class ProxyWorkSpaceTool;
}

class WorkSpaceTool : public QObject, public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<WorkSpaceTool>;

  WorkSpaceTool();
  ~WorkSpaceTool() override;

  virtual void OnConnectWorkSpace() {}
  virtual void OnDisconnectWorkSpace() {}
  virtual void OnAttachImageWindow() {}
  virtual void OnDetachImageWindow() {}
  virtual void UpdateCursor(int) {}

  WorkSpace* GetWorkSpace() const;
  // The window the proxy is hooked into, or none.
  Tavro::DataView::ImageWindow* ToolImageWindow() const;
  Detail::ProxyWorkSpaceTool* Proxy() const { return m_proxy; }

private:
  Detail::ProxyWorkSpaceTool* m_proxy;
};

}  // namespace Tavro::Document
