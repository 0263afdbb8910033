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
  void SetNavigator(Tavro::DataView::Navigator* navigator) override;
  void ResetNavigator() override;
  void UpdateCursor(int state) override;
  void OnSplitModeChanged(int mode) override;
  void OnSplitTabbedIndexChanged(int index) override;
  void OnDefferedUpdate() override;
  void OnImageZoomed(double zoom) override;
  void OnViewportMoved(const DPoint& pivot) override;
  void OnViewportSized(const Tavro::DataView::ISize& size) override;
  void OnNavigatorSized(const Tavro::DataView::ISize& size) override;

  // Called by WorkSpace::SetFilter only.
  void SetWorkSpace(WorkSpace* workSpace);
  WorkSpace* GetWorkSpace() const { return m_workSpace; }

private:
  WorkSpace* m_workSpace = nullptr;
  WorkSpaceFilter* m_filter;
};

}  // namespace Detail
}  // namespace Tavro::Document
