#pragma once
// Folders and files of the program-binary cache that no other user can
// plant or redirect: the folder is ours, not a link, mode 0700; only regular
// files are read or removed, no link is followed, and new files are created
// exclusively.

#include <QByteArray>
#include <QString>

namespace Tavro::GPGPU {

class PrivateFolder {
public:
  // Creates the folder (mode 0700) when missing; true when it is a real
  // folder of this user with no access for others (tightened when needed).
  static bool ensure(const QString& path);
  // Removes the regular files of the folder whose names end with suffix.
  static void removeFiles(const QString& path, const QString& suffix);
  // The whole content of a regular file, opened without following links.
  static bool readFile(const QString& path, QByteArray& content);
  // Replaces the file by a new one created exclusively (mode 0600) with the
  // pieces; on failure nothing of it is left.
  static bool writeFile(const QString& path, const QByteArray& head, const char* body, size_t bodyBytes);
};

}  // namespace Tavro::GPGPU
