/*
 * Runs the interactive side of the filter: it builds the panel and tools, binds one raster layer
 * of the workspace, and feeds four image pyramids to the window's two viewports and the navigator.
 * User actions arrive as signals, window callbacks or events seen by an application-wide filter.
 * Much of the resulting work is posted through later(), so it starts only after the current
 * handler has returned. m_params holds what the controls say and m_resultParams what the result
 * was made with; comparing them decides whether to recalculate. Disconnecting and destruction stop
 * the background work before releasing the data it uses.
 */
#include "retouch/filter/Brisel.h"

#include "document/DocumentData.h"
#include "document/WorkSpace.h"
#include "document/layers/Layer.h"
#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "retouch/pipeline/InteractiveRuns.h"
#include "retouch/pipeline/StageTable.h"
#include "retouch/pipeline/StartupCache.h"
#include "retouch/kernels/Vignette.h"
#include "core/SettingsGroup.h"
#include "storage/ChannelTraits.h"
#include "style/StyleScaling.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include "gui/colorButton.h"
#include "gui/TavroParam.h"
#include "gui/docking/ToolPalette.h"
#include "retouch/filter/BriselParamsGlue.h"
#include "retouch/panel/BriselPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QObject>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Tavro::Document::Filters {

namespace {
constexpr int kRasterLayers = 1;
constexpr uint32_t kMaskBit = 1u << 14;
// Each colour set is a run of adjacent channel bits: one for grey, three for RGB, four for CMYK,
// three for Lab and one for indexed. NotApplicableReason compares whole sets, so a partial
// selection matches none of them.
constexpr uint32_t kGreySet = 0x2u;
constexpr uint32_t kRgbSet = 0x1Cu;
constexpr uint32_t kCmykSet = 0x1E0u;
constexpr uint32_t kLabSet = 0xE00u;
constexpr uint32_t kIndexSet = 0x1000u;
constexpr int kPyramidLevels = 2;

QString filterText(const char* source) {
  return QCoreApplication::translate("DocumentFilters", source);
}

// True when the alpha channel holds the full value of its type everywhere.
bool alphaIsOpaque(const DataStorage::DataChannel& a) {
  // The value to compare must have the channel's own type, because isUniform writes it through the
  // pointer. An alpha that varies fails at isUniform.
  switch (a.type()) {
  case DataStorage::kTypeU8: {
    uint8_t v = 0;
    return a.isUniform(&v) && v == 255;
  }
  case DataStorage::kTypeU16: {
    uint16_t v = 0;
    return a.isUniform(&v) && v == 65535;
  }
  case DataStorage::kTypeF32: {
    float v = 0.0f;
    return a.isUniform(&v) && v == 1.0f;
  }
  // Other types count only if their elements are as wide as a double; anything else is reported as
  // not opaque.
  default: {
    double v = 0.0;
    return a.elementSize() == sizeof(double) && a.isUniform(&v) && v == 1.0;
  }
  }
}

// Vignette values no parameter takes: the first comparison always differs.
void setUnreachableVignette(BriselParams& p) {
  p.vignetteColor = QColor(Qt::transparent);
  p.vignetteAmount = 0;
  p.vignetteDistance = 1000;
  p.vignetteShape = 1000;
  p.vignetteSmoothing = 1000;
  p.vignetteShiftX = 0;
  p.vignetteShiftY = 0;
}
}  // namespace

