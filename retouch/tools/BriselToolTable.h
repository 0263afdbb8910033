#pragma once
// The retouch filter's tool table: for every tool id the palette action, the
// view tool the image window activates, the pen or clone tool that follows
// the tool's options, the work-thread task entered while it is chosen, and
// the option controls of the settings panel with their ranges and defaults.
// The filter owns the table; these functions build, translate and show it.

#include "retouch/brushes/StrokeContext.h"

#include <QList>
#include <QPointer>
#include <QVariant>

#include <map>
#include <vector>

class QAction;
class QObject;
class QWidget;

namespace Tavro::DataView {
class AbstractTool;
class PenTool;
}  // namespace Tavro::DataView

namespace Tavro::GUI {
class ToolPalette;
}

namespace Tavro::Document::Filters {

class StampTool;
struct ToolControls;

// One option control of one tool.
struct OptionBinding {
  QWidget* control = nullptr;
  // The widget shown or hidden for the option: the control unless another is named.
  QWidget* row = nullptr;
  int optionId = 0;
  QVariant defaultValue;
  QVariant value;
  int minimum = 0;
  int maximum = 0;
  int pivot = 0;
  double doubleMinimum = 0.0;
  double doubleMaximum = 0.0;
  int decimals = 0;
};

// One tool of the table; id 0 marks a separator entry.
struct ToolEntry {
  DataView::AbstractTool* tool = nullptr;
  DataView::PenTool* pen = nullptr;
  StampTool* stamp = nullptr;
  QAction* action = nullptr;
  const char* text = nullptr;
  const char* hint = nullptr;
  // True: text and hint translate in "BriselTools"; false: the text in
  // "UndoRedo" and the hint in "DocumentTools" (the shared view tools).
  bool ownContext = true;
  QList<OptionBinding> options;
  int task = 0;
  int id = 0;
  bool expressHidden = false;
};

// Ordered by id: every walk over the table runs in ascending id order.
using ToolTable = std::map<int, ToolEntry>;

// Tool ids of the table.
// The brushes' ids (Effect Area, No Effect Area, Eraser, Bleaching of a
// teeth, Spot Remover, Blur Tool) come with the brushes' own header.
enum BriselToolId {
  kToolPreviewBox = 1,
  kToolSeparator1 = 5,
  kToolRedEye = 7,
  kToolVexlar = 10,
  kToolHistoryBrush = 12,
  kToolSeparator2 = 13,
  kToolHand = 18,
  kToolZoom = 19,
};

// Option ids of a stroke's option map that the bindings fill.
enum BriselOptionId {
  kOptBrushSize = 2,
  kOptHardness = 3,
  kOptPressure = 4,
  kOptOpacity = 5,
  kOptEdgeSmooth = 6,
  kOptTolerance = 7,
  kOptRestoreFrom = 9,
  kOptPatchSize = 15,
  kOptBlurRadius = 16,
  kOptAligned = 18,
  kOptFlipH = 19,
  kOptFlipV = 20,
  kOptScale = 21,
};

// Tasks a tool enters (the filter's m_threadTask values).
constexpr int kToolTaskNone = 0;
constexpr int kToolTaskRunPen = 7;

// The view tools the entries point at. The filter fills this from its
// members before building the table.
struct ToolTableTools {
  DataView::AbstractTool* previewTool = nullptr;
  DataView::PenTool* maskPen = nullptr;
  DataView::PenTool* retouchPen = nullptr;
  DataView::PenTool* spotPen = nullptr;
  StampTool* cloneTool = nullptr;
  DataView::AbstractTool* handTool = nullptr;
  DataView::AbstractTool* zoomTool = nullptr;
};

// A palette tool as the table names it: the untranslated text and status-tip
// key with their translation contexts. The help page lists the tools by it.
struct ToolName {
  int id;
  const char* text;
  const char* textContext;
  const char* hint;
  const char* hintContext;
};
// The tools of the palette in id order, separators left out.
std::vector<ToolName> toolNames();

// Builds the 14 entries with their actions (children of actionParent) and
// option bindings into the panel's controls, translates them and checks the
// Preview Box action. The table is cleared first.
void buildToolTable(ToolTable& table, const ToolControls& controls, const ToolTableTools& tools, QObject* actionParent);

// Sets the translated text and status tip of every entry that is not a separator.
void retranslateToolTable(const ToolTable& table);
void retranslateToolEntry(const ToolEntry& entry);

// A new palette "Tools" (no parent) holding every action of the table in id
// order; its actionTriggered tells which one was chosen.
GUI::ToolPalette* makeToolPalette(const ToolTable& table);

// The control operations by the control's class name: the binding's range,
// the control's value as the binding keeps it, and writing a value into a
// control with its signals blocked (unblocked afterwards). Controls of other
// classes are left alone.
void applyBindingRange(const OptionBinding& binding);
QVariant readBindingControl(const OptionBinding& binding);
void writeControlValue(QWidget* control, const QVariant& value);

// The tool's Defaults: every binding's value becomes its default and is
// written into its control. False (nothing done) for a tool without bindings;
// the filter then re-reads the tool state when this answers true.
bool restoreToolDefaults(ToolEntry& entry);

}  // namespace Tavro::Document::Filters
