#pragma once
// The filter's parameter record against presets and the parameter text:
// which preset code fills which field, the panel ranges every value is held
// to, and the comparison that tells whether two records give one result.

#include "presets/BriselParams.h"
#include "presets/Preset.h"

#include <QString>

namespace Tavro::Document::Filters {

// The value text of a code, or the 8-bit default when the code is absent.
QString presetText(const XmlTools::Preset& preset, quint64 code, const char* defaultText);

// Fills the record from the preset. Every value is clamped to its panel
// range: thumbnail threads hand imported values straight to the stages.
// A missing code gives the fresh record's value, except the vignette codes,
// which keep what the record held.
void fromPreset(const XmlTools::Preset& preset, BriselParams& params);
// Writes every code of the record into the preset, in record order.
void toPreset(const BriselParams& params, XmlTools::Preset& preset);

// True when the two records describe the same result: groups that are off
// compare equal whatever else they hold.
bool paramsEqual(const BriselParams& a, const BriselParams& b);

// The parameter text of a record: a preset "Default" of the product
// "Brisel" in its string form.
QString paramsToText(const BriselParams& params);
// Reads a parameter text into the preset it holds; false for a malformed
// text (the preset is then as far as the parser got).
bool presetFromText(const QString& text, XmlTools::Preset& preset);

// The groups the product's panel does not show: correction, glow and
// vignette. They travel with the record from a parameter text or a preset.
void keepOffPanelGroups(BriselParams& to, const BriselParams& from);
// The vignette group alone.
void copyVignette(BriselParams& to, const BriselParams& from);

}  // namespace Tavro::Document::Filters