// The order matters: buildTools takes its controls from the panel and returns early without one,
// so MakePropertyUI has to run first. The tools are members, and the table and the signal
// connections refer to them by address.
Brisel::Brisel() : ThreadFilterUI(kRasterLayers) {
  resetVintageState(m_vignetteState);
  setUnreachableVignette(m_resultParams);
  m_brushState.colour = QColor(Qt::red);
  m_brushState.teethColour = QColor(241, 244, 246);
  makeToneSets(14, m_toneColors[0]);
  makeToneSets(15, m_toneColors[1]);
  makeToneSets(16, m_toneColors[2]);
  MakePropertyUI();
  if (panelExists()) m_panel->ignoreScaleOfOptionGroups();
  buildTools();

  connect(&m_previewTool, &BriselPreviewTool::effectRectChanged, this, &Brisel::my_effectRectChanged);
  // A painting tool's presses and moves, each with the tool that reports
  // them: its brush goes with the stroke. The spot pen acts on the click alone.
  const auto reports = [this](auto* tool, bool moves) {
    using Tool = std::remove_pointer_t<decltype(tool)>;
    // The tool is captured along with this, so the one shared slot knows which brush the press
    // belongs to.
    connect(tool, &Tool::key_pressed, this,
            [this, tool](bool pressed, QPointF pt) { pen_key_pressed(tool, pressed, pt); });
    if (moves)
      connect(tool, &Tool::mouse_moved, this, [this, tool](QPointF, QPointF to) { pen_mouse_moved(tool, to); });
  };
  m_maskPen.innerEnabled = true;
  m_maskPen.UpdateBrushOutline();
  reports(&m_maskPen, true);
  m_retouchPen.innerEnabled = true;
  m_retouchPen.UpdateBrushOutline();
  reports(&m_retouchPen, true);
  reports(&m_spotPen, false);
  m_cloneTool.setFilter(&m_cloneLink);
  m_cloneTool.setInnerCircle(true);
  m_cloneTool.updateBrushDecoration();
  m_cloneTool.setCloneMode(true);
  reports(&m_cloneTool, true);

  // The eyedropper is given the addresses of the member pyramids. Connecting a document assigns
  // new contents to the same objects, so these pointers stay valid for the life of the filter.
  m_eyeDropTool.setSources(&m_resultPyramid, &m_sourcePyramid);
  connect(&m_eyeDropTool, &EyeDropTool::colorSelected, this, &Brisel::colorSelected);
  connect(&m_popups, &BriselPopups::optionChanged, this, &Brisel::OnToolValueChanged);
  connect(&m_popups, &BriselPopups::resetPressed, this, &Brisel::ResetContextUI);
  connect(&m_popups, &BriselPopups::answered, this, &Brisel::AcceptContextUI);
}

void Brisel::connectPanel() {
  BriselPanel* panel = m_panel.get();
  // Tone mask rows go to the mask handler and the remaining rows to the filter handler, so a new
  // row must be classified correctly by isToneMaskRow.
  connect(panel, &BriselPanel::rowChanged, this, [this](PanelRow row, int) {
    if (isToneMaskRow(row))
      OnMaskValueChanged(false);
    else
      OnFilterValueChanged(false);
  });
  connect(panel, &BriselPanel::toolOptionChanged, this, &Brisel::OnToolValueChanged);
  connect(panel, &BriselPanel::pickRequested, this, &Brisel::pickerClicked);
  connect(panel, &BriselPanel::maskDisplayChosen, this, &Brisel::maskBtnClicked);
  connect(panel, &BriselPanel::colourLockToggled, this, &Brisel::OnLockValueChanged);
  connect(panel, &BriselPanel::manualColourChanged, this, &Brisel::OnMaskColorChanged);
  connect(panel, &BriselPanel::previewSizeChanged, this, &Brisel::OnOptionValueChanged);
  connect(panel, &BriselPanel::presetChosen, this, &Brisel::my_comboPresets_changed);
  connect(panel, &BriselPanel::presetListChanged, this, &Brisel::my_presetList_changed);
  connect(panel, &BriselPanel::toolDefaultsPressed, this, &Brisel::OnToolDefaultsClicked);
  connect(panel, &BriselPanel::runPressed, this, [this] { OnCheckAndCalcResult(nullptr); });
  connect(panel, &BriselPanel::okPressed, this, &Brisel::OnExitAccepted);
  connect(panel, &BriselPanel::cancelPressed, this, &Brisel::OnExitCanceled);
}

// Queued even on the same thread: the step runs from the event loop, after the caller has
// finished, and Qt drops it if this object is destroyed first.
void Brisel::later(void (Brisel::*step)()) {
  QMetaObject::invokeMethod(this, step, Qt::QueuedConnection);
}

// The mode is kept even while there is no panel; MakePropertyUI passes it on when the panel is
// built.
void Brisel::setRunMode(int mode) {
  if (mode == m_runMode) return;
  m_runMode = mode;
  if (!panelExists()) return;
  m_panel->setInnerControlStrip(mode == 1);
}

