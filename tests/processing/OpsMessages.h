#pragma once
// Collects the critical messages of the storage category "lib.ds" while alive.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "tests/support/LogCapture.h"

namespace OpsTest {

class DsMessages {
public:
  // The tests may narrow the category's rules; they end with this object.
  ~DsMessages() { QLoggingCategory::setFilterRules(QString()); }
  QStringList messages() const { return m_capture.texts(QtCriticalMsg, "lib.ds"); }

private:
  Tavro::Test::LogCapture m_capture;
};

}  // namespace OpsTest
