#pragma once
// The presets that ship with the filter, read from the compiled-in
// preset_list document, and their parameter text for a run request.

#include "presets/Preset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <boost/property_tree/ptree.hpp>

#include <optional>
#include <string>

namespace Tavro::XmlTools {

// Resource path of the built-in preset_list document.
extern const char kBuiltInPresetsPath[];

// The built-in presets in document order. Throws std::runtime_error when the
// resource does not read (a broken build, never user input).
QList<Preset> builtInPresets();
// Their names, in the same order.
QStringList builtInPresetNames();
// INFO parameter text of the named built-in preset, as a master sends it
// with a run request; nullopt for a name that is not built in.
std::optional<std::string> builtInPresetParamText(const QString& name);

// The parameter tree of a preset: one item per filter parameter it holds
// (first occurrence of a code wins, codes unknown to the filter are left
// out), colours as texts, everything else as integers.
boost::property_tree::ptree presetParamTree(const Preset& preset);

}  // namespace Tavro::XmlTools