QWidget* Brisel::MakePropertyUI() {
  if (panelExists()) return m_propertyPanel;
  m_panel = std::make_unique<BriselPanel>();
  // Connected before build(), so that signals sent while the panel is being filled already reach
  // the handlers.
  connectPanel();
  BriselPanelSetup setup;
  setup.showMask = m_showMask;
  setup.brushMode = m_brushState.mode;
  setup.restoreSource = m_brushState.source;
  setup.previewSize = m_previewSize;
  setup.runMode = m_runMode;
  setup.expressMode = m_expressMode;
  // The panel calls back through these lambdas, which capture this, so it must not use them once
  // the filter is gone.
  setup.presetToScreen = [this](const Tavro::XmlTools::Preset& p) { toScreenFrom(p); };
  setup.presetFromScreen = [this](Tavro::XmlTools::Preset& p) { fromScreenTo(p); };
  // The combo applies its selected preset while the panel is built; the
  // panel must already count as existing then, or the preset never reaches
  // the controls and the parameter record.
  setup.adoptPanel = [this](QWidget* panel) { m_propertyPanel = panel; };
  setup.loadPresets = [this] { loadBuiltInPresets(); };
  m_propertyPanel = m_panel->build(setup);
  // Once the tool table exists too.
  later(&Brisel::Retranslate);
  return m_propertyPanel;
}

void Brisel::buildTools() {
  if (!panelExists()) return;
  ToolTableTools tools;
  tools.previewTool = &m_previewTool;
  tools.maskPen = &m_maskPen;
  tools.retouchPen = &m_retouchPen;
  tools.spotPen = &m_spotPen;
  tools.cloneTool = &m_cloneTool;
  tools.handTool = &m_handTool;
  tools.zoomTool = &m_zoomTool;
  buildToolTable(m_tools, m_panel->toolControls(), tools, this);
}

QWidget* Brisel::MakeToolPalette() {
  // The palette is made once and then reused. An empty tool table, as when buildTools found no
  // panel, yields null.
  if (m_toolPalette) return m_toolPalette;
  if (m_tools.empty()) return nullptr;
  GUI::ToolPalette* palette = makeToolPalette(m_tools);
  connect(palette, &GUI::ToolPalette::actionTriggered, this, &Brisel::OnToolPaletteTriggered);
  m_toolPalette = palette;
  return m_toolPalette;
}

void Brisel::retranslatePanel() {
  if (!panelExists()) return;
  m_panel->retranslate(m_currentTool);
  retranslateToolTable(m_tools);
}

void Brisel::showPreviewSize() {
  if (!panelExists()) return;
  m_panel->showPreviewSize(m_previewSize);
}

void Brisel::writeToolControls(const ToolEntry& entry) {
  // Copies stored values into the controls, not the reverse. Bindings without a control are passed
  // over.
  for (const OptionBinding& b : entry.options)
    if (b.control) writeControlValue(b.control, b.value);
}

void Brisel::stopPickAnimation(QAbstractButton* button) {
  // Only colorButton cells are animated; for other buttons, or a null pointer, the cast gives null
  // and nothing happens.
  if (auto* cell = qobject_cast<colorButton*>(button)) cell->setAnimated(false);
}

Brisel::~Brisel() {
  qWarning("~Brisel() exec\n");
  // The panel outlives the members by a deferred delete: its thumbnail
  // work reads the preset-preview context and must end first.
  if (panelExists()) stopThumbnails();
  // A job still on the work thread reads and writes the members below (the
  // base class would stop the thread only after they are gone): cancel it,
  // let its last report be handled while the members still stand, and wait
  // until the thread has ended.
  CancelEval();
  StopThread();
  // The cache thread reads the image the members below hold.
  m_cache.thread.progress.cancel();
  m_cache.thread.waitIdle();
  if (m_contextPopup) delete m_contextPopup.data();
}

void Brisel::cancelIfBusy() {
  if (IsWorking() || m_inTransaction.load()) CancelEval();
}

