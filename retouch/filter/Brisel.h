#pragma once
// The product's filter object: the one workspace filter of the interactive
// window. It owns the settings panel (BriselPanel, which reports the user's
// changes to the handlers below), the tool table and its view tools, the
// clone brush's link, the strokes (their queue, option maps and the open
// transaction's buffers), the include mask with the three history stacks,
// the result and preview images with their display pyramids, the start-up
// cache with its thread, the parameter records and the task of its work
// thread. Everything but the jobs runs on the interface thread; the jobs run
// on the work thread one at a time and report back through blocking queued
// signals.

#include "document/ThreadFilterUI.h"
#include "presets/BriselParams.h"
#include "retouch/kernels/BriselGPUFilter.h"
#include "retouch/tools/BriselPopups.h"
#include "retouch/tools/BriselToolTable.h"
#include "retouch/pipeline/BriselRunState.h"
#include "retouch/filter/BriselCloneLink.h"
#include "retouch/filter/BriselStrokes.h"
#include "retouch/filter/BriselTasks.h"
#include "retouch/filter/BriselThumbnails.h"
#include "retouch/tools/EyeDropTool.h"
#include "retouch/filter/HistoryStack.h"
#include "retouch/kernels/RetouchTypes.h"
#include "retouch/brushes/SpotRemover.h"
#include "retouch/tools/StampTool.h"
#include "retouch/filter/StrokeJob.h"
#include "retouch/filter/StrokeRecord.h"
#include "retouch/panel/ToneSet.h"
#include "storage/DataChannel.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"
#include "view/PenTool.h"
#include "view/PreviewRectTool.h"
#include "view/MoveTool.h"
#include "view/ZoomTool.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QAction;
class QEvent;
class QWidget;

namespace Tavro::XmlTools {
class Preset;
class PresetsComboUI;
}  // namespace Tavro::XmlTools

namespace Tavro::Document::Filters {

class BriselPanel;

// The view tools the filter drives.
using BriselPenTool = DataView::PenTool;
using BriselPreviewTool = DataView::PreviewRectTool;

// Layer offset in the document, and the part of the layer inside it.
struct LayerGeometry {
  QPoint offset;
  QPoint origin;
  QSize size;
  Rect clip() const { return Rect(origin.x(), origin.y(), origin.x() + size.width(), origin.y() + size.height()); }
};

// Answers of the redo question (QMessageBox::StandardButton values).
using BriselAskHook = std::function<int(QWidget* parent, const QString& title, const QString& text)>;
// Shows a message box (title, text); a box of the toolkit unless replaced.
using BriselMessageHook = std::function<void(QWidget* parent, const QString& title, const QString& text)>;

class Brisel : public ThreadFilterUI {
  Q_OBJECT
  Q_CLASSINFO("FilterName", "Brisel")
  Q_CLASSINFO("FilterIcon", ":/filter/Brisel")
  Q_CLASSINFO("FilterDescription", "Brisel_HINT")

public:
  static constexpr int kPreviewSizeMin = 200;
  static constexpr int kPreviewSizeMax = 1000;
  static constexpr int kPreviewSizeDefault = 600;
  // The mask and overlay pyramids keep a mask as their alpha channel.
  static constexpr int kMaskChannel = DataStorage::kAlphaId;

  Brisel();
  ~Brisel() override;

  // --- Run mode and the product window's operations ---
  void setRunMode(int mode);
  int runMode() const { return m_runMode; }
  void cancelIfBusy();
  bool composeResult(DataStorage::PixelPlane& out, const VintageState& vignette);
  void fixPanelHeights();

