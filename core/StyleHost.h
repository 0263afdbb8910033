#pragma once
// What the visual styles need from the application object, reached without
// knowing its class: the stored interface scale with its change signal, the
// style-change signal, the style settings under the current settings prefix
// and the application icon. The application object registers itself at
// start-up; without one the styles read defaults and tell no one.

#include <QIcon>
#include <QString>
#include <QVariant>

namespace Tavro {

class StyleHost {
public:
  virtual ~StyleHost();

  // Stores the scale; a changed value is announced to the widgets that size
  // themselves by it.
  virtual void setStyleScale(double scale) = 0;
  // Announces that the application style was replaced.
  virtual void notifyStyleChanged() = 0;
  // A style setting ("Style", "UIScale", ...) directly under the current
  // settings prefix, or defaultValue when the store has none.
  virtual QVariant styleSetting(const QString& key, const QVariant& defaultValue) const = 0;
  // The application's icon, null when it has none.
  virtual QIcon productIcon() const = 0;

  // The registered host, or null.
  static StyleHost* current();
  // Registers the host (null unregisters); the host outlives its
  // registration.
  static void setCurrent(StyleHost* host);
};

}  // namespace Tavro
