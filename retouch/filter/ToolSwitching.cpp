// Tool switching of the retouch filter: the palette's triggers, the tools
// offered per view, the tool objects set up from the option controls, and
// the return to the Preview Box. A switch first ends a stroke that is still
// open: the old tool would never deliver its release once the view has
// another tool, and the window would wait for it.

#include "retouch/filter/ToolSwitching.h"

#include "retouch/filter/Brisel.h"
#include "gui/PowerParam.h"
#include "gui/TavroParam.h"
#include "gui/TavroParamDouble.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/TonePalette.h"
#include "document/WorkSpace.h"
#include "view/ImageWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMutexLocker>
#include <QWidget>

namespace Tavro::Document::Filters {

namespace {

constexpr double kPercent = 100.0;
// Passed to WaitForIdle() so that mouse and key events stay undelivered during the wait, and no
// new pen stroke or palette click can start under a switch.
constexpr QEventLoop::ProcessEventsFlags kWaitFlags = QEventLoop::ExcludeUserInputEvents;

// Relies on the mask tools' ids forming one unbroken run: an id placed between these two counts as
// a mask tool everywhere below.
bool isMaskTool(int id) {
  return id >= kToolEffectArea && id <= kToolEraser;
}
bool isRetouchTool(int id) {
  return id >= kToolTeeth && id <= kToolHistoryBrush;
}
bool isSeparator(int id) {
  return id == kToolSeparator1 || id == kToolSeparator2;
}

// Compares the control only, not the binding's row, so a caller has to pass the widget that the
// binding names as its control.
bool binds(const ToolEntry* entry, const QWidget* control) {
  if (!entry) return false;
  for (const OptionBinding& b : entry->options)
    if (b.control == control) return true;
  return false;
}

// Wraps the control in a throwaway binding, so the read goes through the same conversion as a
// tool's own options without touching a stored value.
QVariant controlValue(QWidget* control) {
  OptionBinding b;
  b.control = control;
  return readBindingControl(b);
}

bool allowed(const ToolEntry& e, const ToolViewState& view) {
  return !view.expressMode || !e.expressHidden;
}

}  // namespace

// Tabbed on tab 1, the mask display decides: off offers the Preview Box, on offers the mask tools,
// and the retouch tools are hidden either way. Ids in none of the three groups stay visible.
bool toolVisible(int id, const ToolViewState& view) {
  if (id == kToolPreviewBox) return view.tabbed && view.tab == 1 && !view.maskOn;
  if (isMaskTool(id)) return view.maskOn && (!view.tabbed || view.tab == 1);
  if (isRetouchTool(id)) return !view.tabbed || view.tab != 1;
  return true;
}

// Takes two passes because a separator depends on tools that may come after it in the table: the
// first collects which groups show something, the second applies it.
void updateToolVisibility(ToolTable& table, const ToolViewState& view) {
  bool firstGroup = false, secondGroup = false;
  for (auto& [id, e] : table) {
    if (isSeparator(id) || !e.action) continue;
    const bool shown = toolVisible(id, view);
    e.action->setVisible(shown);
    if (shown && allowed(e, view)) {
      if (id == kToolPreviewBox || isMaskTool(id)) firstGroup = true;
      if (isRetouchTool(id)) secondGroup = true;
    }
  }
  for (auto& [id, e] : table) {
    if (!e.action) continue;
    if (id == kToolSeparator1) e.action->setVisible(firstGroup);
    if (id == kToolSeparator2) e.action->setVisible(secondGroup);
  }
}

void showToolOptions(const ToolEntry& entry, QWidget* optionsGroup, const QWidget* defaultsFrame) {
  if (entry.options.isEmpty() || !optionsGroup) return;
  // The range goes in before the value, since a control still holding the previous tool's range
  // could clamp the new value to it.
  for (const OptionBinding& b : entry.options) {
    applyBindingRange(b);
    writeControlValue(b.control, b.value);
  }
  // Looks at direct children only. A control nested inside a row is shown or hidden through that
  // row, which is why the binding's row is compared as well.
  for (QWidget* child : optionsGroup->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child == defaultsFrame) continue;
    bool bound = false;
    for (const OptionBinding& b : entry.options) bound = bound || b.control == child || b.row == child;
    child->setVisible(bound);
  }
}

// Tools not named here leave the captions as the last tool set them. The controls are used without
// a null test.
void captionToolOptions(int toolId, const ToolControls& controls) {
  if (toolId == kToolTeeth || toolId == kToolHistoryBrush) {
    controls.penOpacity->setUnits(QStringLiteral("%"));
    controls.penOpacity->setText(QCoreApplication::translate("BriselUIClass", "Strength"));
    controls.penOpacity->setStatusTip(QCoreApplication::translate("BriselUIClass", "toolStrength_HINT"));
  } else if (toolId == kToolVexlar) {
    controls.aligned->setText(QCoreApplication::translate("Brushes", "Aligned", "HealingBrush"));
    controls.aligned->setStatusTip(QCoreApplication::translate("Brushes", "HealingBrush_HINT_Aligned"));
  }
}

