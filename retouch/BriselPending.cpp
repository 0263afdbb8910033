// Interim bodies of the filter's operations whose real definitions are
// still being written elsewhere. Whoever defines one in its own unit deletes
// it here in the same commit.

#include "retouch/Brisel.h"

namespace Tavro::Document::Filters {

// ---- panel and tool table (waits for the form) ----
QWidget* Brisel::MakePropertyUI() { return nullptr; }
QWidget* Brisel::MakeToolPalette() { return nullptr; }
void Brisel::buildTools() {}
void Brisel::retranslatePanel() {}
void Brisel::showPreviewSize() {}
void Brisel::writeToolControls(const ToolEntry&) {}
void Brisel::stopPickAnimation(QAbstractButton*) {}

// ---- thumbnails and presets store (filterglue) ----
void Brisel::savePresetsTo(Tavro::SettingsGroupRW&) {}
void Brisel::connectThumbnails() {}
void Brisel::stopThumbnails() {}
void Brisel::tellThumbnailsWindow(Tavro::DataView::ImageWindow*) {}

// ---- parameters (filterglue) ----
int Brisel::setParamValue(int, const QVariant&) { return 0; }
QVariant Brisel::paramValue(int) const { return QVariant(); }
void Brisel::fromScreenTo(BriselParams&) {}
void Brisel::toScreenFrom(const BriselParams&) {}
void Brisel::selectTab(bool) {}
void Brisel::OnLockValueChanged(bool) {}
void Brisel::OnLockColorChanged() {}
void Brisel::OnMaskValueChanged(bool) {}
void Brisel::OnMaskValueChanged() { OnMaskValueChanged(false); }
void Brisel::OnMaskColorChanged() {}
void Brisel::OnFilterValueChanged(bool) {}
void Brisel::OnFilterValueChanged() { OnFilterValueChanged(false); }
void Brisel::OnCorrectResetClicked() {}
void Brisel::OnEffectResetClicked() {}
void Brisel::OnOptionValueChanged() {}
void Brisel::OnShowMaskChanged() {}
void Brisel::my_optionValueChanged() {}

// ---- strokes (filterglue) ----
void Brisel::runStrokeJob() {}
void Brisel::strokeSegment(const StrokeJob&, const StrokeJob&) {}
void Brisel::strokeDab(const StrokeJob&) {}
void Brisel::applyStroke(const StrokeJob&, bool, bool) {}
void Brisel::pen_key_pressed(bool, QPointF) {}
void Brisel::pen_mouse_moved(QPointF, QPointF) {}
void Brisel::showMsgBox() {}

// ---- presets (filterglue) ----
void Brisel::loadBuiltInPresets() {}
Tavro::XmlTools::PresetsComboUI* Brisel::presetsCombo() const { return nullptr; }
void Brisel::toScreenFrom(const Tavro::XmlTools::Preset&) {}
void Brisel::fromScreenTo(Tavro::XmlTools::Preset&) {}
bool Brisel::lockedColoursMatch() const { return false; }
void Brisel::OnLoadPresetsClicked() {}
void Brisel::OnSavePresetsClicked() {}
void Brisel::my_comboPresets_changed(int) {}
void Brisel::my_presetList_changed() {}

// ---- tool switching, history, popups and vignette (tool table, history) ----
void Brisel::syncToolState() {}
void Brisel::updateToolVisibility() {}
int Brisel::undoRedo(int) { return 0; }
int Brisel::undoRedoState() const { return 0; }
void Brisel::OnToolValueChanged() {}
void Brisel::OnToolPaletteTriggered(QAction*) {}
void Brisel::OnToolDefaultsClicked() {}
void Brisel::my_effectRectChanged(QRect) {}
void Brisel::switchToPreview() {}
void Brisel::prepareVintage() {}
void Brisel::vintageChanged() {}
void Brisel::my_shiftChanged(QPointF) {}
void Brisel::ExecContextUI() {}
void Brisel::ResetContextUI() {}
void Brisel::AcceptContextUI(bool) {}
void Brisel::colorSelected(QColor) {}
void Brisel::pickerClicked(QAbstractButton*) {}
void Brisel::pickerClicked() { pickerClicked(nullptr); }
void Brisel::maskBtnClicked(int) {}
void Brisel::maskBtnClicked() { maskBtnClicked(0); }

}  // namespace Tavro::Document::Filters
