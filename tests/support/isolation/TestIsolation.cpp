#include "tests/support/isolation/TestIsolation.h"

#include "core/AppServices.h"
#include "core/Locations.h"
#include "core/Product.h"
#include "core/TSettings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QSettings>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace Tavro::Test {

namespace {

// Set in every process that roots its cases; a child finds it inherited.
constexpr char kRootVariable[] = "BRISEL_TEST_ROOT";

using Environment = std::map<std::string, std::string>;

Environment currentEnvironment() {
  Environment vars;
  for (char** e = environ; e && *e; ++e) {
    const std::string kv = *e;
    const auto eq = kv.find('=');
    if (eq != std::string::npos) vars.emplace(kv.substr(0, eq), kv.substr(eq + 1));
  }
  return vars;
}

// Only what differs is touched: threads left running may read variables.
void restoreEnvironment(const Environment& saved) {
  const Environment now = currentEnvironment();
  for (const auto& [name, value] : now)
    if (!saved.count(name)) unsetenv(name.c_str());
  for (const auto& [name, value] : saved) {
    const auto it = now.find(name);
    if (it == now.end() || it->second != value) setenv(name.c_str(), value.c_str(), 1);
  }
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "test isolation: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string makeFolder(const char* tag) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (std::string("brisel-") + tag + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) fail("cannot make a folder like " + pattern);
  return pattern;
}

void makeDirs(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) fail("cannot make " + path + ": " + ec.message());
}

std::string homeOf(const std::string& root) {
  return root + "/home";
}

// The toolkit's settings stores of both scopes under the root. Files made
// there by name (organisation and application) land in the root's folders.
void rootSettings(const std::string& root) {
  const QString user = QString::fromStdString(homeOf(root) + "/.config");
  const QString system = QString::fromStdString(root + "/system");
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, user);
    QSettings::setPath(format, QSettings::SystemScope, system);
  }
}

// Points the user's folders at the root and makes them.
void enterRoot(const std::string& root) {
  const std::string home = homeOf(root);
  const std::pair<const char*, std::string> folders[] = {
      {"HOME", home},
      {"XDG_CONFIG_HOME", home + "/.config"},
      {"XDG_DATA_HOME", home + "/.local/share"},
      {"XDG_CACHE_HOME", home + "/.cache"},
      {"XDG_STATE_HOME", home + "/.local/state"},
  };
  for (const auto& [name, path] : folders) {
    makeDirs(path);
    setenv(name, path.c_str(), 1);
  }
  // Mesa keeps the shader cache folder of its first context for the whole
  // process: once that case's root is gone, every later compile complains,
  // and a new root never had anything to give. Only a folder outside the
  // roots (the build tree's, below) serves.
  if (!std::getenv("MESA_SHADER_CACHE_DIR")) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  makeDirs(root + "/system");
  setenv(kRootVariable, root.c_str(), 1);
  rootSettings(root);
  Tavro::Locations::redetect();
}