  // --- Contract of the workspace filter ---
  QString NotApplicableReason(const WorkSpace* workSpace) const override;
  void SaveOptions(Tavro::SettingsGroupRW& group, bool flag) override;
  void LoadOptions(const Tavro::SettingsGroupRO& group, bool flag) override;
  void OnConnectWorkSpace() override;
  void OnDisconnectWorkSpace() override;
  void OnAttachImageWindow() override;
  void OnDetachImageWindow() override;
  void OnAttachNavigator(Tavro::DataView::Navigator* navigator) override;
  void OnDetachNavigator() override;
  void OnSplitModeChanged(int mode) override;
  void OnSplitTabbedIndexChanged(int index) override;
  void OnImageZoomed(double zoom) override;
  void OnViewportMoved(const DPoint& origin) override;
  void OnViewportSized(const QSize& size) override;
  QWidget* MakePropertyUI() override;
  QWidget* PropertyUI() override;
  QWidget* MakeToolPalette() override;
  bool eventFilter(QObject* object, QEvent* event) override;
  // The view was moved or zoomed.
  void OnViewChanged();

  // --- Task machine ---
  void recalcPreview();
  void recalcMask();
  void updatePreviewSize(bool centre, bool recalc);
  int threadTask() const { return m_threadTask.load(); }

  // --- Transactions and stroke jobs ---
  virtual bool TransactionBegin(const StrokeJob* job, int flags);
  virtual void TransactionCommit(const StrokeJob* job);
  virtual void TransactionRollback(const StrokeJob* job);
  virtual void TransactionUpdate(const StrokeJob* job);
  virtual void runStrokeJob();
  void strokeSegment(const StrokeJob& previous, const StrokeJob& current);
  void strokeDab(const StrokeJob& job);
  // Puts a recorded stroke's coverage into the stroke mask for its replay
  // under the serial: its dabs laid again on the image the replay starts
  // from when it has them, else its recorded mask. False when it has
  // neither.
  bool replayCoverage(const StrokeRecord& record, int32_t serial);
  void applyStroke(const StrokeJob& job, bool withProgress, bool force);
  // Replays the recorded strokes after a whole-image result.
  void replayStrokes();

  // --- Parameter interface of the product window ---
  int setParamValue(int id, const QVariant& value);
  QVariant paramValue(int id) const;
  // Applies a parameter text (setParamValue id 2); false when it does not parse.
  bool applyParamText(const QString& text);
  // Shows the compact or the full panel (setParamValue id 3).
  void setExpressMode(bool on);
  // Panel <-> record.
  void fromScreenTo(BriselParams& params);
  void toScreenFrom(const BriselParams& params);
  void selectTab(bool second);

  // --- Presets ---
  void loadBuiltInPresets();
  Tavro::XmlTools::PresetsComboUI* presetsCombo() const;
  void toScreenFrom(const Tavro::XmlTools::Preset& preset);
  void fromScreenTo(Tavro::XmlTools::Preset& preset);
  bool lockedColoursMatch() const;

  // --- Tool switching and history ---
  void syncToolState();
  // Ends a stroke still open before the tool changes (ToolSwitching.cpp).
  void endOpenStroke();
  // Ends the stroke of the painting tool in the view, as its release would,
  // when a box, a pop-up or another window interrupts it (BriselStrokes.cpp).
  void interruptStroke();
  void updateToolVisibility();
  int undoRedo(int bits);
  int undoRedoState() const;
  // Recorded strokes that a whole-image or view-area result left as redo
  // entries and that are not redone yet: Apply would drop them, so it asks
  // first; a new stroke drops them as any new action drops redo.
  bool strokesSetAside() const;
  // For strokes set aside, Run's question "Repeat the changes made with
  // Retouching Tools ?" (or its remembered answer): 1 when their replay
  // was started, 0 when they may go, -1 on Cancel. 0 when none are set aside.
  int askAboutSetAsideStrokes();

  // --- Test and host seams ---
  void setAskHook(BriselAskHook hook) { m_askHook = std::move(hook); }
  void setMessageHook(BriselMessageHook hook) { m_messageHook = std::move(hook); }
  // The Spot Remover's source search draws from this generator from now on
  // instead of one seeded by the system for each click. Set before the
  // clicks, while no stroke runs.
  void setSpotSeed(SpotRandom::result_type seed) { m_spotRandom.emplace(seed); }
  BriselRunState& runState() { return m_run; }
  // The first tool entry (in id order) whose action is checked, or null.
  const ToolEntry* checkedTool() const;

