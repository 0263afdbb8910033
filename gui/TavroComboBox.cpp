#include "gui/TavroComboBox.h"

#include "core/ToolkitLayer.h"

TavroComboBox::TavroComboBox(QWidget* parent) : QComboBox(parent) {}

TavroComboBox::~TavroComboBox() = default;

void TavroComboBox::hidePopup() {
  QComboBox::hidePopup();
  emit popupHided();
}

void TavroComboBox::setEditable(bool editable) {
  tavro_setEditable(this, editable, true);
}
