#pragma once
// Shared pieces of the colour-control tests: application services over a
// temporary INI store (each fixture its own), a dialog hook that records
// instead of running a modal dialog, and colour comparisons.

#include "core/AppServices.h"
#include "core/TSettings.h"
#include "storage/ColorExchange.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ColorTest {

class TempServices : public Tavro::AppServices {
public:
  TempServices() : m_ini(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat), m_store(&m_ini) {
    registerServices(this);
  }
  ~TempServices() override { withdrawServices(this); }
  double styleScale() const override { return 1.0; }
  const QIcon& applicationIcon() const override { return m_icon; }
  Tavro::SettingsGroupRW settings(const QString& sub) override { return Tavro::SettingsGroupRW(&m_store, sub); }
  QSettings& ini() { return m_ini; }

private:
  QTemporaryDir m_dir;
  QSettings m_ini;
  Tavro::TSettings<QSettings> m_store;
  QIcon m_icon;
};

inline Tavro::DataStorage::ColorExchange rgb(float r, float g, float b, float a = 1.0f) {
  Tavro::DataStorage::ColorExchange c(2);
  c.components[0] = r;
  c.components[1] = g;
  c.components[2] = b;
  c.components[3] = a;
  return c;
}

inline bool same(const Tavro::DataStorage::ColorExchange& a, const Tavro::DataStorage::ColorExchange& b) {
  return Tavro::DataStorage::ColorExchange::isEqual(a, b, false);
}

}  // namespace ColorTest
