// Interim bodies of the filter's operations whose real definitions are
// still being written elsewhere. Whoever defines one in its own unit deletes
// it here in the same commit.

#include "retouch/Brisel.h"

namespace Tavro::Document::Filters {

// ---- panel and tool table (waits for the form) ----

// ---- tool switching, history, popups and vignette (tool table, history) ----
int Brisel::undoRedo(int) { return 0; }
int Brisel::undoRedoState() const { return 0; }
void Brisel::OnToolDefaultsClicked() {}
void Brisel::my_effectRectChanged(QRect) {}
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
