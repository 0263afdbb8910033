#pragma once
// The interactive product window: the image view of the master's document,
// the settings panel, the presets gallery and the top bar with its commands.
// The run that opens it hands it a status cell and the port to the master;
// the window loads the image through the port, and Apply sends the result
// back. Everything the window remembers lives in the window itself, so a
// second window in the same engine starts like the first.

#include "document/WorkSpace.h"
#include "presets/BriselParams.h"
#include "retouch/window/HostExchangePort.h"
#include "retouch/window/HotKeys.h"
#include "retouch/window/PluginUIForm.h"
#include "gui/docking/TavroMainWindow.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QTimer;
class QToolButton;
class TBriselActionSet;
struct OptionsHost;

namespace Tavro::DataView {
class AbstractTool;
}
namespace Tavro::Document {
class EvalProgressBar;
}
namespace Tavro::Document::Filters {
class Brisel;
}
namespace Tavro::GUI {
class SplitPanel;
}

class PluginUI : public Tavro::GUI::TavroMainWindow, public Ui::PluginUIClass {
  Q_OBJECT
public:
  // Values of the status cell.
  static constexpr int16_t kNothingApplied = -128;
  static constexpr int16_t kApplied = 0;
  enum Mode { ModePresets = 0, ModeExpress = 1, ModeAdvanced = 2 };
  enum HintsPlace { HintsRight = 0, HintsLeft = 1, HintsHidden = 2 };

  // The window takes the port; status must outlive the window.
  PluginUI(QWidget* parent, int16_t* status, std::unique_ptr<Tavro::HostExchangePort> port);
  ~PluginUI() override;

  void setParameters(const Tavro::Document::Filters::BriselParams& params);
  void parameters(Tavro::Document::Filters::BriselParams& params) const;

  // True once the load failed: the window has left the event loop, and the
  // run ends without a result.
  bool loadFailed() const { return m_loadFailed; }
  bool hasDocument() const;
  int mode() const { return m_mode; }
  int hintsPlace() const { return m_hintsPlace; }
  void setMode(int mode);
  void updateTitle();
  void setControlsEnabled(bool enable, bool parts, bool cursor);
  bool closeQuest();
  bool ensureResult();
  Tavro::Document::WorkSpace& workSpace() { return *m_workSpace; }
  Tavro::HostExchangePort& port() { return *m_port; }
  TBriselActionSet* actionSet() const { return m_actions; }
  Tavro::Document::EvalProgressBar* progressBar() const { return m_progressBar; }
  // The plane Apply sends: the filter's result over the document's image.
  Tavro::DataStorage::PixelPlane resultPlane() const;
  int saveRequests() const { return m_saveRequests; }
  Tavro::Document::Filters::Brisel* filter() const { return m_brisel; }
  const Tavro::Document::Filters::HotKeys& hotKeys() const { return m_hotKeys; }
  Tavro::GUI::SplitPanel* splitPanel() const { return m_splitPanel; }

  // "%1 %2 v.%3 - %4 (%7/%8, %5x%6)"; without a name the short form.
  static QString titleText(const QString& documentName, uint32_t channelSet, int channelType, int width, int height);
  // The style the window opens in: the saved one when it is a modern style
  // or the old styles are shown, else "ModernGray"; empty keeps the style.
  static QString styleNameFor(const QString& saved, bool showOldStyles);
  static int hintsPlaceFor(const QString& setting);
  // The hints text of a status tip as the panels show it.
  static QString hintsText(const QString& statusTip);

