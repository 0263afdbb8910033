/*
 * Ties a tool to a proxy that it creates and deletes itself, and answers workspace and window
 * queries from that proxy.
 */
#include "document/WorkSpaceTool.h"

#include "document/ProxyWorkSpaceTool.h"

namespace Tavro::Document {

WorkSpaceTool::WorkSpaceTool() : m_proxy(new Detail::ProxyWorkSpaceTool(this)) {}

WorkSpaceTool::~WorkSpaceTool() {
  delete m_proxy;
}

WorkSpace* WorkSpaceTool::GetWorkSpace() const {
  return m_proxy->GetWorkSpace();
}

Tavro::DataView::ImageWindow* WorkSpaceTool::ToolImageWindow() const {
  return m_proxy->window;
}

}  // namespace Tavro::Document
