/*
 * Connects a listener to a panel's WriteCommand signal and sends the same command twice, first
 * with recording off and then with it on, to show that only the second is delivered along with the
 * owner's saved settings.
 */
#include "document/BaseAutomationUI.h"
#include "document/Scriptable.h"
#include "document/WorkSpace.h"
#include "core/SettingsGroup.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavro::Document;

class Saver : public Scriptable {
public:
  Saver* Clone() const override { return new Saver(*this); }
  void Save(Tavro::SettingsGroupRW& group) const override { group.setValue(QStringLiteral("Opacity"), 42); }
};

TEST(BaseAutomationUI, SendsOnlyWhileRecording) {
  BaseAutomationUI panel;
  Saver owner;
  QString seenTag;
  QVariant seenValue;
  int calls = 0;
  QObject::connect(&panel, &BaseAutomationUI::WriteCommand,
                   [&](const char* tag, WorkSpace*, Tavro::SettingsGroupRO* params) {
                     ++calls;
                     seenTag = QString::fromUtf8(tag);
                     // The value is copied out while the signal is being handled, so the test
                     // keeps no pointer to the parameter group after the call.
                     seenValue = params ? params->value(QStringLiteral("Opacity")) : QVariant();
                   });
  panel.SendCommand(&owner, "LayerBlend", nullptr);
  EXPECT_EQ(calls, 0);
  panel.recording = true;
  panel.SendCommand(&owner, "LayerBlend", nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenTag, QStringLiteral("LayerBlend"));
  EXPECT_EQ(seenValue.toInt(), 42);
}

}  // namespace
