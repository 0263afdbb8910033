/*
 * Connects a workspace tool to the image window of whichever workspace SetWorkSpace names, running
 * the base class first on attach and last on detach.
 */
#include "document/ProxyWorkSpaceTool.h"

#include "document/WorkSpace.h"
#include "document/WorkSpaceTool.h"
#include "view/ImageWindow.h"

namespace Tavro::Document::Detail {

void ProxyWorkSpaceTool::Attach(Tavro::DataView::ImageWindow* w) {
  AbstractTool::Attach(w);
  m_tool->OnAttachImageWindow();
}

void ProxyWorkSpaceTool::Detach() {
  m_tool->OnDetachImageWindow();
  AbstractTool::Detach();
}

void ProxyWorkSpaceTool::UpdateCursor(int state) {
  m_tool->UpdateCursor(state);
}

void ProxyWorkSpaceTool::SetWorkSpace(WorkSpace* workSpace) {
  if (workSpace == m_workSpace) return;
  if (m_workSpace && window) {
    window->SetTool(nullptr);
    m_tool->OnDisconnectWorkSpace();
  }
  // Set before the connect hook, so GetWorkSpace() already answers with the new workspace there. A
  // null workspace ends here and leaves the tool unconnected.
  m_workSpace = workSpace;
  if (!workSpace) return;
  m_tool->OnConnectWorkSpace();
  if (Tavro::DataView::ImageWindow* w = workSpace->GetImageWindow()) w->SetTool(this);
}

}  // namespace Tavro::Document::Detail
