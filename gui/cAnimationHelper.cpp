/*
 * Sets the parent RollupBox's height from each new value while running; values computed in any
 * other state leave the box alone.
 */
#include "gui/cAnimationHelper.h"

#include "gui/RollupBox.h"

namespace Tavro::GUI {

cAnimationHelper::cAnimationHelper(QObject* parent) : QVariantAnimation(parent) {}

cAnimationHelper::~cAnimationHelper() = default;

void cAnimationHelper::updateCurrentValue(const QVariant& value) {
  if (state() != Running) return;
  if (auto* box = qobject_cast<RollupBox*>(parent())) box->setHeightSafely(value.toInt());
}

}  // namespace Tavro::GUI
