#pragma once
// The lock of the settings file that every process of the account takes
// around a read, change and write of it: the file "<settings>.lock", made
// exclusively and holding the owner's process id, program and host, as the
// toolkit's own lock file is, so older engines and this one keep out of
// each other's way. A lock whose owner has gone is taken over. Nothing is
// forced to the disk: the lock only has to outlive its owner's work, and a
// crash takes it away.

#include <QString>

namespace Tavro {

class SettingsLock {
public:
  // Takes the lock, waiting for an owner that holds it for at most
  // waitMs; locked() tells whether it got it, error() why not.
  explicit SettingsLock(const QString& path, int waitMs = 10000);
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  bool locked() const { return m_fd >= 0; }
  const QString& error() const { return m_error; }

private:
  bool tryCreate();
  bool removeIfAbandoned();

  QString m_path;
  int m_fd = -1;
  QString m_error;
};

}  // namespace Tavro
