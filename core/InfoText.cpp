#include "core/InfoText.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>
#include <vector>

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

using boost::property_tree::ptree;

// Frees a tree level by level. A tree's own destructor recurses once per
// level, so a deep enough tree would overflow the stack.
void dismantle(ptree& tree) {
  std::vector<ptree> pending(1);
  pending.back().swap(tree);
  while (!pending.empty()) {
    ptree node;
    node.swap(pending.back());
    pending.pop_back();
    for (auto& child : node) {
      pending.emplace_back();
      pending.back().swap(child.second);
    }
  }
}

size_t depthOf(const ptree& tree) {
  size_t deepest = 0;
  std::vector<std::pair<const ptree*, size_t>> pending{{&tree, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (const auto& child : *node) pending.emplace_back(&child.second, depth + 1);
  }
  return deepest;
}

}  // namespace

boost::property_tree::ptree readInfoText(const std::string& text) {
  rejectIncludes(text);
  std::istringstream in(text);
  // read_info() would parse into a tree of its own and, on a parse error,
  // free it recursively; the parser's worker leaves the tree to the caller
  // (it keeps its place with a stack of its own, not by recursion), so
  // any depth of text parses and is freed here without recursion.
  ptree tree;
  try {
    boost::property_tree::info_parser::read_info_internal(in, tree, std::string(), 0);
  } catch (...) {
    dismantle(tree);
    throw;
  }
  if (depthOf(tree) > kMaxInfoTextDepth) {
    dismantle(tree);
    throw boost::property_tree::info_parser_error("parameter text nested too deeply", "", 0);
  }
  return tree;
}

std::string writeInfoText(const boost::property_tree::ptree& tree) {
  std::ostringstream out;
  boost::property_tree::write_info(out, tree, boost::property_tree::info_writer_make_settings(' ', 4));
  return out.str();
}

}  // namespace Tavro
