#pragma once
// Widget base of the property panels of document objects. While recording,
// a panel turns an object's state into a command: the object saves itself
// into a fresh settings group that receivers copy during the emission.

#include <QWidget>

namespace Tavro {
class SettingsGroupRO;
}

namespace Tavro::Document {

class Scriptable;
class WorkSpace;

class BaseAutomationUI : public QWidget {
  Q_OBJECT
public:
  explicit BaseAutomationUI(QWidget* parent = nullptr);

  bool recording = false;

signals:
  void WriteCommand(const char* tag, Tavro::Document::WorkSpace* WS, Tavro::SettingsGroupRO* params = nullptr);

public slots:
  void SendCommand(const Tavro::Document::Scriptable* owner, const char* tag, Tavro::Document::WorkSpace* WS);
};

}  // namespace Tavro::Document
