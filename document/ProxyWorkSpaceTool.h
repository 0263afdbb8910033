#pragma once
// The image view's tool interface for a workspace tool: forwards the
// window's attach and detach to the tool's hooks.

#include "view/AbstractTool.h"

namespace Tavro::Document {

class WorkSpace;
class WorkSpaceTool;

namespace Detail {

class ProxyWorkSpaceTool : public Tavro::DataView::AbstractTool {
public:
  explicit ProxyWorkSpaceTool(WorkSpaceTool* tool) : m_tool(tool) {}

  void Attach(Tavro::DataView::ImageWindow* window) override;
  void Detach() override;
  void UpdateCursor(int state) override;

  // Called by WorkSpace::SetTool only.
  void SetWorkSpace(WorkSpace* workSpace);
  WorkSpace* GetWorkSpace() const { return m_workSpace; }

private:
  WorkSpace* m_workSpace = nullptr;
  WorkSpaceTool* m_tool;
};

}  // namespace Detail
}  // namespace Tavro::Document
