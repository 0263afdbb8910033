/*
 * Stands between an image window and a WorkSpaceFilter and turns the window's calls into the
 * filter's hooks. SetWorkSpace drives the connection: it leaves the old workspace, connects to the
 * new one and installs itself in that workspace's window. Attaching runs the base class first and
 * detaching runs it last, so the attach and detach hooks find the base still attached.
 */
#include "document/ProxyWorkSpaceFilter.h"

#include "document/WorkSpace.h"
#include "document/WorkSpaceFilter.h"
#include "view/ImageWindow.h"

namespace Tavro::Document::Detail {

void ProxyWorkSpaceFilter::Attach(Tavro::DataView::ImageWindow* window) {
  AbstractFilter::Attach(window);
  m_filter->OnAttachImageWindow();
}

void ProxyWorkSpaceFilter::Detach() {
  m_filter->OnDetachImageWindow();
  AbstractFilter::Detach();
}

void ProxyWorkSpaceFilter::SetNavigator(Tavro::DataView::Navigator* navigator) {
  AbstractFilter::SetNavigator(navigator);
  m_filter->OnAttachNavigator(navigator);
}

void ProxyWorkSpaceFilter::ResetNavigator() {
  m_filter->OnDetachNavigator();
  AbstractFilter::ResetNavigator();
}

void ProxyWorkSpaceFilter::UpdateCursor(int state) {
  m_filter->UpdateCursor(state);
}
void ProxyWorkSpaceFilter::OnSplitModeChanged(int mode) {
  m_filter->OnSplitModeChanged(mode);
}
void ProxyWorkSpaceFilter::OnSplitTabbedIndexChanged(int index) {
  m_filter->OnSplitTabbedIndexChanged(index);
}
void ProxyWorkSpaceFilter::OnDefferedUpdate() {
  m_filter->OnDeferredUpdate();
}
void ProxyWorkSpaceFilter::OnImageZoomed(double zoom) {
  m_filter->OnImageZoomed(zoom);
}
void ProxyWorkSpaceFilter::OnViewportMoved(const DPoint& pivot) {
  m_filter->OnViewportMoved(pivot);
}
void ProxyWorkSpaceFilter::OnViewportSized(const Tavro::DataView::ISize& size) {
  m_filter->OnViewportSized(QSize(size.width, size.height));
}
void ProxyWorkSpaceFilter::OnNavigatorSized(const Tavro::DataView::ISize& size) {
  m_filter->OnNavigatorSized(QSize(size.width, size.height));
}

void ProxyWorkSpaceFilter::SetWorkSpace(WorkSpace* workSpace) {
  if (workSpace == m_workSpace) return;
  // The old workspace is left while m_workSpace still names it, so a hook that asks GetWorkSpace()
  // gets the one being left.
  if (m_workSpace && Window()) {
    Window()->SetFilter(nullptr);
    m_filter->OnDisconnectWorkSpace();
  }
  m_workSpace = workSpace;
  if (!workSpace) return;
  m_filter->OnConnectWorkSpace();
  if (Tavro::DataView::ImageWindow* window = workSpace->GetImageWindow()) {
    // The panel is made only when the filter has none yet, and before the window takes the filter.
    if (!m_filter->PropertyUI()) m_filter->MakePropertyUI();
    window->SetFilter(this);
  }
}

}  // namespace Tavro::Document::Detail
