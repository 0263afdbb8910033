// The filter's vignette controls: the vignette part of the parameters read
// from the panel, and the vignette mask the main view lays over the result.

#include "retouch/filter/Brisel.h"

#include "gpu/FastViewport.h"
#include "presets/PresetsComboUI.h"
#include "retouch/filter/BriselParamsGlue.h"
#include "retouch/kernels/Vignette.h"
#include "retouch/panel/BriselPanel.h"
#include "view/ImageWindow.h"

namespace Tavro::Document::Filters {

namespace {

void writeVignette(BriselParams& p, const VignetteRecord& r) {
  p.vignetteColor = r.colour;
  p.vignetteAmount = r.amount;
  p.vignetteDistance = r.midpoint;
  p.vignetteShape = r.roundness;
  p.vignetteSmoothing = r.feather;
  p.vignetteShiftX = r.shiftX;
  p.vignetteShiftY = r.shiftY;
}

// The shape the overlay mask was last built for.
VignetteRecord builtShape(const VintageState& s) {
  VignetteRecord r;
  r.midpoint = s.kVMi;
  r.roundness = s.kVRn;
  r.feather = s.kVFe;
  r.shiftX = s.kVSH;
  r.shiftY = s.kVSV;
  return r;
}

}  // namespace

void Brisel::prepareVintage() {
  qWarning("prepareVintage() exec");
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (!window || !window->HasImage() || !panelExists()) return;
  const VignetteRecord r = m_panel->vignette();
  Tavro::GPU::FastViewport* master = window->MasterViewport();
  if (r.amount != 0) {
    if (vignetteMaskStale(r, builtShape(m_vignetteState))) {
      BriselParams shape = m_params;
      writeVignette(shape, r);
      const QSize size = m_resultPyramid.levelCount() > 0 ? m_resultPyramid.level(0).size() : QSize();
      makeVintagePyramid(shape, m_overlayPyramid, size);
      m_vignetteState.kVMi = r.midpoint;
      m_vignetteState.kVRn = r.roundness;
      m_vignetteState.kVFe = r.feather;
      m_vignetteState.kVSH = r.shiftX;
      m_vignetteState.kVSV = r.shiftY;
    }
    if (master) master->SetMaskColor(vignetteOverlayColour(r));
  }
  // Apply blends what the view shows: colour and amount follow the controls
  // even when the mask itself stays.
  m_vignetteState.colour = r.colour;
  m_vignetteState.kVAm = r.amount;
  if (master) master->SetSourceVisible(&m_overlayPyramid, r.amount != 0, true);
}

void Brisel::vintageChanged() {
  qWarning("vintageChanged() exec");
  if (!panelExists()) return;
  m_panel->alignShiftFrame();
  writeVignette(m_params, m_panel->vignette());
  if (XmlTools::PresetsComboUI* combo = presetsCombo()) combo->setModified();
  // A vignette change does not make the result stale.
  if (m_resultReady) copyVignette(m_resultParams, m_params);
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (!window || !window->HasImage()) return;
  prepareVintage();
  const ToolEntry* tool = checkedTool();
  if (window->SplitMode() == 1 && window->SplitTabbedIndex() == 1 && tool && tool->id == kToolPreviewBox)
    recalcPreview();
}

void Brisel::my_shiftChanged(QPointF pt) {
  if (panelExists()) m_panel->showVignetteShift(pt);
}

}  // namespace Tavro::Document::Filters