// Starts from the full-size level of the result and, when the vignette amount is not 0, blends its
// tint through the overlay mask. An overlay of another size is ignored, leaving the plain result.
// An empty result pyramid gives an empty plane, and the return value is true in that case as well.
bool Brisel::composeResult(DataStorage::PixelPlane& out, const VintageState& vignette) {
  out = m_resultPyramid.levelCount() ? DataStorage::PixelPlane(m_resultPyramid.level(0)) : DataStorage::PixelPlane();
  if (vignette.kVAm != 0 && m_overlayPyramid.levelCount() > 0 &&
      m_overlayPyramid.level(0).size() == QSize(out.width(), out.height())) {
    const DataStorage::PixelPlane overlay(m_overlayPyramid.level(0));
    // channel() is asked for an id one above the bit index with which the overlay pyramid was
    // created.
    if (const DataStorage::DataChannel* mask = overlay.channel(kMaskChannel + 1))
      blendColorThroughMask(out, *mask, vignetteTint(vignette.kVAm, vignette.colour));
  }
  return true;
}

void Brisel::fixPanelHeights() {
  if (!panelExists()) return;
  m_panel->fixHeights();
}

QString Brisel::NotApplicableReason(const WorkSpace* workSpace) const {
  // The base class has the first say; its reason is returned unchanged and the channel checks are
  // skipped.
  const QString reason = ThreadFilterUI::NotApplicableReason(workSpace);
  if (!reason.isEmpty()) return reason;
  const uint32_t set = workSpace->CurrentChannelSet();
  if (set & kMaskBit) return filterText(QT_TRANSLATE_NOOP("DocumentFilters", "Not applicable to the mask"));
  // Bits outside kColourBits are dropped before the comparison. Two of the three RGB channels,
  // 0xC, equal none of the sets and get the message below.
  const uint32_t colour = set & DataStorage::kColourBits;
  if (colour == kGreySet || colour == kRgbSet || colour == kCmykSet || colour == kLabSet || colour == kIndexSet)
    return QString();
  return filterText(QT_TRANSLATE_NOOP("DocumentFilters", "Not applicable to current channel set"));
}

// Values are stored under Brisel/Tools/<tool text>/<control object name>. Changing a tool's text
// or a control's object name therefore cuts it off from the values already saved. What is written
// is the binding's value, not the control's current state.
void Brisel::SaveOptions(Tavro::SettingsGroupRW& settings, bool) {
  Tavro::SettingsGroupRW g = settings.group(QStringLiteral("Brisel"));
  g.setValue(QStringLiteral("Option/PreviewSize"), m_previewSize);
  Tavro::SettingsGroupRW tools = g.group(QStringLiteral("Tools"));
  for (const auto& kv : m_tools) {
    const ToolEntry& e = kv.second;
    if (e.id == 0 || e.options.isEmpty() || !e.text) continue;
    Tavro::SettingsGroupRW t = tools.group(QString::fromLatin1(e.text));
    for (const OptionBinding& b : e.options)
      if (b.control) t.setValue(b.control->objectName(), b.value);
  }
  if (panelExists()) {
    qWarning("sPr.++\n");
    // The presets go to the settings group passed in, not to the Brisel subgroup used above.
    savePresetsTo(settings);
    qWarning("sPr.--\n");
  }
}

void Brisel::LoadOptions(const Tavro::SettingsGroupRO& settings, bool) {
  const Tavro::SettingsGroupRO g(settings, QStringLiteral("Brisel"));
  const int size = g.value(QStringLiteral("Option/PreviewSize"), m_previewSize).toInt();
  // A stored size outside the permitted range is pulled back to the nearest limit before the panel
  // shows it.
  m_previewSize = std::max(kPreviewSizeMin, std::min(size, kPreviewSizeMax));
  showPreviewSize();
  const bool stored = g.childGroups().contains(QStringLiteral("Tools"), Qt::CaseSensitive);
  const Tavro::SettingsGroupRO tools(g, QStringLiteral("Tools"));
  // Every option is read, with its own value as the default: the store then
  // knows what this window started from, and SaveOptions writing it back
  // unchanged leaves another window's change of it alone.
  for (auto& kv : m_tools) {
    ToolEntry& e = kv.second;
    if (e.id == 0 || e.options.isEmpty() || !e.text) continue;
    const Tavro::SettingsGroupRO t(tools, QString::fromLatin1(e.text));
    for (OptionBinding& b : e.options)
      if (b.control) b.value = t.value(b.control->objectName(), b.value);
  }
  // With no stored tools the bindings hold their own defaults, so the controls need no update.
  // Otherwise only the checked tool is written to the panel; the other tools keep their loaded
  // values in their bindings.
  if (!stored || !panelExists()) return;
  const ToolEntry* e = checkedTool();
  if (e && !e->options.isEmpty()) {
    writeToolControls(*e);
    syncToolState();
  }
}

