/*
 * Loads the presets embedded as a Qt resource and turns a preset into the parameter tree or its
 * info text. The list is read on first use and shared by the lookups by name; a failed load throws
 * from whichever of them came first.
 */
#include "presets/BuiltInPresets.h"

#include "core/InfoText.h"
#include "presets/BriselOptionLibrary.h"
#include "presets/ParamTree.h"
#include "presets/PresetListReader.h"
#include "resources/PresetsResource.h"

#include <QFile>

#include <set>
#include <stdexcept>

namespace Tavro::XmlTools {

const char kBuiltInPresetsPath[] = ":/Resources/presets.brisel";

namespace {

QList<Preset> loadBuiltInPresets() {
  Tavro::initPresetsResource();
  QFile file(QString::fromLatin1(kBuiltInPresetsPath));
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("built-in presets: cannot open " + std::string(kBuiltInPresetsPath));
  const BriselOptionLibrary library;
  // The reader is given a pointer to the library, which is declared first and so outlives it.
  PresetListReader reader(&library);
  QList<Preset> presets;
  int32_t mode = 0;
  if (!reader.read(&file, presets, mode, false, 0))
    throw std::runtime_error(QStringLiteral("built-in presets: %1 (line %2, column %3)")
                                 .arg(reader.errorString())
                                 .arg(reader.lineNumber())
                                 .arg(reader.columnNumber())
                                 .toStdString());
  return presets;
}

}  // namespace

// If loading throws, the static stays uninitialised and the next call tries again.
QList<Preset> builtInPresets() {
  // Read once; the resource cannot change while the process runs.
  static const QList<Preset> presets = loadBuiltInPresets();
  return presets;
}

QStringList builtInPresetNames() {
  QStringList names;
  for (const auto& p : builtInPresets()) names.append(p.name);
  return names;
}

// Names match exactly; the first of equal names wins, and an unknown one gives nullopt.
std::optional<std::string> builtInPresetParamText(const QString& name) {
  for (const auto& p : builtInPresets())
    if (p.name == name) return Tavro::writeInfoText(presetParamTree(p));
  return std::nullopt;
}

// Items follow the preset's own option order, not the table's. The vignette colour changes sign on
// the way: 0xFFFFFFFF is put as -1.
boost::property_tree::ptree presetParamTree(const Preset& preset) {
  using namespace Tavro::Document::Filters;
  const BriselOptionLibrary library;
  boost::property_tree::ptree tree;
  std::set<quint64> done;
  for (const auto& option : preset.options) {
    // Of options with the same code only the first counts; later ones are dropped.
    if (!done.insert(option.code).second) continue;
    for (const auto& entry : library.options()) {
      if (entry.code != option.code) continue;
      const uint32_t code = uint32_t(entry.code);
      if (entry.type == OptionLibrary::Text)
        ParamTree::putText(tree, code, preset.value(code, QString()).toUtf8().toStdString());
      else if (code == kVCo)
        // Presets hold the colour word unsigned; the tree holds it signed.
        ParamTree::putInt(tree, code, static_cast<int32_t>(preset.uintValue(code, 0xFFFFFFFFu)));
      else
        ParamTree::putInt(tree, code, preset.intValue(code, 0));
      break;
    }
  }
  return tree;
}

}  // namespace Tavro::XmlTools
