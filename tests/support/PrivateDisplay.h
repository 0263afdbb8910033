#pragma once
// An X server of a case's own, for a child that changes what the screen
// says about itself (a monitor profile on the root window). Xvfb picks a
// free display number and reports it, so parallel runs never race for a
// number, and no authority file is written (none of the temporary folder's
// path reaches the server's command line).

#include <string>
#include <vector>

#include <sys/types.h>

namespace Tavro::Test {

class PrivateDisplay {
public:
  // screen: the server's one screen, "WIDTHxHEIGHTxDEPTH"; extra: further
  // arguments of the server ("-dpi", "144").
  explicit PrivateDisplay(const std::string& screen = "1280x1024x24", const std::vector<std::string>& extra = {});
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // ":N" once the server accepts clients; empty when it did not start.
  const std::string& name() const { return m_name; }
  const std::string& error() const { return m_error; }

private:
  pid_t m_pid = -1;
  std::string m_name;
  std::string m_error;
};

}  // namespace Tavro::Test