// Binds the filter to the selected layer and puts all per-document state back to its start. The
// base class goes first, and without a document nothing else happens. Startup is posted with
// later(), so it sees the finished state rather than one half set up.
void Brisel::OnConnectWorkSpace() {
  ThreadFilterUI::OnConnectWorkSpace();
  WorkSpace* ws = GetWorkSpace();
  if (!ws || !ws->Document()) return;
  m_isolationGroup = ws->CreateIsolationGroup(QStringLiteral("Brisel"), FilterIcon(), metaObject()->className(), 1);
  qWarning("OnConnectWorkSpace(): CreateIsolationGroup( %d )\n", m_isolationGroup);
  m_cloneLink.sourceDefined = false;
  m_cloneLink.anchorSet = false;

  const DocumentData* doc = ws->Document().get();
  const auto& ids = ws->Selection().layerIds;
  // Only a single selected layer is bound; none or several give id 0.
  const uint32_t id = ids.size() == 1 ? ids.front() : 0;
  const DataStorage::PixelPlane::ptr_t& holder = ws->RasterLayerData(id);
  const Layer::ptr_t& layer = doc->FindLayer(id);
  m_layerGeometry = LayerGeometry();
  m_layerImage = holder;
  const DataStorage::PixelPlane image = holder ? *holder : DataStorage::PixelPlane();
  if (layer && image.width() > 0 && image.height() > 0) {
    const auto bounds = layer->Bounds();
    const int x = bounds.left;
    const int y = bounds.top;
    m_layerGeometry.offset = QPoint(x, y);
    // Finds the part of the layer inside the document, in the layer's own pixels. A 200-pixel-wide
    // layer at x = -30 in a document 100 wide gives left = 30, right = min(130, 200) = 130 and a
    // width of 100.
    const int left = std::max(-x, 0);
    const int top = std::max(-y, 0);
    const int right = std::min(doc->Width() - x, image.width());
    const int bottom = std::min(doc->Height() - y, image.height());
    m_layerGeometry.origin = QPoint(left, top);
    // For a layer entirely outside the document right falls below left, so the size is held at 0
    // instead of turning negative.
    m_layerGeometry.size = QSize(std::max(right - left, 0), std::max(bottom - top, 0));
  }

  // bindImage resets the cache, lays out its cells and makes its masks.
  bindImage(m_run, image);
  // The result begins as the unprocessed image, which is why resetResultParams records neutral
  // amounts for it.
  m_resultPyramid = DataStorage::DataPyramid(image);
  const QSize size(image.width(), image.height());
  m_maskPyramid = DataStorage::DataPyramid(DataStorage::channelBit(kMaskChannel), DataStorage::kTypeU8, size, {});
  m_overlayPyramid = DataStorage::DataPyramid(DataStorage::channelBit(kMaskChannel), DataStorage::kTypeU8, size, {});
  m_resultReady = false;
  m_resultStale = false;
  {
    // The pending strokes are guarded by this lock, so even the reset has to take it.
    QMutexLocker lock(&m_strokes.queueLock);
    m_strokes.pending.clear();
  }
  m_includeMask = DataStorage::DataChannel(size.width(), size.height(), DataStorage::kTypeU16);
  m_includeMask.fill(m_includeMask.bounds(), &kIncludeNeutral);
  m_layerFlags = layer ? int(layer->flags()) : 0;
  // An image without alpha counts as opaque. If alpha is the only channel, it is likewise treated
  // as having none.
  if (!image.hasChannel(DataStorage::kAlphaId)) {
    m_hasAlpha = false;
    m_alphaOpaque = true;
  } else {
    m_hasAlpha = image.channelCount() >= 2;
    m_alphaOpaque = m_hasAlpha ? alphaIsOpaque(*image.channel(DataStorage::kAlphaId)) : true;
  }
  // Each history is seeded with the starting state, so that undoing the first change has something
  // to return to.
  m_maskHistory.clear();
  m_maskHistory.push(m_includeMask);
  m_includeMaskStep = m_maskHistory.currentId();
  m_imageHistory.clear();
  m_imageHistory.push(m_resultPlane);
  m_strokeHistory.clear();
  m_strokeHistory.push(StrokeRecord());
  m_strokesSetAside = false;
  // Both cache states take the id of the fresh mask. Later edits move m_includeMaskStep on, and
  // the mismatch shows that the mask has changed.
  m_cache.maskState.includeVersion = m_includeMaskStep;
  m_cache.coreState.includeVersion = m_includeMaskStep;
  later(&Brisel::startStartup);
  resetResultParams();
  m_previewRect = Rect(0, 0, 0, 0);
  m_viewAreaRect = Rect(0, 0, 0, 0);
  SetActive(true);
  if (m_sourcePyramid.levelCount() > 0) updatePreviewSize(true, false);
  if (panelExists()) connectThumbnails();
  emit stackStateChanged();
}

