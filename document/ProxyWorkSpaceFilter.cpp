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

void ProxyWorkSpaceFilter::NavigatorKnown(Tavro::DataView::Navigator* navigator) {
  AbstractFilter::NavigatorKnown(navigator);
  m_filter->OnAttachNavigator(navigator);
}

void ProxyWorkSpaceFilter::NavigatorWithdrawn() {
  m_filter->OnDetachNavigator();
  AbstractFilter::NavigatorWithdrawn();
}

int ProxyWorkSpaceFilter::CursorState(int state) { return m_filter->UpdateCursor(state); }
void ProxyWorkSpaceFilter::SplitModeChanged(int mode) { m_filter->OnSplitModeChanged(mode); }
void ProxyWorkSpaceFilter::SplitTabChanged(int index) { m_filter->OnSplitTabbedIndexChanged(index); }
void ProxyWorkSpaceFilter::DeferredUpdate() { m_filter->OnDeferredUpdate(); }
void ProxyWorkSpaceFilter::ImageZoomed(double zoom) { m_filter->OnImageZoomed(zoom); }
void ProxyWorkSpaceFilter::ViewportMoved(const DPoint& pivot) { m_filter->OnViewportMoved(pivot); }
void ProxyWorkSpaceFilter::ViewportSized(const QSize& size) { m_filter->OnViewportSized(size); }
void ProxyWorkSpaceFilter::NavigatorSized(const QSize& size) { m_filter->OnNavigatorSized(size); }

void ProxyWorkSpaceFilter::SetWorkSpace(WorkSpace* workSpace) {
  if (workSpace == m_workSpace) return;
  if (m_workSpace && Window()) {
    Window()->SetFilter(nullptr);
    m_filter->OnDisconnectWorkSpace();
  }
  m_workSpace = workSpace;
  if (!workSpace) return;
  m_filter->OnConnectWorkSpace();
  if (Tavro::DataView::ImageWindow* window = workSpace->GetImageWindow()) {
    if (!m_filter->PropertyUI()) m_filter->MakePropertyUI();
    window->SetFilter(this);
  }
}

}  // namespace Tavro::Document::Detail
