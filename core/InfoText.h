#pragma once
// The one reader and writer of Boost INFO parameter text in the engine.
// Parameter text comes from the master and from preset files, so the reader
// refuses the INFO "#include" directive: it would make the parser open any
// file the text names.

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <string>

namespace Tavro {

// Levels of nesting a parameter text may have. The filter's own trees have
// two; deeper trees are refused, since every consumer of a tree (copy,
// writer, destructor) recurses once per level.
constexpr size_t kMaxInfoTextDepth = 64;

// Parses INFO text; throws boost::property_tree::info_parser_error on bad
// text, an "#include" directive among it, and on a tree nested deeper than
// kMaxInfoTextDepth ("parameter text nested too deeply").
boost::property_tree::ptree readInfoText(const std::string& text);

// Writes a tree as INFO text with four spaces of indentation per level.
std::string writeInfoText(const boost::property_tree::ptree& tree);

}  // namespace Tavro
