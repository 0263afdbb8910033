#pragma once
// Helpers shared by the test folders.

#include <QString>
#include <string>

namespace Tavro::Test {

// Absolute path of a file in the source tree ("tests/data/x.icc").
std::string sourcePath(const std::string& relative);
// Absolute path of a file in the build tree ("brisel-engine").
std::string buildPath(const std::string& relative);

// A directory removed with everything in it when the object goes.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
  std::string m_path;
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value);  // null value unsets
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string m_name;
  std::string m_old;
  bool m_had;
};

}  // namespace Tavro::Test
