#include "presets/ParamTree.h"

#include <boost/property_tree/info_parser.hpp>

#include <cstdio>
#include <sstream>

namespace Tavro::Document::Filters {

std::string fourCCToText(uint32_t code) {
  char chars[4];
  bool printable = true;
  for (int i = 0; i < 4; ++i) {
    chars[i] = char(code >> (24 - 8 * i));
    // Taken as signed: bytes from 0x80 up are negative and so not printable.
    if (static_cast<signed char>(chars[i]) < 32) printable = false;
  }
  if (printable) return std::string(chars, 4);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  return hex;
}

uint32_t fourCCFromText(const std::string& text) {
  if (text.size() == 4) return fourCC(text[0], text[1], text[2], text[3]);
  if (text.compare(0, 2, "0x") != 0) return 0;
  // Leading hexadecimal digits only; no sign, no blanks, wrap to 32 bits.
  uint32_t code = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = uint32_t(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = uint32_t(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = uint32_t(c - 'A' + 10);
    else
      break;
    code = (code << 4) | digit;
  }
  return code;
}

namespace ParamTree {

void addItem(boost::property_tree::ptree& tree, uint32_t code, uint32_t type, boost::property_tree::ptree& item) {
  item.add("n", fourCCToText(code));
  item.add("t", fourCCToText(type));
  item.add("f", 0);
  tree.push_back(boost::property_tree::ptree::value_type("z", item));
}

void putInt(boost::property_tree::ptree& tree, uint32_t code, int32_t value) {
  boost::property_tree::ptree item;
  item.add("v", value);
  addItem(tree, code, kTypeLong, item);
}

void putText(boost::property_tree::ptree& tree, uint32_t code, const std::string& utf8) {
  boost::property_tree::ptree item;
  item.add("v", utf8);
  addItem(tree, code, kTypeText, item);
}

std::vector<ItemLines> itemLines(const std::string& text) {
  namespace info = boost::property_tree::info_parser;
  std::vector<ItemLines> items;
  // The INFO reader's own states and its own word readers, with a count of
  // open braces in place of its stack of nodes.
  enum class State { Key, Data, DataContinued };
  State state = State::Key;
  size_t depth = 0;    // braces open; 0 at the root
  bool named = false;  // a key was read at this level, so a brace may open it
  std::istringstream in(text);
  std::string line;
  unsigned long lineNo = 0;
  try {
    while (in.good()) {
      ++lineNo;
      std::getline(in, line);
      const char* at = line.c_str();
      info::skip_whitespace(at);
      // A directive: the reader refuses every one but "#include", which
      // parameter text may not hold.
      if (*at == '#') return items;
      for (;;) {
        info::skip_whitespace(at);
        if (*at == '\0' || *at == ';') {
          if (state == State::Data) state = State::Key;
          break;
        }
        if (state == State::DataContinued) {
          if (*at != '"') return items;
          bool more = false;
          info::read_string(at, &more);
          state = more ? State::DataContinued : State::Key;
        } else if (*at == '{') {
          if (!named) return items;
          ++depth;
          named = false;
          ++at;
          state = State::Key;
        } else if (*at == '}') {
          if (depth == 0) return items;
          --depth;
          named = false;
          ++at;
          state = State::Key;
        } else if (state == State::Key) {
          const std::string key = info::read_key(at);
          if (depth == 0)
            items.push_back({lineNo, {}});
          else if (depth == 1)
            items.back().children.emplace(key, lineNo);
          named = true;
          state = State::Data;
        } else {
          bool more = false;
          info::read_data(at, &more);
          state = more ? State::DataContinued : State::Key;
        }
      }
    }
  } catch (const boost::property_tree::info_parser_error&) {
  }
  return items;
}

}  // namespace ParamTree

}  // namespace Tavro::Document::Filters