  // --- Commands of the window's buttons, keys, gallery and host ---
  void setLang(const QString& code);
  void showOption();
  void doUndo();
  void doRedo();
  // Undo and redo given while the filter works run once it is idle.
  void runPendingHistory();
  void checkUndoRedo();
  void runFilter();
  void stopCancel();
  void keyBraceLeft();
  void keyBraceRight();
  void SetButtonModePalette(QToolButton* button);
  void zoomIn();
  void zoomOut();
  void zoomFitToView();
  void zoomScaleToOne();
  void zoomInit();
  void loadHostImage();
  void saveHostImage();
  void saveChanges();
  void OnWorkSpaceBusyChanged();
  void initSplitPanel();
  void initSetFilter();
  void OnDoWarningShow(int);
  void OnStopActionTriggered(bool);
  void my_btnGallery_clicked();
  void my_btnExpress_clicked();
  void my_btnAdvanced_clicked();
  void OnDoCloseView();
  void OnDoRunFilter();
  void OnDoExpandView(bool expand);

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  // Whether the filter holds a result not applied yet (its result is ready
  // and not marked stale).
  virtual bool changesPending() const;

private:
  // The parts of the window the constructor sets up, top to bottom: the
  // top bar's roll-up, the side panel with the filter's panel, gallery and
  // tool palette, the mode buttons, the commands with their keys, and the
  // view with its progress strip and the filter's reports.
  void setUpTopBar();
  void setUpSidePanel();
  void setUpModeButtons();
  void setUpCommands();
  void setUpView();
  // Runs the step once the events now waiting are handled.
  void later(void (PluginUI::*step)());
  void updateStyle();
  // The minimum size at the current interface scale, within the screen the
  // window is on; the settings panel scrolls what no longer fits.
  void fitToScreen();
  // A view left at its fit when its size changes is fitted again.
  void followViewSize(int width, int height);
  // The hints under the panel tall enough for the longest hint of the
  // window's controls, so that none is cut.
  void fitHintsHeight();
  void applyHints();
  void onLoaded(bool ok, Tavro::HostDocumentInfo& info, Tavro::DataStorage::PixelPlane& plane);
  void onSaved(bool ok, Tavro::DataView::AbstractTool* tool);
  // The window system destroyed the window under the widget: nobody is left
  // to answer a question or press Apply, so the run ends as a close without
  // Apply does.
  void endWithoutWindow();
  // True when the filter became idle; gives up after deadlineMs (none when
  // negative) and as soon as only an open pen stroke is left.
  bool waitFilterIdle(bool stop, int deadlineMs = -1);
  // Asks about the strokes a new result set aside before what is applied
  // drops them, and waits for their replay; false when the user cancels.
  bool settleSetAsideStrokes();
  // Undo (bit 0) or redo (bit 1), now or, while the filter works, later.
  void historyCommand(int bits);
  bool filterBusy() const;
  bool resultReady() const;
  void criticalBox(const QString& text);
  QVariant setting(const QString& key, const QVariant& fallback) const;
  void writeSetting(const QString& key, const QVariant& value);
  // PluginUIKeys.cpp: the window's shortcuts and the brush-size keys.
  void registerHotKeys();
  void stepBrushSize(int delta);
  // PluginUIOptions.cpp: what the options dialog asks of the application.
  OptionsHost optionsHost() const;

  Tavro::Document::WorkSpaceFilter::ptr_t m_filter;
  Tavro::Document::Filters::Brisel* m_brisel = nullptr;
  QWidget* m_toolPalette = nullptr;
  Tavro::GUI::SplitPanel* m_splitPanel = nullptr;
  int16_t* m_status;
  int m_hintsPlace = HintsRight;
  Tavro::Document::EvalProgressBar* m_progressBar = nullptr;
  std::unique_ptr<Tavro::HostExchangePort> m_port;
  QString m_hostFileName;
  Tavro::HostDocumentInfo m_hostInfo;
  Tavro::Document::WorkSpace::ptr_t m_workSpace;
  TBriselActionSet* m_actions = nullptr;
  int m_mode = ModeAdvanced;
  bool m_cameFromExpress = false;
  bool m_zoomPending = false;
  // The size the window had before a larger scale made it grow; given back
  // when the scale shrinks again and the window was left as it grew.
  QSize m_sizeBeforeGrowth;
  QSize m_designMinimum;
  // The window manager's frame as fitToScreen last took it off the room.
  QSize m_frameSeen;
  int m_hintsDesignMinimum = 0;
  int m_viewWidth = 0;
  int m_viewHeight = 0;
  Tavro::Document::Filters::BriselParams m_params;

  // Per window, never per process: a second run behaves like the first.
  bool m_lastLocked = false;
  bool m_inSaveChanges = false;
  bool m_inCloseQuest = false;
  bool m_firstShowDone = false;
  bool m_loadFailed = false;
  int m_saveRequests = 0;
  // The view's tool, taken away while the window is busy.
  Tavro::DataView::AbstractTool* m_keptTool = nullptr;
  Tavro::Document::Filters::HotKeys m_hotKeys;
  // Undo and redo commands waiting for the filter, oldest first, and the
  // timer that looks whether it is idle while any wait.
  QList<int> m_pendingHistory;
  QTimer* m_historyWait = nullptr;
};