void Brisel::resetResultParams() {
  BriselParams& p = m_resultParams;
  p.baseBlur = p.detailBlur = p.bigSpotBlur = p.noiseAmount = 0;
  p.smoothingOn = false;
  p.smoothFade = p.maskingFuzziness = p.maskingLatitude = p.maskingFeathering = 0.0f;
  p.maskingMethod = 0;
  p.maskingToneColor1 = p.maskingToneColor2 = p.maskingToneColor3 = 0;
  p.correctSharpness = p.correctBrightness = p.correctContrast = p.correctHue = p.correctSaturation = 0;
  p.glowIntensity = 0;
  p.glowRadius = 0;
  // Unlike the zeroed amounts, the vignette gets values that cannot match, so the next comparison
  // of the parameters finds a difference.
  setUnreachableVignette(p);
  resetVintageState(m_vignetteState);
}

void Brisel::OnDisconnectWorkSpace() {
  WorkSpace* ws = GetWorkSpace();
  if (ws && ws->Document()) {
    // The cache thread, the evaluation and the thumbnails are stopped before the planes and
    // pyramids below are emptied, since they may still be using them.
    m_cache.thread.progress.cancel();
    m_cache.thread.waitIdle();
    CancelEval();
    if (panelExists()) stopThumbnails();
    if (m_isolationGroup != 0) {
      // The group is closed only if its history node still exists. An id of 0 means that no group
      // is open.
      if (const UndoRedo* node = ws->History().FindNode(m_isolationGroup))
        ws->EndIsolationGroup(m_isolationGroup, node->current >= 0);
    }
    m_isolationGroup = 0;
    m_layerImage = DataStorage::PixelPlane::ptr_t();
    m_sourcePyramid = DataStorage::DataPyramid();
    m_resultPyramid = DataStorage::DataPyramid();
    m_maskPyramid = DataStorage::DataPyramid();
    m_overlayPyramid = DataStorage::DataPyramid();
    m_resultPlane = DataStorage::PixelPlane();
    m_originalPlane = DataStorage::PixelPlane();
    m_strokes.base = DataStorage::PixelPlane();
    m_includeMask = DataStorage::DataChannel();
    m_strokes.alpha = DataStorage::DataChannel();
    m_strokes.coverage = DataStorage::DataChannel();
    m_showMask = 0;
    m_maskViewReady = false;
    m_maskHistory.clear();
    m_strokeHistory.clear();
    m_imageHistory.clear();
    m_strokesSetAside = false;
    clearCache(m_cache);
  }
  // Runs even without a document, and last, mirroring OnConnectWorkSpace, where the base class
  // goes first.
  ThreadFilterUI::OnDisconnectWorkSpace();
}

