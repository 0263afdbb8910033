#pragma once
// The application object's news of a new interface language, as a typed
// signal. The application's class sits above this library, so its signal
// is found once, by its name, here; everything else of the interface
// connects to the watch's signal with the function-pointer syntax, and a
// renamed receiver fails to compile rather than to connect.

#include <QObject>
#include <QString>

namespace Tavro::Document::Filters {

class LanguageWatch : public QObject {
  Q_OBJECT
public:
  // Relays the application's languageChanged(QString); an application
  // without that signal (a test program's plain one) never announces one.
  explicit LanguageWatch(QObject* parent = nullptr);

  // False where the application has no such signal.
  bool watching() const { return m_watching; }

signals:
  void languageChanged(const QString& code);

private:
  bool m_watching = false;
};

}  // namespace Tavro::Document::Filters
