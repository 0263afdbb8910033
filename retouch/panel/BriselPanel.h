#pragma once
// The retouch filter's settings panel. It owns the form and arranges it for
// the product (ranges, items, start colours, groups built but hidden) and
// tells what the user changed through typed signals: a row with its settled
// value, a tool option, a colour cell to pick for, a mask display, a preset,
// a button. It does no image work: the filter reads the panel into its
// parameter record, writes records back through the functions below and
// runs the jobs. No file outside the panel's own knows the form's widgets.

#include "retouch/panel/VignetteControls.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

class PowerParam;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;
class TavroParam;
class TavroParamDouble;
class TonePalette;

namespace Ui {
class BriselUIClass;
}

namespace Tavro::XmlTools {
class Preset;
class PresetsComboUI;
}  // namespace Tavro::XmlTools

namespace Tavro::Document::Filters {

struct BriselParams;

// The rows whose settled value the filter computes with: the smoothing
// group first, then the tone mask.
enum class PanelRow { BaseBlur, Detail, BigSpot, Noise, Fade, Fuzziness, Latitude, Feathering };

// True for the tone-mask rows: with the mask shown, a change of any row
// keeps it there; a mask row also starts the mask display's job.
constexpr bool isToneMaskRow(PanelRow row) {
  return row == PanelRow::Fuzziness || row == PanelRow::Latitude || row == PanelRow::Feathering;
}

// What the filter hands the panel when it builds it.
struct BriselPanelSetup {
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

// The option controls of the tools, as the tool table binds them, and the
// group that shows them.
struct ToolControls {
  PowerParam* penSize = nullptr;
  TavroParam* penHard = nullptr;
  TavroParam* penPress = nullptr;
  TavroParam* penOpacity = nullptr;
  TavroParam* edgeSmooth = nullptr;
  TavroParam* tolerance = nullptr;
  TavroParam* patchSize = nullptr;
  TavroParam* pupilSize = nullptr;
  TavroParamDouble* blurRadius = nullptr;
  PowerParam* penScale = nullptr;
  QComboBox* modeCombo = nullptr;
  QComboBox* fromCombo = nullptr;
  // The row shown and hidden with the restore source.
  QWidget* fromRow = nullptr;
  QCheckBox* lipGloss = nullptr;
  QCheckBox* aligned = nullptr;
  QCheckBox* flipH = nullptr;
  QCheckBox* flipV = nullptr;
  // The row shown and hidden with the two flips.
  QWidget* flipRow = nullptr;
  TonePalette* tonePalette = nullptr;
  QWidget* optionsGroup = nullptr;
  // The frame of the Defaults button, which stays whatever the tool.
  QWidget* defaultsFrame = nullptr;
  QPushButton* defaults = nullptr;
};

// Number of parameter rows that report a settled value after the delay.
constexpr int kPanelDelayedRows = 22;
constexpr int kPanelDelayMs = 500;
// Tools whose opacity row reads "Strength".
constexpr int kStrengthToolTeeth = 6;
constexpr int kStrengthToolHistory = 12;

class BriselPanel : public QObject {
  Q_OBJECT
public:
  BriselPanel();
  ~BriselPanel() override;
  BriselPanel(const BriselPanel&) = delete;
  BriselPanel& operator=(const BriselPanel&) = delete;

  // Builds the form on a new top-level widget (no parent) and arranges it
  // for the product. The signals connected before reach their receivers
  // from the build on: the presets combo applies its current preset in it.
  QWidget* build(const BriselPanelSetup& setup);
  // The built panel; null before the build and once the widget is gone.
  QWidget* widget() const;

  // --- Values: written from code without reporting them ---
  // The panel's part of the record: smoothing, tone mask, its mode and
  // colours. The other fields stay as they are.
  void readParams(BriselParams& params) const;
  void showParams(const BriselParams& params);
  // The groups the product's panel does not show (correction, glow,
  // vignette) into their hidden controls; the view's vignette overlay and
  // Apply read the vignette controls.
  void showOffPanelGroups(const BriselParams& params);
  // The rows a preset fills (the compact rows too), and the preset codes
  // they give back.
  void showPresetRows(const XmlTools::Preset& preset);
  void readPresetRows(XmlTools::Preset& preset) const;
  // The locked colour cells: whether they are on, whether they hold what
  // the manual cells hold, and taking them over into the manual cells with
  // the manual mode chosen.
  bool colourLockOn() const;
  bool lockedColoursMatch() const;
  void takeLockedColours();
  // The manual mode chosen, and the manual cells' colours kept in the
  // locked cells.
  void chooseManualMask();
  bool manualMaskChosen() const;
  void keepManualColours();
  // The locked cells shown instead of the manual ones while the lock is on;
  // the mode choice waits meanwhile.
  void showColourLock(bool on);
  // The vignette controls; the record's defaults before the build.
  VignetteRecord vignette() const;
  // The shift spin boxes take the shift frame's point; the frame shows
  // what the spin boxes hold.
  void showVignetteShift(QPointF shift);
  void alignShiftFrame();
  int previewSize() const;
  void showPreviewSize(int size);
  int maskDisplay() const;
  void showMaskDisplay(int index);

  XmlTools::PresetsComboUI* presetsCombo() const;
  const ToolControls& toolControls() const { return m_toolControls; }
  // The colour cells' groups: the automatic cells (0) and the locked ones (1).
  QButtonGroup* cellGroup(int which) const;

  // --- Arrangement ---
  // Shows (true) or hides (false) the strip with the preview size, Run and
  // OK/Cancel; only a shown strip reports its buttons.
  void setInnerControlStrip(bool shown);
  // The express panel shows the two compact smoothing rows instead of the
  // full smoothing page, and no mask: a shown mask display goes back to none
  // as the user would choose it.
  void setExpressMode(bool express);
  void fixHeights();
  void ignoreScaleOfOptionGroups();
  // The form's texts, then the tool-dependent caption of the opacity row,
  // roll-up titles, combo items and the shared brush texts.
  void retranslate(int currentTool);

  // The form itself, for the tests' hands on the widgets.
  Ui::BriselUIClass& form() { return *m_ui; }

signals:
  // A smoothing or tone-mask row settled; a compact row reports as the
  // full row it mirrors, once the full row shows its value.
  void rowChanged(PanelRow row, int value);
  // A tool option control changed; its value is the control's own.
  void toolOptionChanged(QWidget* control);
  // A colour cell or the tone palette asks for a colour from the image.
  void pickRequested(QAbstractButton* cell);
  // The mask display chosen: 0 none, 1 white, 2 black, 3 transparent.
  void maskDisplayChosen(int index);
  // The lock box was turned on or off; a manual cell took a new colour.
  void colourLockToggled(bool on);
  void manualColourChanged();
  void previewSizeChanged(int size);
  void presetChosen(int index);
  void presetListChanged();
  void toolDefaultsPressed();
  void runPressed();
  void okPressed();
  void cancelPressed();

private:
  void setRanges();
  void makeCellGroups();
  void connectRows();
  void connectColourLock();
  void connectToolControls();
  void arrange(const BriselPanelSetup& setup);
  void fillToolControls();

  std::unique_ptr<Ui::BriselUIClass> m_ui;
  QPointer<QWidget> m_widget;
  QButtonGroup* m_cellGroups[2] = {nullptr, nullptr};
  ToolControls m_toolControls;
};

}  // namespace Tavro::Document::Filters
