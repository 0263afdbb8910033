#pragma once
// The image view's filter interface for a workspace filter: forwards every
// view notification to the filter's hook, in the order the view expects.

#include "view/AbstractFilter.h"

namespace Tavro::Document {

class WorkSpace;
class WorkSpaceFilter;

namespace Detail {

class ProxyWorkSpaceFilter : public Tavro::DataView::AbstractFilter {
public:
  explicit ProxyWorkSpaceFilter(WorkSpaceFilter* filter) : m_filter(filter) {}

  void Attach(Tavro::DataView::ImageWindow* window) override;
  void Detach() override;
  void NavigatorKnown(Tavro::DataView::Navigator* navigator) override;
  void NavigatorWithdrawn() override;
  int CursorState(int state) override;
  void SplitModeChanged(int mode) override;
  void SplitTabChanged(int index) override;
  void DeferredUpdate() override;
  void ImageZoomed(double zoom) override;
  void ViewportMoved(const DPoint& pivot) override;
  void ViewportSized(const QSize& size) override;
  void NavigatorSized(const QSize& size) override;

  // Called by WorkSpace::SetFilter only.
  void SetWorkSpace(WorkSpace* workSpace);
  WorkSpace* GetWorkSpace() const { return m_workSpace; }

private:
  WorkSpace* m_workSpace = nullptr;
  WorkSpaceFilter* m_filter;
};

}  // namespace Detail
}  // namespace Tavro::Document
