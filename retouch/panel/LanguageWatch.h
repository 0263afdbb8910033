#pragma once
// The application object's news of a new interface language, as a typed
// signal, and the request for one. The application's class sits above this
// library, so its signal and its slot are found by their names here and
// nowhere else; the interface connects to the watch's signal with the
// function-pointer syntax, and a renamed receiver fails to compile rather
// than to connect.

#include <QObject>
#include <QString>

namespace Tavro::Document::Filters {

class LanguageWatch : public QObject {
  Q_OBJECT
public:
  // Relays the application's languageChanged(QString), or that of the
  // source a test hands it; one without that signal (a test program's
  // plain application) never announces a language.
  explicit LanguageWatch(QObject* parent = nullptr, QObject* source = nullptr);

  // False where the application has no such signal.
  bool watching() const { return m_watching; }

  // Asks the application (or the source) to switch to the language; false
  // where it has no switchLanguage(QString).
  static bool requestLanguage(const QString& code, QObject* source = nullptr);

signals:
  void languageChanged(const QString& code);

private:
  bool m_watching = false;
};

}  // namespace Tavro::Document::Filters
