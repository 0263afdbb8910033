/*
 * Builds the process's application object in a fixed order and then serves settings, language,
 * icon and file-open requests from it. Values pass through one settings store: the constructor
 * opens it before its body runs, settings() hands out views of it under the current prefix, and
 * saveSettings() writes it and reports failures. A language switch reloads three translators that
 * stay installed, records the resolved code in the store and only then signals the change. The
 * destructor undoes the start-up while the store and the translators, being members, are still
 * alive.
 */
#include "engine/TavroApplication.h"

#include "core/Locations.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "engine/Language.h"
#include "engine/RunNotes.h"
#include "resources/CommonResources.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QSettings>

// The maker's domain is a setting of the build.
#ifndef BRISEL_ORGANIZATION_DOMAIN
#define BRISEL_ORGANIZATION_DOMAIN "tavro.example"
#endif

using Tavro::logCategory;

namespace {

// The trailing slash is needed: switchLanguage() appends the catalogue's file name straight to
// this text.
const char* const kTranslationsDir = ":/translate/Translations/";
const char* const kLanguageList = ":/translate/Translations/lang.txt";
const char* const kIconDir = ":/appicon/Resources";

QString productText() {
  return QString::fromLatin1(Tavro::productName);
}
QString makerAndProduct() {
  return QString::fromLatin1(Tavro::organizationName) + QLatin1Char(' ') + productText();
}

// The product's icon files, decoded only when the icon is first drawn or
// asked about: a start that never shows a window (a batch run) would
// otherwise spend a good share of its time decoding every size of it.
class IconFilesEngine : public QIconEngine {
public:
  explicit IconFilesEngine(QList<QPair<QString, QSize>> files) : m_files(std::move(files)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override {
    return icon().availableSizes(mode, state);
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
    icon().addPixmap(pixmap, mode, state);
  }
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    icon().addFile(fileName, size, mode, state);
  }
  QString key() const override { return QStringLiteral("IconFilesEngine"); }
  // A copy taken before the first use carries only the file list and builds its own icon later;
  // one taken afterwards shares the icon already built.
  QIconEngine* clone() const override { return new IconFilesEngine(*this); }
  void virtual_hook(int id, void* data) override {
    switch (id) {
    case QIconEngine::AvailableSizesHook: {
      auto* arg = static_cast<QIconEngine::AvailableSizesArgument*>(data);
      arg->sizes = icon().availableSizes(arg->mode, arg->state);
      break;
    }
    // Without this answer the toolkit would take an icon with an engine for a filled one, even
    // when none of its files gave a picture.
    case QIconEngine::IsNullHook: *static_cast<bool*>(data) = icon().isNull(); break;
    default: QIconEngine::virtual_hook(id, data);
    }
  }

private:
  // Every drawing or query goes through here, so the files are added once, at the first of them.
  // Pixmaps and files added later also come this way and so land after the listed ones. The
  // members are mutable because const queries may trigger the build; there is no lock, so the
  // engine belongs to one thread at a time.
  QIcon& icon() const {
    if (!m_built) {
      for (const auto& [path, size] : m_files) m_icon.addFile(path, size);
      m_built = true;
    }
    return m_icon;
  }

  QList<QPair<QString, QSize>> m_files;
  mutable QIcon m_icon;
  mutable bool m_built = false;
};

}  // namespace

