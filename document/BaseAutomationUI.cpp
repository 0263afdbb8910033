#include "document/BaseAutomationUI.h"

#include "document/Scriptable.h"
#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"

namespace Tavro::Document {

BaseAutomationUI::BaseAutomationUI(QWidget* parent) : QWidget(parent) {}

void BaseAutomationUI::SendCommand(const Scriptable* owner, const char* tag, WorkSpace* WS) {
  if (!recording) return;
  Tavro::SettingsMap store;
  Tavro::SettingsGroupRW group(&store, QString::fromUtf8(tag));
  if (owner) owner->Save(group);
  emit WriteCommand(tag, WS, &group);
}

}  // namespace Tavro::Document
