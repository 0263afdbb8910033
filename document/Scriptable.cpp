/*
 * Supplies the defaults of a document object: no property panel, and nothing saved or loaded.
 */
#include "document/Scriptable.h"

namespace Tavro::Document {

Scriptable::Scriptable() : QObject(nullptr) {}

// QObject cannot be copied, so the parent and the object name are carried over by hand.
Scriptable::Scriptable(const Scriptable& other) : QObject(other.parent()), RefCounted(other), Tagged(other) {
  setObjectName(other.objectName());
}

Scriptable::~Scriptable() = default;

BaseAutomationUI* Scriptable::CreatePropertyUI() {
  return nullptr;
}

void Scriptable::Save(Tavro::SettingsGroupRW&) const {}

void Scriptable::Load(const Tavro::SettingsGroupRO&) {}

}  // namespace Tavro::Document
