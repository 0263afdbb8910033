#pragma once
// Maps a kind of directory to its ordered list of directories, finds files in
// them and hands out the one writable directory of a kind. Everything hangs
// from the installation root ("/usr", or a relocated bundle or sandbox) and
// the user's home directory.

#include <QString>
#include <QStringList>

namespace Tavro {

class Locations {
public:
  enum Kind {
    InstalledData = 0,
    UserData = 1,
    CommonData = 2,
    CommonDoc = 3,
    Log = 4,
    // 5 is not a kind.
    Binaries = 6,
    Help = 7,
    Config = 8,
    NN = 9,
    Cache = 10,
    Textures = 11,
    Presets = 12,
    UserPresets = 13,
    TavroPresets = 14,
    FramePacks = 15,
    TavroActions = 16,
    UserActions = 17,
    Plugins = 18,
  };

  // name alone for an empty base; base + name when base ends with "/";
  // else base + "/" + name.
  static QString join(const QString& base, const QString& name);
  // The kind's directories, first first. Throws std::runtime_error for a
  // number that names no kind.
  static QStringList dirs(int kind);
  // The kind's first directory, created with its parents when missing.
  // Throws std::logic_error for the read-only kinds.
  static QString writable(int kind);
  // The first existing dir/name of the kind's directories, else null.
  static QString findFile(int kind, const QString& name);
  // findFile, or the name in the kind's first directory.
  static QString filePath(int kind, const QString& name);
  static QString root();
  static bool isRelocated();
  // The kind's name ("Log", "Binaries", ...); empty for no kind.
  static QString kindName(int kind);

  // Runs root detection again from the current environment and home and
  // rebuilds the directories; for tests that change the environment.
  static void redetect();
};

}  // namespace Tavro
