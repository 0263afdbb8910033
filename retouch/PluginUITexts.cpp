/*
 * Swaps one translator in and out of the application: install() takes the old catalogue out before
 * loading into the same translator, and the destructor takes out whatever is still installed.
 */
#include "retouch/PluginUITexts.h"

#include <QCoreApplication>
#include <QFile>

// Q_INIT_RESOURCE must be called from outside any namespace.
static void registerWindowTexts() { Q_INIT_RESOURCE(retouch_texts); }

namespace {

constexpr char kCatalogue[] = ":/retouch/translations/productwindow_%1.qm";
constexpr char kFallbackLanguage[] = "en";

}  // namespace

PluginUITexts::~PluginUITexts() { remove(); }

QString PluginUITexts::path(const QString& language) { return QString::fromLatin1(kCatalogue).arg(language); }

bool PluginUITexts::install(const QString& language) {
  // The static's initialiser registers the resources once, on the first install, before exists()
  // or load() looks for a path in them.
  static const bool registered = (registerWindowTexts(), true);
  (void)registered;
  remove();
  QString file = path(language);
  if (language.isEmpty() || !QFile::exists(file)) file = path(QLatin1String(kFallbackLanguage));
  if (!m_translator.load(file)) return false;
  m_installed = QCoreApplication::installTranslator(&m_translator);
  return m_installed;
}

void PluginUITexts::remove() {
  if (!m_installed) return;
  QCoreApplication::removeTranslator(&m_translator);
  m_installed = false;
}