// ---- The filter's switching handlers -----------------------------------------

void Brisel::endOpenStroke() {
  // A press that is queued but not yet begun has not set m_inTransaction, so the serials are
  // compared too; -1 means that no press is outstanding.
  const bool pressQueued = m_strokes.pressedSerial >= 0 && m_strokes.pressedSerial == m_strokes.serial;
  if (m_threadTask.load() != eTaskRunPen || (!m_inTransaction.load() && !pressQueued)) return;
  m_strokes.pressedSerial = -1;
  StrokeJob job;
  {
    // The release lands where the stroke last was.
    QMutexLocker lock(&m_strokes.queueLock);
    // The newest waiting event is preferred to the one being run. The copy also brings that
    // event's brush size, hardness and pressure; tool, action, serial and history index are
    // overwritten below.
    if (!m_strokes.pending.empty())
      job = m_strokes.pending.back();
    else if (!m_strokes.running.empty())
      job = m_strokes.running.back();
  }
  job.tool = m_currentTool;
  job.action = StrokeJob::kRelease;
  job.serial = m_strokes.serial;
  job.historyIndex = -1;
  qWarning("OnToolPaletteTriggered(): ends the open stroke");
  if (!IsActive()) SetActive(true);
  StartJob(&job);
  WaitForIdle(kWaitFlags);
}

// Reads the action's checked state as already changed, so a caller that invokes it by hand, as
// switchToPreview() does, has to call setChecked() first.
void Brisel::OnToolPaletteTriggered(QAction* action) {
  if (!action || !action->isCheckable()) return;
  ToolEntry* entry = nullptr;
  for (auto& [id, e] : m_tools)
    if (e.action == action) entry = &e;
  if (!entry || entry->id == 0) return;

  // Has to run while m_currentTool and m_threadTask still describe the old tool, because it reads
  // both to build the release.
  endOpenStroke();
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (!action->isChecked()) {
    // Tested before m_threadTask is reset below, since that value tells a preview run from other
    // work.
    if ((IsWorking() || m_inTransaction.load()) && m_threadTask.load() == eTaskRunPreview) CancelEval();
    qWarning("OnToolPaletteTriggered() unchecked");
    m_currentTool = 0;
    m_threadTask.store(eTaskNone);
    qWarning("OnToolPaletteTriggered(): m_threadTask = eTaskNone");
    if (window) window->SetTool(nullptr);
    emit toolPaletteTriggered();
    return;
  }
  qWarning("OnToolPaletteTriggered() triggered");
  WaitForIdle(kWaitFlags);
  // setChecked() emits toggled but not triggered, so clearing the other tools does not count as
  // the user switching them off.
  for (auto& [id, e] : m_tools)
    if (id != 0 && id != entry->id && e.action && e.action->isChecked()) e.action->setChecked(false);
  if (m_panel && !entry->options.isEmpty()) {
    const ToolControls& controls = m_panel->toolControls();
    showToolOptions(*entry, controls.optionsGroup, controls.defaultsFrame);
    captionToolOptions(entry->id, controls);
  }
  m_currentTool = entry->id;
  m_threadTask.store(entry->task);
  qWarning("OnToolPaletteTriggered(): m_threadTask = %s", entry->task == eTaskRunPen ? "eTaskRunPen" : "other tool");
  // Comes after the option values were written into the controls and m_currentTool was set, as it
  // reads both, and before the window receives the tool object, which then already has its size.
  syncToolState();
  WorkSpace* ws = GetWorkSpace();
  const bool hasDocument = ws && ws->Document();
  // With a disabled action or no document the window gets no tool, while m_currentTool and the
  // task keep the choice.
  if (window) window->SetTool(action->isEnabled() && hasDocument ? entry->tool : nullptr);
  emit stackStateChanged();
  emit toolPaletteTriggered();
  if (entry->id == kToolPreviewBox) {
    m_previewTool.SetRectVisible(true, false);
    if (hasDocument) recalcPreview();
  }
}

