/*
 * Passes the parent to tTavroSpinBox and adds no set-up.
 */
#include "gui/TavroSpinBox.h"

TavroSpinBox::TavroSpinBox(QWidget* parent) : tTavroSpinBox(parent) {}

TavroSpinBox::~TavroSpinBox() = default;