// openSettings() runs among the initialisers, before the organization and application names are
// set below, so it must name the maker and the product itself and not rely on the toolkit's
// defaults.
TavroApplication::TavroApplication(int& argc, char** argv, const QString& settingsName)
    : QApplication(argc, argv),
      m_availableLanguages(Tavro::Language::defaultAvailable()),
      m_settingsInterface(openSettings(settingsName)) {
  registerServices(this);
  // These two come before the logger and reach only the toolkit's output.
  qCDebug(logCategory, "TavroApplication ctor\n");
  qCDebug(logCategory, "TavroApplication ctor: init logger\n");
  Tavro::Logger::init();
  qCDebug(logCategory, "TavroApplication ctor: logger done\n");

  qCDebug(logCategory, "TavroApplication ctor: init qrc\n");
  Tavro::initCommonResources();
  Tavro::initCommonTranslations();
  qCDebug(logCategory, "TavroApplication ctor: qrc done\n");

  // Installed empty; the toolkit asks the last installed first, so product
  // texts win over the shared library's, which win over the toolkit's.
  qCDebug(logCategory, "TavroApplication ctor: init translations\n");
  installTranslator(&m_toolkitTranslator);
  installTranslator(&m_sharedTranslator);
  installTranslator(&m_productTranslator);
  qCDebug(logCategory, "TavroApplication ctor: translations done\n");

  qCDebug(logCategory, "TavroApplication ctor: set lang\n");
  // Must come before switchLanguage(), which resolves the code against the forced language and the
  // list filled here.
  readLanguageSettings();
  // A stored code wins over the environment. It is lowered because switchLanguage() compares codes
  // exactly.
  QString code = m_settingsInterface.value(QStringLiteral("LangNo")).toString();
  if (code.isEmpty()) code = languageFromEnvironment();
  switchLanguage(code.toLower());
  // The language found at the start is no choice of the user's: a choice
  // made in another engine meanwhile is kept over it.
  m_settingsInterface.setDefault(QStringLiteral("LangNo"), m_currentLanguage);
  qCDebug(logCategory, "TavroApplication ctor: lang done\n");

  setOrganizationName(QString::fromLatin1(Tavro::organizationName));
  setOrganizationDomain(QStringLiteral(BRISEL_ORGANIZATION_DOMAIN));
  setApplicationName(productText());
  // Closing the last window leaves the event loop running; it ends through quit().
  setQuitOnLastWindowClosed(false);

  m_windowIcon = buildWindowIcon(QString::fromLatin1(kIconDir), productText());
  setWindowIcon(m_windowIcon);
  qCDebug(logCategory, "TavroApplication ctor: icon done\n");

  Tavro::StyleHost::setCurrent(this);

  // argc is the reference the toolkit has already reduced: "app -style fusion a.png" leaves "app"
  // and "a.png" here.
  m_parameters.clear();
  for (int i = 0; i < argc; ++i) m_parameters << QString::fromUtf8(argv[i]);
  qCDebug(logCategory, "TavroApplication ctor: params done\n");
  qCDebug(logCategory, "TavroApplication ctor: done\n");
}

// The services are withdrawn first, so that nobody is handed an object half taken down. The
// translators leave the lookup before the compiled-in catalogues they were loaded from are cleaned
// up. The style host is cleared only if it is still this object, which keeps a later one in place.
TavroApplication::~TavroApplication() {
  withdrawServices(this);
  qCDebug(logCategory, "TavroApplication dtor.0\n");
  if (Tavro::StyleHost::current() == this) Tavro::StyleHost::setCurrent(nullptr);
  removeTranslator(&m_productTranslator);
  removeTranslator(&m_sharedTranslator);
  removeTranslator(&m_toolkitTranslator);
  saveSettings();
  Tavro::cleanupCommonTranslations();
  Tavro::cleanupCommonResources();
  qCDebug(logCategory, "TavroApplication dtor.+\n");
}

TavroApplication* TavroApplication::instance() {
  return qobject_cast<TavroApplication*>(QCoreApplication::instance());
}

// ---- Settings ----------------------------------------------------------------

Tavro::SettingsGroupRW TavroApplication::settings(const QString& sub) {
  // With the prefix "Filters/TVB/P", the sub-path "Window" gives "Filters/TVB/P/Window". No slash
  // is put beside an empty part, and two empty parts give an empty path. The view gets the address
  // of the store, so it must not be used after the application object has gone.
  QString path;
  if (m_settingsPrefix.isEmpty())
    path = sub;
  else if (sub.isEmpty())
    path = m_settingsPrefix;
  else
    path = m_settingsPrefix + QLatin1Char('/') + sub;
  return Tavro::SettingsGroupRW(&m_settingsInterface, path);
}

void TavroApplication::writeSettingsNow(const QString& sub) {
  // The sub-path is resolved under the prefix of this moment, as settings() does. A failure is not
  // reported here; it waits for the takeProblem() call in saveSettings().
  m_settingsInterface.saveUnder(settings().fullKey(sub));
}

