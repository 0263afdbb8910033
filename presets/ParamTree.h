#pragma once
// The layout of the filter's parameter tree: one "z" item per parameter
// holding "v" (value), "n" (code text), "t" (type code text) and "f" (0),
// and the four-character codes that name parameters and value types.

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tavro::Document::Filters {

// Packs four characters, the first in the most significant byte.
constexpr uint32_t fourCC(char a, char b, char c, char d) {
  return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
         uint32_t(uint8_t(d));
}

// The filter's parameter codes.
constexpr uint32_t kSSm = fourCC('k', 'S', 'S', 'm');
constexpr uint32_t kSDe = fourCC('k', 'S', 'D', 'e');
constexpr uint32_t kSBi = fourCC('k', 'S', 'B', 'i');
constexpr uint32_t kSNs = fourCC('k', 'S', 'N', 's');
constexpr uint32_t kSMO = fourCC('k', 'S', 'M', 'O');
constexpr uint32_t kMFu = fourCC('k', 'M', 'F', 'u');
constexpr uint32_t kMLa = fourCC('k', 'M', 'L', 'a');
constexpr uint32_t kMFe = fourCC('k', 'M', 'F', 'e');
constexpr uint32_t kMAu = fourCC('k', 'M', 'A', 'u');
constexpr uint32_t kMC1 = fourCC('k', 'M', 'C', '1');
constexpr uint32_t kMC2 = fourCC('k', 'M', 'C', '2');
constexpr uint32_t kMC3 = fourCC('k', 'M', 'C', '3');
constexpr uint32_t kESh = fourCC('k', 'E', 'S', 'h');
constexpr uint32_t kEBr = fourCC('k', 'E', 'B', 'r');
constexpr uint32_t kECo = fourCC('k', 'E', 'C', 'o');
constexpr uint32_t kEHu = fourCC('k', 'E', 'H', 'u');
constexpr uint32_t kESa = fourCC('k', 'E', 'S', 'a');
constexpr uint32_t kGOp = fourCC('k', 'G', 'O', 'p');
constexpr uint32_t kVCo = fourCC('k', 'V', 'C', 'o');
constexpr uint32_t kVAm = fourCC('k', 'V', 'A', 'm');
constexpr uint32_t kVMi = fourCC('k', 'V', 'M', 'i');
constexpr uint32_t kVRn = fourCC('k', 'V', 'R', 'n');
constexpr uint32_t kVFe = fourCC('k', 'V', 'F', 'e');
constexpr uint32_t kVSH = fourCC('k', 'V', 'S', 'H');
constexpr uint32_t kVSV = fourCC('k', 'V', 'S', 'V');

// Value type codes of the "t" child.
constexpr uint32_t kTypeLong = fourCC('l', 'o', 'n', 'g');
constexpr uint32_t kTypeText = fourCC('T', 'E', 'X', 'T');

// The code as four characters, or "0x%08lX" when a byte is a control
// character or has its top bit set.
std::string fourCCToText(uint32_t code);
// Four characters pack into a code; "0x..." reads as hexadecimal; anything
// else is 0.
uint32_t fourCCFromText(const std::string& text);

namespace ParamTree {

// Completes an item whose "v" is already set with "n", "t" and "f", and
// appends it to the tree under "z".
void addItem(boost::property_tree::ptree& tree, uint32_t code, uint32_t type, boost::property_tree::ptree& item);
void putInt(boost::property_tree::ptree& tree, uint32_t code, int32_t value);
void putText(boost::property_tree::ptree& tree, uint32_t code, const std::string& utf8);

// Where an item of parameter text stands: the line of its key and, for
// each key among its children, the line of the first child so named.
struct ItemLines {
  unsigned long line = 0;
  std::map<std::string, unsigned long> children;
};

// The lines of the root's children of INFO text, in the order the reader
// makes them (lines count from 1). Read as the INFO reader reads, so that
// item k here is child k of the tree it gives; text it refuses gives the
// items before the fault.
std::vector<ItemLines> itemLines(const std::string& text);

}  // namespace ParamTree

}  // namespace Tavro::Document::Filters
