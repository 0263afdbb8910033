#pragma once
// A settings store that records its writes and syncs, registered as the
// application's services, and a fixture that gives each test private home
// and temporary directories and leaves the OpenCL layer as the product has
// it.

#include "GPGPU/GPGPUResources.h"
#include "core/AppServices.h"
#include "core/Locations.h"
#include "core/SettingsMap.h"
#include "tests/support/GpgpuBinder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>
#include <utility>
#include <vector>

namespace Tavro::Test {

class RecordingStore : public Tavro::SettingsMap {
public:
  void setValue(const QString& key, const QVariant& value) override {
    events.push_back(key + QLatin1Char('=') + value.toString());
    SettingsMap::setValue(key, value);
  }
  void sync() override { events.push_back(QStringLiteral("sync")); }
  // "key=value" for each write and "sync" for each flush, in order.
  QStringList events;
};

class FakeServices : public Tavro::AppServices {
public:
  FakeServices() { registerServices(this); }
  ~FakeServices() override { withdrawServices(this); }
  double styleScale() const override { return 1.0; }
  const QIcon& applicationIcon() const override { return m_icon; }
  Tavro::SettingsGroupRW settings(const QString& sub) override { return Tavro::SettingsGroupRW(&store, sub); }
  RecordingStore store;

private:
  QIcon m_icon;
};

class GpgpuTest : public ::testing::Test {
protected:
  GpgpuTest() : m_home("HOME", m_homeDir.path().c_str()), m_tmp("TMPDIR", m_tmpDir.path().c_str()) {
    Tavro::Locations::redetect();
    Tavro::GPGPU::testing::Binder::restore();
    Tavro::GPGPU::initGPGPUResources();
  }
  ~GpgpuTest() override {
    Tavro::GPGPU::testing::Binder::restore();
    Tavro::Locations::redetect();
  }
  static Tavro::GPGPU::OpenCLlayout& layer() { return Tavro::GPGPU::testing::Binder::layer(); }
  static Tavro::GPGPU::testing::FakeCl& fakeCl() { return Tavro::GPGPU::testing::FakeCl::get(); }
  // The fake table with the device open.
  static void openFake() {
    Tavro::GPGPU::testing::Binder::installFake();
    Tavro::GPGPU::testing::Binder::open();
  }
  QString tempRoot() const { return QString::fromStdString(m_tmpDir.path()); }
  QString homeRoot() const { return QString::fromStdString(m_homeDir.path()); }

  FakeServices services;

private:
  TempDir m_homeDir;
  TempDir m_tmpDir;
  ScopedEnv m_home;
  ScopedEnv m_tmp;
};

}  // namespace Tavro::Test
