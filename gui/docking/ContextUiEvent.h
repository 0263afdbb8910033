#pragma once
// The event filter of a tool's context popup: it turns the ways the popup
// can end into one answer (keep the changes or cancel), draws the popup's
// frame and passes status tips on to its own parent.

#include <QObject>

namespace Tavro::GUI {

class ContextUiEvent : public QObject {
  Q_OBJECT
public:
  explicit ContextUiEvent(QObject* parent = nullptr) : QObject(parent) {}

  bool eventFilter(QObject* watched, QEvent* event) override;

  // The popup has been answered already.
  bool closed = false;

signals:
  void accept(bool keep);

private:
  void answer(bool keep);
};

}  // namespace Tavro::GUI
