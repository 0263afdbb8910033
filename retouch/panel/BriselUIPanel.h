#pragma once
// Builds the retouch filter's settings panel around its form: ranges, items,
// start colours, the product's arrangement (groups built but hidden), the
// connections to the filter's slots, and the texts that the form's own
// retranslation does not set. The filter calls these from its panel and
// language operations; they hold no state of their own.

#include <QString>

#include <functional>

class QButtonGroup;
class QObject;
class QWidget;

namespace Ui {
class BriselUIClass;
}

namespace Tavro::XmlTools {
class Preset;
}

namespace Tavro::Document::Filters {

// What the filter hands the panel when it builds it.
struct BriselPanelSetup {
  // The filter: every control is connected to its slots by their string forms.
  QObject* filter = nullptr;
  // The eye-dropper whose colorSelected(QColor) ends a pick from the image.
  QObject* eyeDropTool = nullptr;
  int showMask = 0;
  int brushMode = 1;
  int restoreSource = 0;
  int previewSize = 600;
  int runMode = 1;
  bool expressMode = false;
  // Put a preset's values into the panel, and read the panel into a preset.
  std::function<void(const XmlTools::Preset&)> presetToScreen;
  std::function<void(XmlTools::Preset&)> presetFromScreen;
  // Receives the new panel before anything is put into it, so that the
  // filter counts its panel as existing while the presets combo applies the
  // selected preset during the build.
  std::function<void(QWidget*)> adoptPanel;
  // Fills the presets combo (the built-in list and the stored ones).
  std::function<void()> loadPresets;
};

// Number of parameter rows that report a settled value after the delay.
constexpr int kPanelDelayedRows = 22;
constexpr int kPanelDelayMs = 500;
// Tools whose opacity row reads "Strength".
constexpr int kStrengthToolTeeth = 6;
constexpr int kStrengthToolHistory = 12;

// Builds the form on a new top-level panel (no parent) and arranges it for
// the product; pickGroups receives the two colour-cell button groups (the
// automatic cells first, the locked ones second). Queues the filter's
// Retranslate() with a zero-delay single shot.
QWidget* buildBriselPanel(Ui::BriselUIClass& ui, const BriselPanelSetup& setup, QButtonGroup* pickGroups[2]);

// Shows and connects (true) or hides and disconnects (false) the strip with
// the preview size, Run and OK/Cancel. Connecting twice makes no second
// connection.
void setInnerControlStrip(const Ui::BriselUIClass& ui, QObject* filter, bool shown);

// The express panel shows the two compact smoothing rows instead of the full
// smoothing page.
void setPanelExpressMode(const Ui::BriselUIClass& ui, bool express);

// Re-translates the panel: the form's texts, then the tool-dependent caption
// of the opacity row, roll-up titles, combo items and the shared brush texts.
void retranslateBriselPanel(Ui::BriselUIClass& ui, QWidget* panel, int currentTool);

}  // namespace Tavro::Document::Filters
