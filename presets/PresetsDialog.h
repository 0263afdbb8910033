#pragma once
// The controller of preset import and export: asks for the file, reads or
// writes the preset_list document, lets the user tick the presets to take
// in PresetsDialogUI and reports file errors in message boxes. A subclass
// names the option library, the file filter and the extension.

#include "presets/Preset.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace Tavro::XmlTools {

class OptionLibrary;
class PresetsDialogUI;

class PresetsDialog {
public:
  explicit PresetsDialog(QWidget* parent);
  virtual ~PresetsDialog();
  PresetsDialog(const PresetsDialog&) = delete;
  PresetsDialog& operator=(const PresetsDialog&) = delete;

  virtual const OptionLibrary* library() const = 0;
  virtual QString fileFilter() const = 0;
  virtual QString fileExtension() const = 0;
  virtual QString description() const { return QString(); }

  // The "presetsFilePath" setting, else the writable presets folder.
  static QString lastPresetsPath();
  static QString importFileName(const PresetsDialog& controller, QWidget* parent);
  static QString exportFileName(const PresetsDialog& controller, QWidget* parent);

  bool loadPresetsFromFile(const QString& fileName);
  bool savePresetsToFile(const QString& fileName);
  bool importPresets();
  bool exportPresets(const QList<Preset>& list);

  QWidget* parentWindow = nullptr;
  int32_t mode = 0;
  bool acceptUnknownMode = false;
  int32_t fallbackMode = 0;
  bool deleteAllBeforeImport = false;
  bool renameOnConflict = false;
  QList<Preset> presets;
  QString modeText;
  std::function<void(int32_t, PresetsDialogUI&)> beforeImportHook;

private:
  void message(const QString& text) const;
};

}  // namespace Tavro::XmlTools
