// The filter's panel-side handlers: the tool defaults, the tool context popup,
// the mask display choice, the preview rectangle report and colour picks
// from the image.

#include "retouch/filter/Brisel.h"

#include "gui/colorButton.h"
#include "retouch/kernels/RetouchTypes.h"
#include "retouch/panel/BriselPanel.h"
#include "view/ImageWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>

namespace Tavro::Document::Filters {

namespace {
constexpr int kNoChoice = -1;
constexpr int kMaskOff = 0;
constexpr int kMaskTab = 1;
constexpr int kOpaque = 255;
}  // namespace

void Brisel::OnToolDefaultsClicked() {
  if (m_currentTool == 0) return;
  const auto it = m_tools.find(m_currentTool);
  if (it == m_tools.end()) return;
  if (restoreToolDefaults(it->second)) syncToolState();
}

// ---- Context popup -----------------------------------------------------------

void Brisel::ExecContextUI() {
  QWidget* popup = m_popups.make(m_tools, ImageWindow(), panelExists() ? m_panel->toolControls().defaults : nullptr);
  m_contextPopup = popup;
  if (!popup) return;
  m_popups.exec(QCursor::pos());
}

void Brisel::ResetContextUI() {
  OnToolDefaultsClicked();
  m_popups.resetCopies();
}

void Brisel::AcceptContextUI(bool ok) {
  // Cancel put the panel controls back; the tool re-reads them.
  if (m_popups.accept(ok)) syncToolState();
  m_contextPopup = nullptr;
}

// ---- Mask display and preview rectangle ---------------------------------------

void Brisel::maskBtnClicked(int btnId) {
  if (btnId == kNoChoice) return;
  qWarning("maskBtnClicked() exec");
  if (panelExists()) m_panel->showMaskDisplay(btnId);
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (btnId != kMaskOff) {
    if (window) window->SetSplitTabbedIndex(kMaskTab, true);
    // The cached merged mask is shown as it is while it was made from the
    // current mask parameters and include-mask step.
    const bool stampCurrent = toneParamsEqual(m_cache.maskState.params, toneMaskParamsOf(m_params)) &&
                              m_cache.maskState.includeVersion == m_includeMaskStep;
    if (stampCurrent && m_maskViewReady)
      writeMaskView();
    else
      recalcMask();
  } else if (window && window->SplitMode() == kMaskTab && !m_resultReady) {
    const auto preview = m_tools.find(kToolPreviewBox);
    if (preview != m_tools.end() && preview->second.action && preview->second.action->isChecked()) recalcPreview();
  }
  OnShowMaskChanged();
  updateToolVisibility();
  emit stackStateChanged();
}

void Brisel::my_effectRectChanged(QRect previewRect) {
  qWarning("my_effectRectChanged() exec");
  // The filter's rectangles end one past their last column and row.
  m_previewRect = Rect(previewRect.left(), previewRect.top(), previewRect.right() + 1, previewRect.bottom() + 1);
  recalcPreview();
}

// ---- Colour picks from the image -----------------------------------------------

void Brisel::pickerClicked(QAbstractButton* pickButton) {
  // A second click on the waiting picker ends its pick.
  const bool again = m_pickButton && m_pickButton == pickButton;
  if (m_pickButton) endColourPick();
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (!pickButton || again || !window || !hasDocument()) {
    if (pickButton && pickButton->isCheckable() && pickButton->isChecked()) pickButton->setChecked(false);
    return;
  }
  m_pickButton = pickButton;
  m_toolBeforePick = window->Tool();
  pickButton->setCursor(m_eyeDropTool.eyeDropCursor());
  if (auto* cell = qobject_cast<colorButton*>(pickButton)) cell->setAnimated(true);
  window->SetTool(&m_eyeDropTool);
}

void Brisel::colorSelected(QColor qcolor) {
  if (!m_pickButton) return;
  QAbstractButton* button = m_pickButton;
  endColourPick();
  if (!qcolor.isValid() || qcolor.alpha() == 0) return;
  qcolor.setAlpha(kOpaque);
  if (auto* cell = qobject_cast<colorButton*>(button)) cell->setColor(qcolor);
}

}  // namespace Tavro::Document::Filters
