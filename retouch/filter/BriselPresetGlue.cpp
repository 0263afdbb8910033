/*
 * Carries presets between the compiled-in file, the settings, the panel and the filter's record.
 * Loading reads the built-in file, drops the presets that do more than smooth, and gives the combo
 * the rest together with the group and key names under which the user's own are stored. A choice
 * in the combo goes through toScreenFrom() into the panel and m_params, and
 * my_comboPresets_changed() then refreshes the view. A change of the list is stored at once by
 * my_presetList_changed(). Thumbnails are started per document from level 0 of the source pyramid.
 */
#include "retouch/filter/BriselPresetGlue.h"

#include "core/AppServices.h"
#include "gui/TavroParam.h"
#include "gui/colorButton.h"
#include "presets/BriselPresetsDialog.h"
#include "presets/ParamTree.h"
#include "retouch/filter/Brisel.h"
#include "retouch/panel/BriselPanel.h"
#include "view/ImageWindow.h"
#include "cmm/ManagerCMM.h"
#include "document/WorkSpace.h"
#include "presets/BuiltInPresets.h"
#include "presets/PresetsComboUI.h"
#include "presets/PresetsPrompts.h"
#include "resources/PresetsResource.h"
#include "retouch/filter/BriselParamsGlue.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <QtDebug>

