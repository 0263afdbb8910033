#include "core/InfoText.h"

#include <cctype>
#include <sstream>

namespace Tavro {

namespace {

// Boost's reader looks for a directive at the start of every line, after
// white space, whatever state the parse is in; this check mirrors that.
void rejectIncludes(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  unsigned long lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i < line.size() && line[i] == '#') {
      size_t w = i + 1;
      size_t e = w;
      while (e < line.size() && !std::isspace(static_cast<unsigned char>(line[e]))) ++e;
      if (line.compare(w, e - w, "include") == 0)
        throw boost::property_tree::info_parser_error("include directive not allowed", "", lineNo);
    }
  }
}

}  // namespace

boost::property_tree::ptree readInfoText(const std::string& text) {
  rejectIncludes(text);
  std::istringstream in(text);
  boost::property_tree::ptree tree;
  boost::property_tree::read_info(in, tree);
  return tree;
}

std::string writeInfoText(const boost::property_tree::ptree& tree) {
  std::ostringstream out;
  boost::property_tree::write_info(out, tree, boost::property_tree::info_writer_make_settings(' ', 4));
  return out.str();
}

}  // namespace Tavro