void Brisel::OnAttachImageWindow() {
  ThreadFilterUI::OnAttachImageWindow();
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (!window) return;
  // The window's own settings are remembered here so that OnDetachImageWindow can restore them.
  // The split mode is put back to 0 only if it was this method that changed it.
  m_savedClickSwitchesTab = window->ClickSwitchesTab();
  m_splitForced = window->SplitMode() == 0;
  window->SetClickSwitchesTab(m_resultReady);
  if (m_splitForced) window->SetSplitMode(1, window->SplitDirection());
  if (window->SplitTabbedIndex() != 1) window->SetSplitTabbedIndex(1, true);
  // Installed on the application, so eventFilter sees the events of every widget, not just those
  // of this window. It must be removed again on detach.
  qApp->installEventFilter(this);
  if (m_layerImage) {
    // The slave viewport shows the source with the mask above it, the master the result with the
    // overlay. Mask and overlay start hidden.
    if (auto* slave = window->SlaveViewport()) {
      slave->ConnectDataSource(&m_sourcePyramid, DPoint{}, 0);
      slave->ConnectDataSource(&m_maskPyramid, DPoint{}, 5);
      slave->SetSourceVisible(&m_maskPyramid, false, false);
    }
    if (auto* master = window->MasterViewport()) {
      master->ConnectDataSource(&m_resultPyramid, DPoint{}, 0);
      // The workspace's picture of the layer gives way to the result.
      master->SetSourceVisible(&m_resultPyramid, true, true);
      master->ConnectDataSource(&m_overlayPyramid, DPoint{}, 6);
      master->SetSourceVisible(&m_overlayPyramid, false, false);
    }
    m_previewTool.SetRectVisible(false, false);
    later(&Brisel::switchToPreview);
    later(&Brisel::prepareVintage);
  } else {
    updateToolVisibility();
  }
  tellThumbnailsWindow(window);
}

void Brisel::OnDetachImageWindow() {
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (window) {
    // The active tool may be a member of this filter, so the window must let go of it on detach.
    window->SetTool(nullptr);
    window->SetClickSwitchesTab(m_savedClickSwitchesTab);
    if (m_splitForced) window->SetSplitMode(0, window->SplitDirection());
    qApp->removeEventFilter(this);
    tellThumbnailsWindow(nullptr);
    for (auto* vp : {window->MasterViewport(), window->SlaveViewport()}) {
      if (!vp) continue;
      // The viewports hold pointers to these member pyramids. Each was given only two of the four,
      // hence the IsConnected test before disconnecting.
      for (DataStorage::DataPyramid* p : {&m_sourcePyramid, &m_maskPyramid, &m_resultPyramid, &m_overlayPyramid})
        if (vp->IsConnected(p)) vp->DisconnectDataSource(p);
    }
  }
  ThreadFilterUI::OnDetachImageWindow();
}

void Brisel::OnAttachNavigator(Tavro::DataView::Navigator* navigator) {
  auto* vp = navigator ? navigator->Viewport() : nullptr;
  if (vp && m_layerImage) {
    vp->ConnectDataSource(&m_sourcePyramid, DPoint{}, 0);
    // Shown with a repaint, so the navigator fits the new picture.
    vp->SetSourceVisible(&m_sourcePyramid, true, true);
  }
  // Remembered even when nothing was connected, because OnDetachNavigator receives no argument;
  // its IsConnected test covers that case.
  m_navigator = navigator;
}

void Brisel::OnDetachNavigator() {
  auto* vp = m_navigator ? m_navigator->Viewport() : nullptr;
  if (vp && vp->IsConnected(&m_sourcePyramid)) vp->DisconnectDataSource(&m_sourcePyramid);
  m_navigator = nullptr;
}

void Brisel::OnSplitModeChanged(int mode) {
  if (mode == 0) return;
  updateToolVisibility();
  emit stackStateChanged();
  if (!hasDocument()) return;
  // In tabbed mode a finished result needs only its preview calculated, while an unfinished one
  // switches to the preview tab. The other split modes work on the visible area.
  if (mode == 1)
    later(m_resultReady ? &Brisel::OnCalcPreview : &Brisel::switchToPreview);
  else
    later(&Brisel::OnViewAreaChanged);
}

void Brisel::OnSplitTabbedIndexChanged(int index) {
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (!window || window->SplitMode() != 1) return;
  updateToolVisibility();
  emit stackStateChanged();
  const int task = m_threadTask.load();
  // Only a switch to tab 0 can start a calculation, and not while a result is ready or a full run
  // is already under way.
  if (index != 0 || !hasDocument() || m_resultReady || task == eTaskRun || task == eTaskRunAndRedo) return;
  fromScreenTo(m_params);
  // Equal parameters normally mean there is nothing to do. The include mask is not among them, so
  // its version is compared separately, and only when smoothing is in use: with baseBlur 20,
  // smoothing on, cached version 3 and current step 4, the result is calculated again.
  if (paramsEqual(m_params, m_resultParams)) {
    const bool noSmoothing = m_params.baseBlur + m_params.detailBlur + m_params.bigSpotBlur + m_params.noiseAmount == 0;
    if (noSmoothing || !m_params.smoothingOn || m_cache.coreState.includeVersion == m_includeMaskStep) return;
  }
  later(&Brisel::OnCalcResult);
}