void TavroApplication::saveSettings() {
  m_settingsInterface.save();
  // Asked after the save, so that a failure of this very write is included.
  const QString problem = m_settingsInterface.takeProblem();
  if (!problem.isEmpty()) Tavro::noteForMaster(problem.toStdString());
}

Tavro::SettingsFile TavroApplication::openSettings(const QString& settingsName) {
  const QString maker = QString::fromLatin1(Tavro::organizationName);
  // The toolkit's store names the files (its paths may be set apart): the
  // maker's file beside the product's folder of the same name.
  QSettings makers(QSettings::UserScope, maker);
  // Without this the maker's list would also carry system-wide keys, and the last loop below would
  // put them over the system's more specific values for this settings name.
  makers.setFallbacksEnabled(false);
  const QFileInfo makersFile(makers.fileName());
  // For a maker "M" whose own file is "/home/u/.config/M.conf", the settings name "Quenwick" gives
  // "/home/u/.config/M/Quenwick.conf".
  const QString path = makersFile.path() + QLatin1Char('/') + maker + QLatin1Char('/') + settingsName +
                       QLatin1Char('.') + makersFile.suffix();
  Tavro::SettingsFile::Fallbacks fallbacks;
  {
    const QSettings system(QSettings::SystemScope, maker, settingsName);
    for (const QString& key : system.allKeys()) fallbacks[key] = system.value(key);
  }
  // Filled after the system's values, so the maker's user file wins where both have a key.
  for (const QString& key : makers.allKeys()) fallbacks[key] = makers.value(key);

  // A missing home is not made: the folders would appear wherever HOME
  // points, the root folder for none.
  const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
  // Both must be missing: an existing settings folder is used whatever HOME says, and under an
  // existing home a missing folder does not prevent a stored file.
  if (!QFileInfo(path).dir().exists() && (home.isEmpty() || !QFileInfo(home).isDir())) {
    const QString why = home.isEmpty() ? QStringLiteral("HOME is not set")
                                       : QStringLiteral("the home folder %1 does not exist").arg(home);
    qCWarning(logCategory).noquote() << "Settings kept in memory only:" << why;
    return Tavro::SettingsFile::inMemory(QStringLiteral("the settings are not stored: ") + why, std::move(fallbacks));
  }
  return Tavro::SettingsFile(path, std::move(fallbacks));
}

QString TavroApplication::runSettingsPrefix(const QString& productName) {
  return QStringLiteral("Filters/TVB/") + productName;
}

TavroApplication::ScopedSettingsPrefix::ScopedSettingsPrefix(TavroApplication* app, const QString& prefix)
    : m_app(app) {
  if (!m_app) return;
  // The previous prefix is remembered, not assumed empty, so nested scopes unwind correctly as
  // long as they end in reverse order.
  m_previous = m_app->settingsPrefix();
  m_app->setSettingsPrefix(prefix);
}

TavroApplication::ScopedSettingsPrefix::~ScopedSettingsPrefix() {
  // The guarded pointer turns null if the application object went first; then there is nothing to
  // put back.
  if (m_app) m_app->setSettingsPrefix(m_previous);
}

// ---- Visual styles -------------------------------------------------------------

void TavroApplication::setStyleScale(double scale) {
  if (scale == m_styleScale) return;
  // Stored before the signal, so a slot that reads styleScale() gets the new value.
  m_styleScale = scale;
  emit styleScaleChanged(scale);
}

void TavroApplication::notifyStyleChanged() {
  emit styleChanged();
}

QVariant TavroApplication::styleSetting(const QString& key, const QVariant& defaultValue) const {
  // The cast is needed only because settings() is not const; nothing is written. The key is looked
  // up under the current prefix, so the same key can give another value during a run request.
  return const_cast<TavroApplication*>(this)->settings().value(key, defaultValue);
}

void TavroApplication::quit() {
  // Directly connected slots run before the loop is told to end. A call to
  // QCoreApplication::quit() itself would skip this signal.
  emit quitting();
  QCoreApplication::quit();
}

// ---- Interface language --------------------------------------------------------