// The order matters: the old tool is dropped first, then the view goes to tab 1 with the mask off,
// the state in which toolVisible() offers the Preview Box, and only then is that tool checked. The
// handler is called by hand because setChecked() does not trigger it.
void Brisel::switchToPreview() {
  qWarning("switchToPreview() exec");
  for (auto& [id, e] : m_tools) {
    if (id == 0 || !e.action || !e.action->isChecked()) continue;
    e.action->setChecked(false);
    OnToolPaletteTriggered(e.action);
    break;
  }
  if (Tavro::DataView::ImageWindow* window = ImageWindow()) window->SetSplitTabbedIndex(1, true);
  if (m_showMask) maskBtnClicked(0);
  const auto preview = m_tools.find(kToolPreviewBox);
  if (preview == m_tools.end() || !preview->second.action) return;
  preview->second.action->setChecked(true);
  OnToolPaletteTriggered(preview->second.action);
}

void Brisel::updateToolVisibility() {
  ToolViewState view;
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (window) {
    view.tabbed = window->SplitMode() == 1;
    view.tab = window->SplitTabbedIndex();
  }
  view.maskOn = m_showMask != 0;
  view.expressMode = m_expressMode;
  // The namespace is spelled out because the member function of the same name would otherwise hide
  // the free one.
  Filters::updateToolVisibility(m_tools, view);
  if (!window) return;
  // A hidden tool stays checked and only leaves the window, so returning to a fitting view gives
  // it back without another click.
  for (auto& [id, e] : m_tools)
    if (id != 0 && e.action && e.action->isChecked()) window->SetTool(toolVisible(id, view) ? e.tool : nullptr);
}

void Brisel::syncToolState() {
  const auto it = m_tools.find(m_currentTool);
  if (m_currentTool == 0 || it == m_tools.end() || !m_panel) return;
  ToolEntry& entry = it->second;
  for (OptionBinding& b : entry.options) b.value = readBindingControl(b);

  const ToolControls& ui = m_panel->toolControls();
  if (!ui.penSize) return;
  // Starts from a copy, so fields that are not set below keep their values.
  BrushState s = m_brushState;
  // A shared control that this tool does not bind may still hold another tool's value, so a
  // neutral 1.0 is used instead. A bound control showing 45 gives 0.45.
  s.pressure = binds(&entry, ui.penPress) ? float(controlValue(ui.penPress).toInt() / kPercent) : 1.0f;
  s.opacity = binds(&entry, ui.penOpacity) ? float(controlValue(ui.penOpacity).toInt() / kPercent) : 1.0f;
  s.edgeSmooth = controlValue(ui.edgeSmooth).toInt();
  s.tolerance = controlValue(ui.tolerance).toInt();
  s.mode = binds(&entry, ui.modeCombo) ? controlValue(ui.modeCombo).toInt() : 1;
  s.source = controlValue(ui.fromCombo).toInt();
  s.pupilSize = controlValue(ui.pupilSize).toInt();
  s.lipGloss = binds(&entry, ui.lipGloss) && controlValue(ui.lipGloss).toBool();
  // In tenths, as the slider counts: the row's own value is the shown radius.
  s.blurRadius = ui.blurRadius->sliderValue();
  s.colour = ui.tonePalette->color();
  m_brushState = s;

  const float hardness = binds(&entry, ui.penHard) ? float(controlValue(ui.penHard).toInt() / kPercent) : 1.0f;
  const int penSize = controlValue(ui.penSize).toInt();
  if (isMaskTool(entry.id)) {
    m_maskPen.SetBrushSize(penSize);
    m_maskPen.innerRatio = hardness;
    m_maskPen.UpdateBrushOutline();
  } else if (entry.id == kToolSpotRemover || entry.id == kToolRedEye) {
    m_spotPen.SetBrushSize(controlValue(ui.patchSize).toInt());
  } else if (entry.id == kToolVexlar) {
    m_cloneTool.setBrushSize(penSize);
    m_cloneTool.setInnerFactor(hardness);
    m_cloneTool.updateBrushDecoration();
    m_cloneLink.aligned = ui.aligned->isChecked();
    // Bit 0 is the horizontal flip and bit 1 the vertical one, so both boxes checked give 3.
    m_cloneLink.flip = (ui.flipH->isChecked() ? 1 : 0) | (ui.flipV->isChecked() ? 2 : 0);
    m_cloneLink.scale = float(controlValue(ui.penScale).toInt() / kPercent);
  } else if (isRetouchTool(entry.id)) {
    m_retouchPen.SetBrushSize(penSize);
    m_retouchPen.innerRatio = hardness;
    m_retouchPen.UpdateBrushOutline();
  }
}

void Brisel::OnToolValueChanged(QWidget* control) {
  const auto it = m_tools.find(m_currentTool);
  if (!control || m_currentTool == 0 || it == m_tools.end()) return;
  for (OptionBinding& b : it->second.options) {
    if (b.control != control && b.row != control) continue;
    const QVariant v = readBindingControl(b);
    if (v.isValid()) b.value = v;
  }
  // Every field follows its control; the tool objects take the new sizes.
  syncToolState();
}

}  // namespace Tavro::Document::Filters