void Brisel::OnImageZoomed(double) {
  OnViewChanged();
}

void Brisel::OnViewportMoved(const DPoint&) {
  OnViewChanged();
}

void Brisel::OnViewportSized(const QSize&) {
  OnViewChanged();
}

void Brisel::OnViewChanged() {
  const int task = m_threadTask.load();
  // Zooming or scrolling during a mask or full run must not post another calculation.
  if (task == eTaskRunMask || task == eTaskRun || task == eTaskRunAndRedo) return;
  Tavro::DataView::ImageWindow* window = ImageWindow();
  // Only the modes from 2 upwards calculate by visible area; in tabbed mode moving the view
  // changes nothing here.
  if (window && window->SplitMode() >= 2) later(&Brisel::OnViewAreaChanged);
}

// Undoes everything a colour pick changed: cursor, checked state, animation and active tool. The
// previous tool is handed back to the window before its pointer is cleared.
void Brisel::endColourPick() {
  if (m_pickButton) {
    m_pickButton->unsetCursor();
    if (m_pickButton->isCheckable() && m_pickButton->isChecked()) m_pickButton->setChecked(false);
    stopPickAnimation(m_pickButton);
  }
  m_pickButton = nullptr;
  if (Tavro::DataView::ImageWindow* window = ImageWindow()) window->SetTool(m_toolBeforePick);
  m_toolBeforePick = nullptr;
}

bool Brisel::eventFilter(QObject* object, QEvent* event) {
  Tavro::DataView::ImageWindow* window = ImageWindow();
  // This test has to come before the widget check below, because the application object receives
  // this event and is not a widget.
  if (window && event->type() == QEvent::ApplicationStateChange &&
      static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
    interruptStroke();
  if (!window || !object->isWidgetType()) return ThreadFilterUI::eventFilter(object, event);
  QWidget* widget = static_cast<QWidget*>(object);
  QWidget* drawing = window->GPUWidget();
  switch (event->type()) {
  // Whatever takes the pointer or the keyboard from the view ends a
  // stroke at once: its release would go elsewhere, and moving the mouse
  // afterwards must not paint on.
  case QEvent::Show:
    // Another window opening takes the pointer away. Tooltips and windows that are never put on
    // screen do not, so they leave the stroke running.
    if (widget->isWindow() && widget != window->window() && widget->windowType() != Qt::ToolTip &&
        !widget->testAttribute(Qt::WA_DontShowOnScreen))
      interruptStroke();
    break;
  case QEvent::WindowDeactivate:
    if (widget == window->window()) interruptStroke();
    break;
  case QEvent::FocusOut:
    if (widget == drawing) interruptStroke();
    break;
  case QEvent::MouseButtonPress:
    // A press elsewhere ends the pick but is still delivered to its target. The image window and
    // its drawing area are exempt so the pick itself can happen, and tool buttons are left to
    // their own handlers.
    if (m_pickButton && widget != window && widget != drawing && !qobject_cast<QToolButton*>(widget)) endColourPick();
    break;
  case QEvent::KeyPress:
    if (m_pickButton && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      endColourPick();
      // Escape is consumed, so it ends the pick without also closing a dialog.
      return true;
    }
    break;
  case QEvent::ContextMenu:
    if (widget == drawing && window->Tool()) {
      const ToolEntry* e = checkedTool();
      if (e && !e->options.isEmpty() && e->action && e->action->isEnabled()) {
        // The options popup is posted so that it opens after this event is done; returning true
        // keeps the view's own context menu from appearing.
        later(&Brisel::ExecContextUI);
        return true;
      }
    }
    break;
  default: break;
  }
  return ThreadFilterUI::eventFilter(object, event);
}

QWidget* Brisel::PropertyUI() {
  return m_propertyPanel;
}

void Brisel::Retranslate() {
  ThreadFilterUI::Retranslate();
  retranslatePanel();
}

bool Brisel::panelExists() const {
  // Both pointers count. During build() the panel object exists already, and adoptPanel sets the
  // widget part-way through, so this turns true before MakePropertyUI has returned.
  return m_propertyPanel && m_panel;
}

}  // namespace Tavro::Document::Filters
