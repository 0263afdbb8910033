/*
 * Passes the parent to tTavroSpinBox and adds no set-up.
 */
#include "gui/TavroSpinBoxDbl.h"

TavroSpinBoxDbl::TavroSpinBoxDbl(QWidget* parent) : tTavroSpinBox(parent) {}

TavroSpinBoxDbl::~TavroSpinBoxDbl() = default;
