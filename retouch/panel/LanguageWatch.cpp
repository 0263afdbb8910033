/*
 * Finds a signal and a slot by name through the source's meta-object, and passes the signal on as
 * one the compiler can check.
 */
#include "retouch/panel/LanguageWatch.h"

#include <QCoreApplication>
#include <QMetaMethod>

namespace Tavro::Document::Filters {

LanguageWatch::LanguageWatch(QObject* parent, QObject* source) : QObject(parent) {
  QObject* app = source ? source : QCoreApplication::instance();
  if (!app) return;
  const int index = app->metaObject()->indexOfSignal("languageChanged(QString)");
  if (index < 0) return;
  // A signal connected straight to a signal needs no slot here; Qt drops the link when either
  // object is destroyed.
  m_watching = bool(
      connect(app, app->metaObject()->method(index), this, QMetaMethod::fromSignal(&LanguageWatch::languageChanged)));
}

bool LanguageWatch::requestLanguage(const QString& code, QObject* source) {
  QObject* app = source ? source : QCoreApplication::instance();
  if (!app || app->metaObject()->indexOfSlot("switchLanguage(QString)") < 0) return false;
  return QMetaObject::invokeMethod(app, "switchLanguage", Q_ARG(QString, code));
}

}  // namespace Tavro::Document::Filters