void removeFolder(const std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// The application's services for a case that has no application object:
// its settings in a store of the product's organisation under the case's
// folder, so that what one case saves (presets, options, window places) no
// other case reads. A case that registers services of its own replaces these.
class CaseServices : public Tavro::AppServices {
public:
  CaseServices()
      : m_store(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(Tavro::organizationName),
                QStringLiteral("tests")),
        m_interface(&m_store) {
    registerServices(this);
  }
  ~CaseServices() override { withdrawServices(this); }
  double styleScale() const override { return 1.0; }
  const QIcon& applicationIcon() const override { return m_icon; }
  Tavro::SettingsGroupRW settings(const QString& sub) override { return Tavro::SettingsGroupRW(&m_interface, sub); }

private:
  QSettings m_store;
  Tavro::TSettings<QSettings> m_interface;
  QIcon m_icon;
};

// A case whose code asked the application to quit with no loop of the
// application's running (a product window that closes ends the run so)
// leaves every later modal loop returning at once, in this case's process
// only. The request is taken here, as the run's own loop takes it.
void takePendingQuit() {
  if (!QCoreApplication::instance()) return;
  QEventLoop probe;
  QTimer::singleShot(0, &probe, &QEventLoop::quit);
  if (probe.exec() != -1) return;  // -1: it returned without running
  QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

// One level of nesting: the process, a suite or a case.
class Scope {
public:
  void enter(const char* tag) {
    m_environment = currentEnvironment();
    m_organization = QCoreApplication::organizationName();
    m_domain = QCoreApplication::organizationDomain();
    m_application = QCoreApplication::applicationName();
    m_root = makeFolder(tag);
    enterRoot(m_root);
  }

  void leave() {
    if (m_root.empty()) return;
    restoreEnvironment(m_environment);
    if (QCoreApplication::organizationName() != m_organization) QCoreApplication::setOrganizationName(m_organization);
    if (QCoreApplication::organizationDomain() != m_domain) QCoreApplication::setOrganizationDomain(m_domain);
    if (QCoreApplication::applicationName() != m_application) QCoreApplication::setApplicationName(m_application);
    // The enclosing level's folder is named in the restored environment.
    if (const char* outer = std::getenv(kRootVariable)) rootSettings(outer);
    Tavro::Locations::redetect();
    removeFolder(m_root);
    m_root.clear();
  }

  const std::string& root() const { return m_root; }

private:
  Environment m_environment;
  QString m_organization, m_domain, m_application;
  std::string m_root;
};

class Isolation : public ::testing::EmptyTestEventListener {
public:
  void OnTestSuiteStart(const ::testing::TestSuite&) override { m_suite.enter("suite"); }
  void OnTestSuiteEnd(const ::testing::TestSuite&) override { m_suite.leave(); }
  void OnTestStart(const ::testing::TestInfo&) override {
    m_case.enter("case");
    if (!Tavro::AppServices::current()) m_services = std::make_unique<CaseServices>();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    takePendingQuit();
    m_services.reset();
    m_case.leave();
  }

private:
  Scope m_suite;
  Scope m_case;
  std::unique_ptr<CaseServices> m_services;
};

// The process's own root, made before main so that an application object
// made there (and anything it writes) already sees it; removed at exit.
class ProcessRoot {
public:
  ProcessRoot() {
    if (std::getenv(kRootVariable)) return;  // a child: its parent chose its environment
    const char* home = std::getenv("HOME");
    // A desktop's X server may want the cookie in the real home.
    if (home && !std::getenv("XAUTHORITY")) {
      const std::string cookie = std::string(home) + "/.Xauthority";
      std::error_code ec;
      if (std::filesystem::exists(cookie, ec)) setenv("XAUTHORITY", cookie.c_str(), 1);
    }
    // The cases compare English texts (the interface's and the system's
    // error texts) wherever the suite runs: LANGUAGE comes first for both,
    // and leaves the numbers' locale as the machine has it.
    setenv("LANGUAGE", "en_US", 1);
    m_root = makeFolder("process");
    // The software renderer's compiled shaders outlive the process in the
    // build tree (ctest names it), as they would in the user's cache.
    const char* build = std::getenv("BRISEL_BUILD_DIR");
    if (build && *build && !std::getenv("MESA_SHADER_CACHE_DIR")) {
      const std::string cache = std::string(build) + "/Testing/mesa-shader-cache";
      makeDirs(cache);
      setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 1);
    }
    enterRoot(m_root);
    // Owned and deleted by GoogleTest.
    ::testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
  }
  // A forked child that exits normally runs this too: the folder is its
  // parent's to remove.
  ~ProcessRoot() {
    if (getpid() == m_owner) removeFolder(m_root);
  }

private:
  std::string m_root;
  pid_t m_owner = getpid();
};

ProcessRoot processRoot;

}  // namespace

std::string isolatedRoot() {
  const char* root = std::getenv(kRootVariable);
  return root ? root : std::string();
}

}  // namespace Tavro::Test