void TavroApplication::readLanguageSettings() {
  // The system scope does not read the user's files, so a user's own settings cannot force a
  // language.
  QSettings system(QSettings::SystemScope, QString::fromLatin1(Tavro::organizationName), productText());
  m_forcedLanguage = system.value(QStringLiteral("ForceLang")).toString().toLower();
  if (!m_forcedLanguage.isEmpty()) {
    m_availableLanguages = m_forcedLanguage;
    return;
  }
  QFile list(QString::fromLatin1(kLanguageList));
  if (list.open(QIODevice::ReadOnly)) {
    const QString text = Tavro::Language::listFromBytes(list.readAll());
    // A list that cannot be opened or is empty leaves the default languages set by the
    // constructor.
    if (!text.isEmpty()) m_availableLanguages = text;
  }
}

QString TavroApplication::languageFromEnvironment() {
  return Tavro::Language::fromEnvironment();
}

void TavroApplication::loadToolkitTranslator(const QString& code) {
  const QString name = QStringLiteral("qt_") + code + QStringLiteral(".qm");
  const QStringList dirs = {
      QString::fromLatin1(kTranslationsDir),
      QLibraryInfo::location(QLibraryInfo::TranslationsPath),
      Tavro::Locations::join(Tavro::Locations::root(), QStringLiteral("lib/qt-tavro2/translations")),
  };
  QString tried;
  bool loaded = false;
  // The first folder with a loadable file wins, the compiled-in one before the toolkit's own. Each
  // load discards what the translator held, so after a failure no texts of the previous language
  // remain. A warning names only the last path tried.
  for (const QString& dir : dirs) {
    tried = Tavro::Locations::join(dir, name);
    if (m_toolkitTranslator.load(name, dir)) {
      loaded = true;
      break;
    }
  }
  // English needs no toolkit translation.
  if (!loaded && code != QLatin1String("en"))
    qCWarning(logCategory) << "Error loading translation:" << tried;
  else
    qCDebug(logCategory) << "Loaded translation:" << tried;
}

void TavroApplication::loadTranslator(QTranslator& translator, const QString& fileName) {
  if (translator.load(fileName))
    qCDebug(logCategory) << "Loaded translation:" << fileName;
  else
    qCWarning(logCategory) << "Error loading translation:" << fileName;
}

void TavroApplication::switchLanguage(const QString& requested) {
  // The code is compared as requested, before it is resolved. A different request that resolves to
  // the current language still reloads the catalogues and signals again.
  if (requested == m_currentLanguage) return;
  const QString code = Tavro::Language::resolve(requested, m_forcedLanguage, m_availableLanguages);
  const QString dir = QString::fromLatin1(kTranslationsDir);
  loadToolkitTranslator(code);
  loadTranslator(m_sharedTranslator, dir + QStringLiteral("tavrolib_") + code + QStringLiteral(".qm"));
  loadTranslator(m_productTranslator,
                 dir + Tavro::Language::catalogueName(productText()) + QLatin1Char('_') + code + QStringLiteral(".qm"));
  // The resolved code is stored, not the requested one. The current language is set before the
  // signal, so slots already see the new one.
  m_settingsInterface.setValue(QStringLiteral("LangNo"), code);
  m_currentLanguage = code;
  emit languageChanged(code);
}

void TavroApplication::fillLanguageCombo(QComboBox* combo) const {
  // Clearing and filling move the box's current index before the right entry is selected. A
  // handler that switches the language should be connected after this call, or it may act on the
  // first entry.
  combo->clear();
  combo->setIconSize(QSize(0, 0));
  for (const Tavro::KnownLanguage& language : Tavro::Language::known()) {
    const QString code = QString::fromLatin1(language.code);
    if (Tavro::Language::isAvailable(code, m_availableLanguages))
      combo->addItem(QIcon(), QString::fromUtf8(language.displayName), code);
  }
  const int current = combo->findData(m_currentLanguage);
  // A current language that is not in the list selects the first entry.
  combo->setCurrentIndex(current >= 0 ? current : 0);
  combo->setEnabled(m_forcedLanguage.isEmpty());
}

// ---- Window icon ---------------------------------------------------------------

