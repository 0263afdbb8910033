#include "presets/ParamTree.h"

#include <cstdio>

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

}  // namespace ParamTree

}  // namespace Tavro::Document::Filters
