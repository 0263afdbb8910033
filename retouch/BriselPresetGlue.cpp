#include "retouch/BriselPresetGlue.h"

#include "presets/BriselPresetsDialog.h"
#include "presets/BuiltInPresets.h"
#include "presets/PresetsComboUI.h"
#include "resources/PresetsResource.h"
#include "retouch/BriselParamsGlue.h"

#include <QtDebug>

namespace Tavro::Document::Filters {

using XmlTools::Preset;
using XmlTools::PresetsComboUI;

const char kUserPresetsGroup[] = "Brisel/Presets";

namespace {
constexpr int32_t kAutomaticMask = 1;
}  // namespace

QMap<int, QString> userPresetKeyNames() {
  QMap<int, QString> keys;
  keys.insert(PresetsComboUI::CountKey, QStringLiteral("UserPresetCount"));
  keys.insert(PresetsComboUI::PresetKey, QStringLiteral("UserPreset%1"));
  keys.insert(PresetsComboUI::CurrentKey, QStringLiteral("UserCurrentPreset"));
  return keys;
}

bool offersBuiltIn(const BriselParams& p) {
  return p.maskingMethod == kAutomaticMask && p.correctSharpness == 0 && p.correctBrightness == 0 &&
         p.correctContrast == 0 && p.correctHue == 0 && p.correctSaturation == 0 && p.glowIntensity <= 0 &&
         p.vignetteAmount == 0;
}

QList<Preset> selectBuiltInPresets(const QList<Preset>& file) {
  QList<Preset> offered;
  for (const Preset& preset : file) {
    BriselParams params;
    fromPreset(preset, params);
    if (offersBuiltIn(params)) offered.append(preset);
  }
  return offered;
}

QList<Preset> readBuiltInPresets(QWidget* parent, const QString& path) {
  Tavro::initPresetsResource();
  XmlTools::BriselPresetsDialog dialog(parent);
  if (dialog.loadPresetsFromFile(path)) return selectBuiltInPresets(dialog.presets);
  Preset fallback;
  fallback.name = QStringLiteral("TAVRO Default");
  fallback.version = QStringLiteral("1.1");
  fallback.id = 0;
  return {fallback};
}

void loadBuiltInPresets(PresetsComboUI& combo, QWidget* parent) {
  qWarning("lPr.++\n");
  const QList<Preset> builtIns = readBuiltInPresets(parent, QString::fromLatin1(XmlTools::kBuiltInPresetsPath));
  const QMap<int, QString> keys = userPresetKeyNames();
  combo.loadPresets(QString::fromLatin1(kUserPresetsGroup), builtIns, &keys);
  qWarning("lPr.--\n");
}

void saveUserPresets(PresetsComboUI& combo) {
  qWarning("sPr.++\n");
  const QMap<int, QString> keys = userPresetKeyNames();
  combo.savePresets(QString::fromLatin1(kUserPresetsGroup), &keys);
  qWarning("sPr.--\n");
}

QList<Preset> userPresets(const PresetsComboUI& combo) {
  const QList<Preset>& all = combo.presets();
  const int first = combo.firstUserIndex();
  return first < all.size() ? all.mid(first) : QList<Preset>();
}

void importPresetFile(PresetsComboUI& combo, QWidget* parent) {
  XmlTools::BriselPresetsDialog dialog(parent);
  if (dialog.importPresets()) combo.importPresets(dialog.presets, dialog.deleteAllBeforeImport, dialog.renameOnConflict);
}

void exportUserPresets(PresetsComboUI& combo, QWidget* parent) {
  XmlTools::BriselPresetsDialog dialog(parent);
  dialog.exportPresets(userPresets(combo));
}

}  // namespace Tavro::Document::Filters