  // --- What the panel, the view tools, the popup and the window ask for ---
  void Retranslate() override;
  void SignalFromWorkThread(int tag, const void* userData) override;
  void OnExitAccepted();
  void OnExitCanceled();
  void OnCalcResult();
  void OnCalcResultAndRedo();
  void OnCalcPreview();
  void OnCalcMask();
  // Run: with strokes set aside, asks whether they are repeated; *pOk is
  // false when the user cancels.
  void OnCheckAndCalcResult(bool* pOk = nullptr);
  void OnLoadPresetsClicked();
  void OnSavePresetsClicked();
  // The lock box: the locked cells stand for the manual ones while set.
  void OnLockValueChanged(bool set);
  void OnLockColorChanged();
  void OnMaskValueChanged(bool changeIgnore);
  // A manual cell's colour changed: the mask is made from the manual colours.
  void OnMaskColorChanged();
  void OnFilterValueChanged(bool changeIgnore);
  // A tool option control changed: the current tool's binding to it takes
  // its value.
  void OnToolValueChanged(QWidget* control);
  void OnViewAreaChanged();
  void OnToolPaletteTriggered(QAction* action);
  void OnToolDefaultsClicked();
  void my_effectRectChanged(QRect previewRect);
  // Takes the preview size the panel shows; the box follows only when the
  // panel's control reported it.
  void OnOptionValueChanged();
  void OnShowMaskChanged();
  void switchToPreview();
  void startStartup();
  void prepareVintage();
  void vintageChanged();
  void my_shiftChanged(QPointF pt);
  // Presses, releases and moves of a painting tool, with the tool.
  void pen_key_pressed(QObject* from, bool pressed, QPointF pt);
  void pen_mouse_moved(QObject* from, QPointF to);
  void showMsgBox();
  void ExecContextUI();
  void ResetContextUI();
  void AcceptContextUI(bool ok);
  void colorSelected(QColor qcolor);
  void pickerClicked(QAbstractButton* pickButton);
  void maskBtnClicked(int btnId);
  void my_comboPresets_changed(int index);
  void my_presetList_changed();
  // The settings panel; null until the panel is made.
  BriselPanel* panel() const { return m_panel.get(); }

signals:
  void toolPaletteTriggered();
  void strokeVisibleChanged(bool isVisible);
  void stackStateChanged();

protected:
  // Work-context hooks.
  void PrepareJob(const void* job) override;
  bool HasJob() override;
  void DoJob() override;

private:
  bool hasDocument() const;
  bool panelExists() const;
  // The panel's reports reach the filter's handlers.
  void connectPanel();
  // Runs the step once the events now waiting are handled.
  void later(void (Brisel::*step)());
  void startTask(int task, const char* line);
  // Run's question about the recorded strokes: Yes, No or Cancel.
  int askRepeatStrokes();
  // A panel change while the mask is shown: the mask stays and a mask job runs.
  void maskShownValueChanged(bool changeIgnore);
  void stopRunning();
  void fullJobReport(int tag);
  // With "lib.brisel.memory" debug messages on: the tile bytes held, owner
  // by owner, each shared tile counted once for the first owner named.
  void logTileOwners();
  void penJobReport(int tag, const StrokeJob* job);
  void showMessage(QWidget* parent, const QString& title, const QString& text);
  void postMessage(QWidget* parent, const QString& title, const QString& text);
  void resetResultParams();
  void writeMaskView();
  void writeResultView(const Rect& rect);
  Rect imageRect() const;
  // Builds the tool table from the form and the view tools.
  void buildTools();
  void retranslatePanel();
  // The panel's previewSize control shows m_previewSize (signals blocked).
  void showPreviewSize();
  // Writes the entry's option values into their controls.
  void writeToolControls(const ToolEntry& entry);
  void stopPickAnimation(QAbstractButton* button);
  // The presets combo writes its user presets under "Brisel/Presets".
  void savePresetsTo(Tavro::SettingsGroupRW& settings);
  // The presets combo's thumbnails: bind the calculation to the document,
  // stop its work, tell it the image window.
  void connectThumbnails();
  void stopThumbnails();
  void tellThumbnailsWindow(Tavro::DataView::ImageWindow* window);
  void endColourPick();

public:
  // Members in declaration (construction) order. The runs' state comes
  // first: several members below are views of its fields.
  BriselRunState m_run;
  BriselCloneLink m_cloneLink{*this};

