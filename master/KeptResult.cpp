#include "master/KeptResult.h"

#include "master/ImageFile.h"
#include "master/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace Tavro::Master {

namespace fs = std::filesystem;

namespace {

constexpr int kNamesTried = 100;

std::string absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value == '/' ? std::string(value) : std::string();
}

// The folder and its missing parents; the last one only this user's to
// open where private. Empty, or why not.
std::string madeFolder(const fs::path& folder, bool private_) {
  std::error_code ec;
  if (folder.has_parent_path() && !fs::exists(folder.parent_path(), ec))
    fs::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), private_ ? 0700 : 0777) != 0 && errno != EEXIST) return std::strerror(errno);
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  // A folder in the shared temporary folder that another user made (or a
  // link put there) could hand the picture to someone else.
  if (private_ && (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)) return "it is not this user's own";
  return {};
}

}  // namespace

std::vector<std::string> keptResultFolders(const std::string& output) {
  std::vector<std::string> folders;
  const fs::path out(output);
  folders.push_back(out.has_parent_path() ? out.parent_path().string() : std::string("."));
  // Nothing is made where a missing home should be.
  std::error_code ec;
  std::string data = absoluteEnv("XDG_DATA_HOME");
  if (!data.empty() && !fs::is_directory(data, ec)) data.clear();
  if (data.empty()) {
    const std::string home = absoluteEnv("HOME");
    if (!home.empty() && fs::is_directory(home, ec)) data = home + "/.local/share";
  }
  if (!data.empty()) folders.push_back(data + "/TAVRO/Brisel/Kept");
  std::string temp = absoluteEnv("TMPDIR");
  if (temp.empty()) temp = "/tmp";
  folders.push_back(temp + "/brisel-kept-" + std::to_string(::geteuid()));
  return folders;
}

std::optional<std::string> keepResult(const HostImage& image, const std::string& output,
                                      std::vector<std::string>& failures) {
  const fs::path out(output);
  const std::string stem = out.stem().string(), ending = out.extension().string();
  const std::vector<std::string> folders = keptResultFolders(output);
  for (size_t f = 0; f < folders.size(); ++f) {
    const std::string& folder = folders[f];
    // The output's own folder is there already; the others are made, the
    // temporary one private.
    if (f > 0) {
      if (const std::string why = madeFolder(folder, f + 1 == folders.size()); !why.empty()) {
        failures.push_back(folder + ": " + why);
        continue;
      }
    }
    std::string failure;
    for (int n = 1; n <= kNamesTried; ++n) {
      const std::string name = folder + "/" + stem + ".kept" + (n > 1 ? "-" + std::to_string(n) : "") + ending;
      struct stat st;
      if (::lstat(name.c_str(), &st) == 0 || errno != ENOENT) continue;
      try {
        OutputFile file(name, OutputFile::Place::New);
        writeImageFile(image, file);
        return name;
      } catch (const std::exception& e) {
        failure = e.what();
        // Only a name taken meanwhile is worth another try here.
        if (::lstat(name.c_str(), &st) != 0) break;
      }
    }
    failures.push_back(failure.empty() ? folder + ": no free name" : failure);
  }
  return std::nullopt;
}

}  // namespace Tavro::Master
