#pragma once
// What the retouch filter adds to the presets combo: the built-in presets it
// offers (those of the compiled-in file that only smooth), the settings
// group and key names of the user presets, and the import and export with
// the product's preset files.

#include "presets/BriselParams.h"
#include "presets/Preset.h"

#include <QList>
#include <QMap>
#include <QString>

class QWidget;

namespace Tavro::XmlTools {
class PresetsComboUI;
}

namespace Tavro::Document::Filters {

// Settings group of the user presets, below the application's prefix.
extern const char kUserPresetsGroup[];

// Key slot -> key name of the user presets: count, entry, current preset.
QMap<int, QString> userPresetKeyNames();

// A built-in preset is offered when it only smooths: automatic tone mask,
// no correction, no glow, no vignette.
bool offersBuiltIn(const BriselParams& params);
// The offered presets of a preset file, in file order, unchanged.
QList<XmlTools::Preset> selectBuiltInPresets(const QList<XmlTools::Preset>& file);
// The offered presets of the file at path; a file that does not read gives
// the one preset "TAVRO Default" without options.
QList<XmlTools::Preset> readBuiltInPresets(QWidget* parent, const QString& path);

// Fills the combo with the built-in presets of the compiled-in file and the
// stored user presets.
void loadBuiltInPresets(XmlTools::PresetsComboUI& combo, QWidget* parent);
// Stores the combo's user presets; false when the store could not keep
// them (the combo's storeError() says why).
bool saveUserPresets(XmlTools::PresetsComboUI& combo);
// The combo's presets after its built-in ones.
QList<XmlTools::Preset> userPresets(const XmlTools::PresetsComboUI& combo);

// The import and export commands; each asks for a file and lets the user
// choose the presets.
void importPresetFile(XmlTools::PresetsComboUI& combo, QWidget* parent);
void exportUserPresets(XmlTools::PresetsComboUI& combo, QWidget* parent);

}  // namespace Tavro::Document::Filters