  int m_isolationGroup = 0;
  int m_runMode = 1;
  std::atomic<int> m_threadTask{eTaskNone};
  // Non-zero while a request waits for the running job to stop; a view
  // change arriving meanwhile only marks m_viewAreaDeferred.
  int m_stopDepth = 0;
  bool m_viewAreaDeferred = false;
  bool m_savedClickSwitchesTab = false;
  bool m_splitForced = false;
  bool m_expressMode = false;
  BriselPreviewTool m_previewTool{1, nullptr};
  DataStorage::PixelPlane m_previewPlane;
  int m_previewSize = kPreviewSizeDefault;
  Rect m_previewRect{0, 0, 0, 0};
  Rect m_viewAreaRect{0, 0, 0, 0};
  DataStorage::DataChannel& m_includeMask = m_run.includeMask;
  int32_t& m_includeMaskStep = m_run.includeVersion;
  BriselPenTool m_maskPen{1, nullptr};
  BriselPenTool m_retouchPen{0, nullptr};
  BriselPenTool m_spotPen{0, nullptr};
  Tavro::DataView::MoveTool m_handTool;
  Tavro::DataView::ZoomTool m_zoomTool;
  StampTool m_cloneTool{nullptr};
  ToolTable m_tools;
  int m_currentTool = 0;
  StrokeState m_strokes;
  int m_redoAnswer = 0;
  // A result set the recorded strokes aside (strokesSetAside()).
  bool m_strokesSetAside = false;
  BrushState m_brushState;
  QList<ToneSet> m_toneColors[3];
  int m_layerFlags = 0;
  bool m_hasAlpha = false;
  bool m_alphaOpaque = false;
  HistoryStack<DataStorage::DataChannel> m_maskHistory;
  HistoryStack<StrokeRecord> m_strokeHistory;
  HistoryStack<DataStorage::PixelPlane> m_imageHistory;
  QPointer<QWidget> m_contextPopup;
  // The context popup's rows, saved values and event filter (BriselContext.cpp).
  BriselPopups m_popups;
  Tavro::EyeDropTool m_eyeDropTool;
  QAbstractButton* m_pickButton = nullptr;
  Tavro::DataView::AbstractTool* m_toolBeforePick = nullptr;
  LayerGeometry m_layerGeometry;
  DataStorage::PixelPlane::ptr_t m_layerImage;
  s_briselCache& m_cache = m_run.cache;
  BriselGPUFilter m_gpuFilter;
  Rect& m_changedRect = m_run.changedRect;
  std::atomic<bool> m_inTransaction{false};
  QString& m_errMess = m_run.errorText;
  std::unique_ptr<BriselPanel> m_panel;
  bool m_resultReady = false;
  bool m_resultStale = false;
  // Whole-image results taken into the window so far: what a script waits
  // on to act after a Run, where an idle filter alone can come before it.
  int m_wholeResultsTaken = 0;
  int m_showMask = 0;
  DataStorage::DataPyramid& m_sourcePyramid = m_run.sourcePyramid;
  DataStorage::PixelPlane& m_resultPlane = m_run.resultImage;
  DataStorage::PixelPlane& m_originalPlane = m_run.referenceImage;
  DataStorage::DataPyramid m_maskPyramid;
  VintageState& m_vignetteState = m_run.vintage;
  BriselParams m_resultParams;
  BriselParams& m_params = m_run.params;
  bool m_maskViewReady = false;
  DataStorage::DataPyramid& m_resultPyramid = m_run.displayPyramid;
  DataStorage::DataPyramid& m_overlayPyramid = m_run.vignettePyramid;
  QString m_presetPreviewKey;
  PresetPreviewContext m_presetPreview;

private:
  Tavro::DataView::Navigator* m_navigator = nullptr;
  BriselAskHook m_askHook;
  BriselMessageHook m_messageHook;
  std::optional<SpotRandom> m_spotRandom;
};

}  // namespace Tavro::Document::Filters
