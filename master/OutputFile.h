#pragma once
// A file the launcher writes (the image, the parameter text): its bytes go
// to a file of their own beside the target (".brisel-", ten random
// characters, ".part"), which takes the target's name only once it is
// whole, so a write that fails (a full disk, say) leaves neither half a
// file nor a damaged earlier one. What is not a regular file (a device, a
// pipe) is written to as it is, never replaced.

#include "master/StopSignals.h"

#include <optional>
#include <string>

namespace Tavro::Master {

class OutputFile {
public:
  enum class Place {
    Beside,   // a temporary file beside the target, renamed over it by commit
    InPlace,  // the target itself, truncated (what devices and pipes get)
    New,      // beside, as Beside, but commit never replaces a file of the name
  };

  // Beside a regular file or where none is yet; in place for anything else.
  // A link is followed, so the file it points to is the one replaced.
  // Throws std::runtime_error naming target when its folder takes no file.
  explicit OutputFile(const std::string& target);
  OutputFile(const std::string& target, Place place);
  // Removes the temporary file unless it was committed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The name the user gave: what messages call the file.
  const std::string& name() const { return m_name; }
  // Where the bytes go until commit.
  const std::string& path() const { return m_path; }
  // path() opened for writing from its start (see openFileForWriting);
  // -1, errno set, when it cannot be. The caller closes it.
  int open(bool readToo) const;
  // Gives the written file the target's name; an earlier file there keeps
  // its permissions (a New one's commit throws instead of replacing it).
  // Throws std::runtime_error naming the target.
  void commit();
  // Writes bytes as the whole file (throws std::runtime_error naming the
  // target); writeAll commits it as well.
  void write(const std::string& bytes);
  void writeAll(const std::string& bytes);

private:
  std::string m_name;
  std::string m_target;  // the file replaced: name(), its link followed
  std::string m_path;
  bool m_beside = false;
  bool m_replaces = true;
  bool m_committed = false;
  std::optional<StopSignals::Cleanup> m_onStop;  // removes the temporary file
};

// Opens path to be written from its start (O_RDWR with readToo, else
// O_WRONLY; created 0666 less the umask when missing), with none of its
// earlier bytes left. A file that is empty already is not truncated: ext4
// writes out a file truncated to nothing as soon as it is closed (50 ms
// for a 50 MB image), a guard for files rewritten in place that a file
// written beside its target does not need. -1, errno set, when it cannot.
int openFileForWriting(const std::string& path, bool readToo);

}  // namespace Tavro::Master
