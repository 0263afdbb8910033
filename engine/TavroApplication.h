#pragma once
// The process's single application object. The entry point builds it on its
// stack; its constructor brings up the logger, the compiled-in resources, the
// translators and the interface language, the toolkit's names, the window
// icon and the parameters, in that order and with a log line for each step.
// Afterwards it owns the user settings store, hands out settings group views
// under the current settings prefix, holds the interface scale of the visual
// styles and forwards desktop file-open requests.
//
// The toolkit's statics are reachable through it as well:
// TavroApplication::clipboard() and TavroApplication::mouseButtons().
//
// It is also the Tavro::AppServices and the Tavro::StyleHost of the process:
// the libraries below the engine reach its style scale, icon and settings
// through those interfaces.

#include "core/AppServices.h"
#include "core/SettingsGroup.h"
#include "core/StyleHost.h"
#include "engine/SettingsFile.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTranslator>

class QComboBox;

class TavroApplication : public QApplication, public Tavro::AppServices, public Tavro::StyleHost {
  Q_OBJECT

public:
  // argc is taken by reference because the toolkit removes the options it
  // recognises; argv must outlive the object. settingsName is the user
  // settings store's application name ("Quenwick" for the engine).
  TavroApplication(int& argc, char** argv, const QString& settingsName);
  ~TavroApplication() override;
  TavroApplication(const TavroApplication&) = delete;
  TavroApplication& operator=(const TavroApplication&) = delete;

  // The running application object, or null when there is none (or the
  // application object is of another class).
  static TavroApplication* instance();

  // ---- Settings ----
  // A writable view under the settings prefix: "prefix/sub", or whichever of
  // the two is not empty. The prefix is read now; the view keeps its path.
  Tavro::SettingsGroupRW settings(const QString& sub = QString()) override;
  const QString& settingsPrefix() const { return m_settingsPrefix; }
  void setSettingsPrefix(const QString& prefix) { m_settingsPrefix = prefix; }
  // The prefix while a run request lasts: "Filters/TVB/" and the product name.
  static QString runSettingsPrefix(const QString& productName);
  // The settings file; empty when the settings are kept in memory only (the
  // home folder is missing, and no folder is made in its place).
  const QString& settingsPath() const { return m_settingsInterface.path(); }
  Tavro::ISettings* settingsInterface() { return &m_settingsInterface; }
  // Writes the settings changed since the last save, in one write of the
  // settings file; nothing when none changed. At the end of every run
  // request and of the application. A write that failed since the last
  // save (this one, a crash guard's, the presets') is noted for the master.
  void saveSettings();
  void writeSettingsNow(const QString& sub) override;
  // The store of the user settings file of that application name, over
  // the maker's and the system's files; in memory only, with the reason,
  // when the home folder is missing and the settings folder with it.
  static Tavro::SettingsFile openSettings(const QString& settingsName);

  // Sets the settings prefix for its own life and puts the previous one
  // (empty between run requests) back on every way out: a normal return, an
  // early return or an exception. Without an application object it does
  // nothing.
  class ScopedSettingsPrefix {
  public:
    ScopedSettingsPrefix(TavroApplication* app, const QString& prefix);
    ~ScopedSettingsPrefix();
    ScopedSettingsPrefix(const ScopedSettingsPrefix&) = delete;
    ScopedSettingsPrefix& operator=(const ScopedSettingsPrefix&) = delete;

  private:
    QPointer<TavroApplication> m_app;
    QString m_previous;
  };

  // ---- Visual styles ----
  double styleScale() const override { return m_styleScale; }
  // Emits styleChanged; the visual styles call it after a style switch.
  void notifyStyleChanged() override;
  QVariant styleSetting(const QString& key, const QVariant& defaultValue) const override;
  QIcon productIcon() const override { return m_windowIcon; }

  // ---- Interface language ----
  // Reads the forced language from the system-wide settings and sets the
  // available languages from it or from the compiled-in list.
  void readLanguageSettings();
  // The two-letter code the environment asks for ("en" by default).
  static QString languageFromEnvironment();
  const QString& currentLanguage() const { return m_currentLanguage; }
  const QString& availableLanguages() const { return m_availableLanguages; }
  const QString& forcedLanguage() const { return m_forcedLanguage; }
  // Lists the selectable languages (display name, code as user data),
  // selects the current one and enables the box unless a language is forced.
  void fillLanguageCombo(QComboBox* combo) const;

  // ---- Start-up results ----
  // The command-line arguments the toolkit left, from index 0 on.
  const QStringList& parameters() const { return m_parameters; }
  const QIcon& applicationIcon() const override { return m_windowIcon; }
  // The icon made of the files "<product>_<n>x<n>.png" in the directory.
  static QIcon buildWindowIcon(const QString& dir, const QString& productName);
  // The square size a file name gives for the product's icon, or 0 when the
  // file is not one of its icons.
  static int windowIconSize(const QString& fileName, const QString& productName);

  // ---- Desktop file-open requests ----
  // Requests for existing files go to the receiver as new file-open events;
  // while there is none they are kept until a window takes them.
  void setFileOpenReceiver(QObject* receiver) { m_fileOpenReceiver = receiver; }
  QObject* fileOpenReceiver() const { return m_fileOpenReceiver.data(); }
  const QStringList& pendingOpenFiles() const { return m_pendingOpenFiles; }
  QStringList takePendingOpenFiles();

signals:
  void languageChanged(const QString& code);
  void styleScaleChanged(double scale);
  void styleChanged();
  void quitting();

public slots:
  // Loads the translations for the language and makes it current; the same
  // code as the current one does nothing.
  void switchLanguage(const QString& code);
  // Stores the scale and emits styleScaleChanged when it differs.
  void setStyleScale(double scale) override;
  // Emits quitting, then ends the event loop.
  void quit();

protected:
  bool event(QEvent* e) override;

private:
  void loadTranslator(QTranslator& translator, const QString& fileName);
  void loadToolkitTranslator(const QString& code);

  QString m_availableLanguages;
  QString m_forcedLanguage;
  QTranslator m_productTranslator;
  QTranslator m_sharedTranslator;
  QTranslator m_toolkitTranslator;
  QString m_settingsPrefix;
  Tavro::SettingsFile m_settingsInterface;
  QString m_currentLanguage;
  QStringList m_parameters;
  QIcon m_windowIcon;
  QStringList m_pendingOpenFiles;
  double m_styleScale = 1.0;
  QPointer<QObject> m_fileOpenReceiver;
};

// Standard action labels, translated in the context "MacMenu".
namespace MacMenu {
QString apply();
QString run();
QString help();  // "TAVRO <product> " and the translation
QString webSite();
QString preferences();
QString cancel();
QString homePage();  // %1 replaced by "TAVRO <product>"
}  // namespace MacMenu
