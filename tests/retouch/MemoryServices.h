#pragma once
// The application's services with their settings kept in memory, registered
// while the object lives.

#include "core/AppServices.h"
#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Tavro::Test {

// The application's settings in a map: what the window and its dialogs
// read and write.
class MemoryServices : public Tavro::AppServices {
public:
  MemoryServices() { registerServices(this); }
  ~MemoryServices() override { withdrawServices(this); }
  double styleScale() const override { return 1.0; }
  const QIcon& applicationIcon() const override { return m_icon; }
  Tavro::SettingsGroupRW settings(const QString& sub = QString()) override {
    return Tavro::SettingsGroupRW(&store, sub.isEmpty() ? QStringLiteral("P") : QStringLiteral("P/") + sub);
  }
  QVariant value(const char* key) const { return store.value(QStringLiteral("P/") + QLatin1String(key)); }
  void set(const char* key, const QVariant& v) { store.setValue(QStringLiteral("P/") + QLatin1String(key), v); }
  // What was asked to be on the disk at once, in order.
  void writeSettingsNow(const QString& sub) override { writtenNow << sub; }
  Tavro::SettingsMap store;
  QStringList writtenNow;

private:
  QIcon m_icon;
};

}  // namespace Tavro::Test
