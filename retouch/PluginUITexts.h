#pragma once
// The product window's own catalogue: the English words for the hint keys
// and the start text that the shared catalogues leave as bare keys. The
// window installs it while it lives; a language without its own catalogue
// gets the English one, since a bare key is no text for anybody.

#include <QString>
#include <QTranslator>

class PluginUITexts {
public:
  PluginUITexts() = default;
  ~PluginUITexts();
  PluginUITexts(const PluginUITexts&) = delete;
  PluginUITexts& operator=(const PluginUITexts&) = delete;

  // Loads the catalogue of the language (or the English one) and installs
  // it in place of the one installed before; false when none could be read.
  bool install(const QString& language);
  void remove();
  bool installed() const { return m_installed; }
  // The resource path of a language's catalogue.
  static QString path(const QString& language);

private:
  QTranslator m_translator;
  bool m_installed = false;
};