namespace Tavro::Document::Filters {

using XmlTools::Preset;
using XmlTools::PresetsComboUI;

// The extern declaration in the header gives this name external linkage; without it a const at
// namespace scope would stay local to this source file.
const char kUserPresetsGroup[] = "Brisel/Presets";

namespace {
constexpr int32_t kAutomaticMask = 1;
}  // namespace

// Loading and saving both take their key names from here, so one finds what the other wrote.
// Changing a name would leave presets already stored under the old one unread.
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
    // The record is a new one for each preset: fromPreset() keeps the held vignette where the
    // codes are missing, so a shared record would pass one preset's vignette on to the next and
    // wrongly drop it.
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
  // The fallback answers a failed load alone. A file that loads but holds no preset that merely
  // smooths gives an empty list.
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

bool saveUserPresets(PresetsComboUI& combo) {
  qWarning("sPr.++\n");
  const QMap<int, QString> keys = userPresetKeyNames();
  const bool stored = combo.savePresets(QString::fromLatin1(kUserPresetsGroup), &keys);
  qWarning("sPr.--\n");
  return stored;
}

QList<Preset> userPresets(const PresetsComboUI& combo) {
  // The list holds the built-in presets first, then the user's: with 5 presets and a first user
  // index of 3, entries 3 and 4 are returned; with an index of 5 the result is empty.
  const QList<Preset>& all = combo.presets();
  const int first = combo.firstUserIndex();
  return first < all.size() ? all.mid(first) : QList<Preset>();
}

void importPresetFile(PresetsComboUI& combo, QWidget* parent) {
  XmlTools::BriselPresetsDialog dialog(parent);
  // The dialog holds both the chosen presets and the two answers on how to merge them; when it
  // returns false the combo is left as it was.
  if (dialog.importPresets())
    combo.importPresets(dialog.presets, dialog.deleteAllBeforeImport, dialog.renameOnConflict);
}

void exportUserPresets(PresetsComboUI& combo, QWidget* parent) {
  XmlTools::BriselPresetsDialog dialog(parent);
  dialog.exportPresets(userPresets(combo));
}

// ---- the filter's preset glue ----

namespace {

constexpr int kTabbedSplitMode = 1;
constexpr int kThumbnailSide = 400;

}  // namespace

void Brisel::loadBuiltInPresets() {
  // Runs while the panel is being built: the form exists, the panel not yet.
  XmlTools::PresetsComboUI* combo = m_panel ? m_panel->presetsCombo() : nullptr;
  if (!combo) return;
  // The qualifier is needed: inside the class the plain name finds this member, not the free
  // function.
  Filters::loadBuiltInPresets(*combo, combo->window());
}

XmlTools::PresetsComboUI* Brisel::presetsCombo() const {
  return panelExists() ? m_panel->presetsCombo() : nullptr;
}

// The order matters: the preset's rows go to the panel first, the groups the panel does not show
// go into m_params, and the last call fills m_params from the screen. Without a panel nothing
// changes.
void Brisel::toScreenFrom(const XmlTools::Preset& preset) {
  if (!panelExists()) return;
  qWarning("toScreenFrom() exec");
  m_panel->showPresetRows(preset);
  // A preset also sets what the panel does not show: no correction, glow or
  // vignette of an earlier parameter text stays behind it.
  BriselParams record = m_params;
  // The record starts as a copy of m_params, so a preset without vignette codes leaves the present
  // vignette in place.
  Filters::fromPreset(preset, record);
  m_panel->showOffPanelGroups(record);
  keepOffPanelGroups(m_params, record);
  fromScreenTo(m_params);
}

void Brisel::fromScreenTo(XmlTools::Preset& preset) {
  if (!panelExists()) return;
  qWarning("fromScreenTo() exec");
  m_panel->readPresetRows(preset);
}

bool Brisel::lockedColoursMatch() const {
  return panelExists() && m_panel->lockedColoursMatch();
}

void Brisel::OnLoadPresetsClicked() {
  if (XmlTools::PresetsComboUI* combo = presetsCombo()) importPresetFile(*combo, PropertyUI());
}

void Brisel::OnSavePresetsClicked() {
  if (XmlTools::PresetsComboUI* combo = presetsCombo()) exportUserPresets(*combo, PropertyUI());
}

void Brisel::my_comboPresets_changed(int) {
  qWarning("my_comboPresets_changed() exec");
  later(&Brisel::prepareVintage);
  // With the colour lock on, colours that do not match are handed to OnLockColorChanged(), and
  // none of the steps below run on this path.
  if (panelExists() && m_panel->colourLockOn() && !lockedColoursMatch()) {
    OnLockColorChanged();
    return;
  }
  m_resultReady = false;
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (!window || !window->HasImage()) return;
  window->SetClickSwitchesTab(m_resultReady);
  // A mask on show takes precedence over the split mode: it is recalculated, and the switch to the
  // preview is considered just when no mask is shown.
  if (m_showMask != 0)
    recalcMask();
  else if (window->SplitMode() == kTabbedSplitMode)
    switchToPreview();
  else
    OnViewAreaChanged();
}

void Brisel::my_presetList_changed() {
  XmlTools::PresetsComboUI* combo = presetsCombo();
  if (!combo) return;
  // A preset saved, renamed, moved, liked or deleted is on the disk at once
  // (the settings file's store writes the list through as it saves it): an
  // engine that dies must not take it along. One that cannot be stored is
  // said, once for each reason: the user goes on working with it here.
  static const char kSaid[] = "storeErrorSaid";
  if (saveUserPresets(*combo)) {
    // A successful save forgets the last reason, so the same failure is reported again if it
    // returns later.
    combo->setProperty(kSaid, QVariant());
    if (Tavro::AppServices* services = Tavro::AppServices::current())
      services->writeSettingsNow(QString::fromLatin1(kUserPresetsGroup));
    return;
  }
  const QString why = combo->storeError();
  if (combo->property(kSaid).toString() == why) return;
  // Only the latest reason is kept: failures A, A, B, A give three warnings. It is set before the
  // warning opens, so a change arriving meanwhile does not repeat it.
  combo->setProperty(kSaid, why);
  XmlTools::PresetsPrompts::warning(
      combo, QCoreApplication::translate("PresetsComboUI", "Warning"),
      QCoreApplication::translate("PresetsComboUI", "Your presets could not be stored: %1").arg(why));
}

void Brisel::savePresetsTo(Tavro::SettingsGroupRW&) {
  if (XmlTools::PresetsComboUI* combo = presetsCombo()) saveUserPresets(*combo);
}

void Brisel::connectThumbnails() {
  XmlTools::PresetsComboUI* combo = presetsCombo();
  if (!combo) return;
  // Set before the document checks, so the combo has its render function even while there is no
  // image to draw from.
  combo->setRenderFunction(CalcItemFn(&m_presetPreview));
  WorkSpace* ws = GetWorkSpace();
  if (!ws || !ws->Document() || m_sourcePyramid.levelCount() == 0) return;
  // Documents carry no name here; their identity keys the thumbnails.
  const QString name = QString::number(quintptr(ws->Document().get()), 16);
  // The key is the document's address in hexadecimal. While it is unchanged the call ends here and
  // does not start the thumbnails anew.
  if (name == m_presetPreviewKey) return;
  m_presetPreviewKey = name;
  // The thumbnails are drawn as they are, so they are made for the screen
  // that shows the window; its profile is read once.
  if (!m_presetPreview.monitorProfile) {
    if (CMM::cManagerCMM_Profile* profiles = CMM::cManagerCMM_Profile::instance())
      m_presetPreview.monitorProfile =
          profiles->profile(CMM::cManagerCMM_Profile::screenProfileName(QApplication::activeWindow()));
  }
  const DataStorage::PixelPlane source(m_sourcePyramid.level(0));
  // The callback reaches m_presetPreview through this, so the filter has to outlive the rendering
  // it starts here; stopThumbnails() tells the combo to stop.
  combo->startMakeCalcData(
      source,
      [this](DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress) {
        preparePresetPreview(m_presetPreview, plane, progress);
      },
      kThumbnailSide, kThumbnailSide);
}

void Brisel::stopThumbnails() {
  if (XmlTools::PresetsComboUI* combo = presetsCombo()) combo->stopRendering();
}

void Brisel::tellThumbnailsWindow(Tavro::DataView::ImageWindow* window) {
  // The enlarged preview of a thumbnail sits beside the window's scroll bars.
  if (XmlTools::PresetsComboUI* combo = presetsCombo()) combo->setViewWidget(window);
}

}  // namespace Tavro::Document::Filters
