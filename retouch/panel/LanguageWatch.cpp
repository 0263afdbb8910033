#include "retouch/panel/LanguageWatch.h"

#include <QCoreApplication>
#include <QMetaMethod>

namespace Tavro::Document::Filters {

LanguageWatch::LanguageWatch(QObject* parent) : QObject(parent) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  const int index = app->metaObject()->indexOfSignal("languageChanged(QString)");
  if (index < 0) return;
  m_watching = bool(
      connect(app, app->metaObject()->method(index), this, QMetaMethod::fromSignal(&LanguageWatch::languageChanged)));
}

}  // namespace Tavro::Document::Filters