int TavroApplication::windowIconSize(const QString& fileName, const QString& productName) {
  // For the product "My Tool", "MyTool_48x48.png" has its underscore at 6; the 16 - 6 - 1 - 4 = 5
  // characters after it are "48x48", so the size is 48. The product's case and spaces do not
  // matter, but the ending must be lower-case ".png". The name is cut at the first underscore, so
  // a product name containing one never matches.
  const int underscore = fileName.indexOf(QLatin1Char('_'));
  if (underscore < 0 || !fileName.endsWith(QLatin1String(".png"))) return 0;
  QString product = productName;
  product.remove(QLatin1Char(' '));
  if (fileName.left(underscore).compare(product, Qt::CaseInsensitive) != 0) return 0;
  const QString dims = fileName.mid(underscore + 1, fileName.size() - underscore - 1 - 4);
  const QStringList parts = dims.split(QLatin1Char('x'));
  if (parts.size() != 2) return 0;
  // Plain decimal digits only: no sign, no blanks.
  for (const QString& part : parts) {
    if (part.isEmpty()) return 0;
    for (const QChar c : part)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  }
  bool okWidth = false, okHeight = false;
  const int width = parts[0].toInt(&okWidth);
  const int height = parts[1].toInt(&okHeight);
  // toInt() fails on a number too large for an int, which rejects it here, as are "48x32" and
  // "0x0".
  if (!okWidth || !okHeight || width != height || width <= 0) return 0;
  return width;
}

QIcon TavroApplication::buildWindowIcon(const QString& dir, const QString& productName) {
  QList<QPair<QString, QSize>> files;
  // The pattern only narrows the search; windowIconSize() decides. Subfolders are not entered.
  QDirIterator it(dir, {QStringLiteral("*_*x*.png")}, QDir::Files);
  while (it.hasNext()) {
    const QString path = it.next();
    const int size = windowIconSize(it.fileName(), productName);
    if (size > 0) files.append({path, QSize(size, size)});
  }
  // With no files the result is a null icon, which callers can test without building anything.
  // Otherwise the icon takes ownership of the engine.
  return files.isEmpty() ? QIcon() : QIcon(new IconFilesEngine(std::move(files)));
}

// ---- Desktop file-open requests ------------------------------------------------

QStringList TavroApplication::takePendingOpenFiles() {
  QStringList files;
  // The swap empties the kept list, so each request is handed out once.
  files.swap(m_pendingOpenFiles);
  return files;
}

bool TavroApplication::event(QEvent* e) {
  if (e->type() == QEvent::FileOpen) {
    const QString file = static_cast<QFileOpenEvent*>(e)->file();
    const bool exists = QFileInfo::exists(file);
    if (m_fileOpenReceiver) {
      if (exists) {
        // A new event is posted because the queue deletes what it is given, while the one being
        // handled belongs to its sender. A receiver that has been destroyed counts as none, and
        // the file is then kept for takePendingOpenFiles().
        QCoreApplication::postEvent(m_fileOpenReceiver.data(), new QFileOpenEvent(file));
        return true;
      }
    } else if (exists) {
      m_pendingOpenFiles << file;
    }
  }
  return QApplication::event(e);
}

// ---- Standard action labels ----------------------------------------------------

namespace MacMenu {

// These labels are looked up at each call, so text already placed in a menu must be fetched again
// after languageChanged. The context and the source text together are the catalogue's key:
// changing either loses the translation.
QString apply() {
  return QCoreApplication::translate("MacMenu", "Apply");
}
QString run() {
  return QCoreApplication::translate("MacMenu", "&Run");
}
QString help() {
  return makerAndProduct() + QLatin1Char(' ') + QCoreApplication::translate("MacMenu", "&help...");
}
QString webSite() {
  return QCoreApplication::translate("MacMenu", "TAVRO web-site");
}
QString preferences() {
  return QCoreApplication::translate("MacMenu", "Preferences...");
}
QString cancel() {
  return QCoreApplication::translate("MacMenu", "Cancel");
}
QString homePage() {
  // The translation places the name itself through "%1", unlike help(), where the name always
  // comes first.
  return QCoreApplication::translate("MacMenu", "%1 home page...").arg(makerAndProduct());
}

}  // namespace MacMenu
