#pragma once
// What the libraries below the engine may ask of the running application:
// the interface scale of the visual styles, the window icon and the user
// settings under the current prefix. The application object implements it
// and registers itself at start-up, so lower libraries reach it without
// knowing the application's class.

#include "core/SettingsGroup.h"

#include <QIcon>
#include <QString>

namespace Tavro {

class AppServices {
public:
  // The registered services, or null before start-up, after shut-down and in
  // programs without an application object.
  static AppServices* current();

  virtual double styleScale() const = 0;
  // The application's window icon; null when it has none.
  virtual const QIcon& applicationIcon() const = 0;
  // A writable view under the settings prefix: "prefix/sub", or whichever of
  // the two is not empty.
  virtual SettingsGroupRW settings(const QString& sub = QString()) = 0;
  // Writes the settings under "prefix/sub" (a group or a single key) to the
  // disk now, where the store otherwise keeps changes until the run ends:
  // for what the user would lose with a process that dies.
  virtual void writeSettingsNow(const QString& sub) { (void)sub; }

protected:
  AppServices() = default;
  virtual ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  // The application object registers itself first thing and withdraws as it
  // goes; withdrawing another object's registration does nothing.
  static void registerServices(AppServices* services);
  static void withdrawServices(AppServices* services);
};

}  // namespace Tavro
