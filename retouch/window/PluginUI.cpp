/*
 * Builds and runs the product's main window around one workspace and one filter object. The
 * constructor goes through its set-up steps in a fixed order, since the command and view steps
 * connect to the action set and filter that earlier steps create; loading of the host image is
 * queued for the event loop. After that, buttons, hot keys and workspace signals drive modes,
 * hints, zoom, undo and runs, and much of the talk with the filter goes through numbered
 * parameters. Whether the filter is busy decides when undo steps may run and how long a wait
 * lasts. The destructor stores the settings while the filter still exists, then takes filter,
 * views and workspace apart.
 */
#include "retouch/window/PluginUI.h"

#include "GPGPU/OpenCLlayout.h"
#include "gpu/ViewTypes.h"
#include "gpu/Zoom.h"
#include "core/AppServices.h"
#include "core/Product.h"
#include "document/EvalProgressBar.h"
#include "gui/FlowLayout.h"
#include "gui/NativeWindowWatch.h"
#include "gui/PanelWheel.h"
#include "gui/RollupBar.h"
#include "gui/RollupBox.h"
#include "gui/SplitPanel.h"
#include "gui/docking/ToolPalette.h"
#include "gui/docking/StandardButtonText.h"
#include "presets/Preset.h"
#include "presets/PresetsViewUI.h"
#include "retouch/filter/Brisel.h"
#include "retouch/kernels/BriselGPUFilter.h"
#include "retouch/filter/BriselParamsGlue.h"
#include "retouch/panel/LanguageWatch.h"
#include "retouch/window/ProductActions.h"
#include "style/ExtendedRole.h"
#include "style/StyleIcons.h"
#include "style/StylePalette.h"
#include "style/StyleRegistry.h"
#include "style/StyleScaling.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"
#include "view/ViewZoomStep.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeySequence>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

using Tavro::DataStorage::ChannelSet;

constexpr int kTopArea = 4;
constexpr int kLeftArea = 1;
constexpr int kModeFontPx = 15;
constexpr int kTopBarMetric = 19;
constexpr int kModeSpacer = 20;
// Bits tested in WorkSpace::BusyState(). The first one disables the controls; a run counts as
// finished when both are clear.
constexpr uint32_t kBusyLocked = 1u << 3;
constexpr uint32_t kBusyWorking = 1u << 2;
// Used twice: as the interval of the timer that retries kept undo steps, and as the sleep between
// two looks at the filter in waitFilterIdle.
constexpr unsigned long kFilterWaitMs = 50;
// With the work thread idle, a transaction that stays open this long is a
// stroke whose button is still held: user input, which the wait keeps out,
// is what ends it.
constexpr int kOpenStrokeGraceMs = 400;
constexpr char kModernPrefix[] = "Modern";
constexpr char kDefaultStyle[] = "ModernGray";
// hintsText matches this tag literally, so a tip that spells it with other case, spacing or colour
// keeps its own colour.
constexpr char kHintColour[] = "<FONT COLOR=\"#18115A\">";
constexpr char kHintColourShown[] = "<FONT COLOR=\"white\">";
// The filter's parameter interface.
constexpr int kParamText = 2;
constexpr int kParamExpress = 3;
constexpr int kParamResultReady = 5;
constexpr int kParamResultStale = 6;
// Read, this parameter is a state mask (bit 1: undo possible, bit 2: redo possible); written, it
// is a command with the same numbers, 1 to undo and 2 to redo.
constexpr int kParamUndoRedo = 7;
constexpr int kProductPanelMode = 2;

}  // namespace

// ---- Tables -----------------------------------------------------------------

QString PluginUI::titleText(const QString& documentName, uint32_t channelSet, int channelType, int width, int height) {
  // The head stands alone without a document. With one named a.tif, in RGB, 16 bit, 800 by 600,
  // the tail " - a.tif (RGB/16, 800x600)" follows it.
  const QString head = QStringLiteral("%1 %2 v.%3")
                           .arg(QLatin1String(Tavro::organizationName), QLatin1String(Tavro::productName),
                                QLatin1String(Tavro::productVersion));
  // Null and empty differ here: a null name means that no document is open, while an empty one
  // still gets the model, depth and size.
  if (documentName.isNull()) return head;
  QString model;
  switch (Tavro::DataStorage::colourModelOf(channelSet)) {
  case 1: model = QStringLiteral("Gray"); break;
  case 2: model = QStringLiteral("RGB"); break;
  case 3: model = QStringLiteral("CMYK"); break;
  case 4: model = QStringLiteral("Lab"); break;
  default: model = QStringLiteral("Unknown"); break;
  }
  QString type;
  switch (channelType) {
  case Tavro::DataStorage::kTypeU8: type = QStringLiteral("8"); break;
  case Tavro::DataStorage::kTypeU16: type = QStringLiteral("16"); break;
  case Tavro::DataStorage::kTypeF32: type = QStringLiteral("32"); break;
  default: type = QStringLiteral("Unknown"); break;
  }
  return head + QStringLiteral(" - %1 (%2/%3, %4x%5)").arg(documentName, model, type).arg(width).arg(height);
}

// A saved "ModernX" is kept, and any other name becomes ModernGray unless old styles are allowed.
// With old styles allowed an empty setting stays empty, and the constructor then leaves the
// application's style alone.
QString PluginUI::styleNameFor(const QString& saved, bool showOldStyles) {
  if (saved.startsWith(QLatin1String(kModernPrefix)) || showOldStyles) return saved;
  return QLatin1String(kDefaultStyle);
}

// The comparison is exact, so any other text hides the hints. A missing setting does not end here
// as hidden, because the constructor passes "right" as its fallback.
int PluginUI::hintsPlaceFor(const QString& setting) {
  if (setting == QLatin1String("right")) return HintsRight;
  if (setting == QLatin1String("left")) return HintsLeft;
  return HintsHidden;
}

QString PluginUI::hintsText(const QString& statusTip) {
  QString text = statusTip;
  return text.replace(QLatin1String(kHintColour), QLatin1String(kHintColourShown));
}

// ---- Construction -----------------------------------------------------------

PluginUI::PluginUI(QWidget* parent, int16_t* status, std::unique_ptr<Tavro::HostExchangePort> port)
    : TavroMainWindow(parent),
      m_status(status),
      m_port(std::move(port)),
      m_workSpace(new Tavro::Document::WorkSpace(3, true)) {
  m_actions = new TBriselActionSet(this);
  // The caller's status starts as "nothing applied", so that is what it reads if the window goes
  // away before anything else is written there. The pointer may be null.
  if (m_status) *m_status = kNothingApplied;
  qWarning("PU.1\n");
  const QString style = styleNameFor(setting(QStringLiteral("Style"), QString()).toString(),
                                     setting(QStringLiteral("Preferences/ShowOldStyle"), false).toBool());
  // The style is installed before setupUi so that the widgets are created under it. Nothing
  // happens when the running style already has this name.
  if (!style.isEmpty() && QApplication::style() && style != QApplication::style()->objectName())
    Tavro::Style::installStyle(Tavro::Style::createStyle(style));

  setupUi(this);
  // The window's own minimum follows the scale through fitToScreen alone,
  // so that no scaling makes the window outgrow its screen first.
  m_designMinimum = minimumSize();
  // Kept unscaled, because fitHintsHeight overwrites the frame's minimum and needs the design
  // value again for each new scale.
  m_hintsDesignMinimum = frameHints->minimumHeight();
  Tavro::Style::setIgnoreScale(this, true, false);
  setCentralWidget(centralWidget_plugin);
  qWarning("PU.2\n");
  // Without a stored geometry, as on a first start, the window keeps the size that setupUi gave
  // it.
  if (setting(QStringLiteral("geometry"), QVariant()).isValid())
    restoreGeometry(setting(QStringLiteral("geometry"), QByteArray()).toByteArray());

  m_hintsPlace = hintsPlaceFor(setting(QStringLiteral("showHints"), QStringLiteral("right")).toString());
  applyHints();
  setUpTopBar();
  // Creates m_brisel and its preset list. setUpView and setMode use that pointer without a check,
  // so they have to come later.
  setUpSidePanel();
  setUpModeButtons();
  const bool gallery = setting(QStringLiteral("isGallery"), false).toBool();
  setUpCommands();
  setUpView();

  qWarning("PU.12\n");
  // The same start-up as a batch run, so the crash guard, the kernel
  // registry and the use-GPU option do not depend on which run came first.
  Tavro::Document::Filters::initGPU();
  // Without a port the interface starts in English. Later changes of language arrive through the
  // watch connected below and take the same method.
  setLang(m_port ? m_port->interfaceLanguage() : QStringLiteral("en"));
  connect(new Tavro::Document::Filters::LanguageWatch(this), &Tavro::Document::Filters::LanguageWatch::languageChanged,
          this, &PluginUI::setLang);
  updateStyle();
  // Comes after the set-up because setMode writes to the filter and shows or hides the tool
  // palette, both made by setUpSidePanel.
  setMode(gallery ? ModePresets : ModeAdvanced);
  // Installed on the application, so eventFilter sees the events of every widget in the interface
  // and can catch double clicks on buttons that this window did not create. The destructor takes
  // it off again.
  qApp->installEventFilter(this);
  connect(new Tavro::GUI::NativeWindowWatch(this), &Tavro::GUI::NativeWindowWatch::destroyedFromOutside, this,
          &PluginUI::endWithoutWindow);
  qWarning("PU.99\n");
}

void PluginUI::setUpTopBar() {
  for (QFrame* f : {line_3, line_4, lineMiddle}) {
    f->setFrameShadow(QFrame::Plain);
    f->setLineWidth(1);
  }
  for (QWidget* w : {static_cast<QWidget*>(line_3), static_cast<QWidget*>(line_4), static_cast<QWidget*>(lineMiddle),
                     static_cast<QWidget*>(topLine), static_cast<QWidget*>(line_under_nav)})
    Tavro::Style::setIgnoreScale(w, true, false);
  Tavro::Style::setButtonShape(serviceTopPanel, "TopBar");
  const bool locked = setting(QStringLiteral("Topbar/LockPanel"), true).toBool();
  // Both widgets leave the designer's layout before they are docked, so that the old layout no
  // longer manages them.
  verticalLayout_3->removeWidget(topRollup);
  verticalLayout_3->removeWidget(topLine);
  topRollup->setContent(serviceTopPanel);
  topRollup->setExternalButtons(btnTopbarMini, btnTopbarMaxi);
  topRollup->setActive(!locked);
  // A locked panel cannot be rolled up or down, so it has to start open: with the lock on and a
  // stored isExpanded of false it is still expanded. The stored state counts only when the panel
  // is unlocked.
  topRollup->setExpanded(locked || setting(QStringLiteral("Topbar/isExpanded"), true).toBool());
  addDock(kTopArea, topRollup);
  addDock(kTopArea, topLine);
}

void PluginUI::setUpSidePanel() {
  m_workSpace->SetThumbnailsEnabled(false);
  boxNavigator->setText(QCoreApplication::translate("Tavro::DataView::Navigator", "Navigator"));
  mainNavigator->SetCaptionVisible(false);
  for (QScrollBar* bar :
       {scrollArea->verticalScrollBar(), PLtextInfo->verticalScrollBar(), PLtextInfo_2->verticalScrollBar()})
    Tavro::Style::setButtonShape(bar, "ScrollMidi");

  // m_filter holds the object and m_brisel is a plain pointer to it for direct calls. The plain
  // pointer is good only as long as m_filter or the workspace keeps the filter alive.
  m_brisel = new Tavro::Document::Filters::Brisel;
  m_filter = Tavro::Document::WorkSpaceFilter::ptr_t(m_brisel);
  m_brisel->setRunMode(kProductPanelMode);
  // The gallery shows the panel's preset list (built-ins first); the panel
  // is built here so the list exists before the image arrives.
  m_brisel->MakePropertyUI();
  pageGallery->setPresetsCombo(m_brisel->presetsCombo());
  connect(pageGallery, &Tavro::XmlTools::PresetsViewUI::DoCloseView, this, &PluginUI::OnDoCloseView);
  connect(pageGallery, &Tavro::XmlTools::PresetsViewUI::DoRunFilter, this, &PluginUI::OnDoRunFilter);
  connect(pageGallery, &Tavro::XmlTools::PresetsViewUI::DoWarningShow, this, &PluginUI::OnDoWarningShow);
  connect(pageGallery, &Tavro::XmlTools::PresetsViewUI::DoExpandView, this, &PluginUI::OnDoExpandView);
  qWarning("PU.4\n");
  m_toolPalette = m_brisel->MakeToolPalette();
  // The filter may give no palette, or one of another type. Then m_toolPalette or m_splitPanel
  // stays null, which is why their later users test them first.
  if (m_toolPalette) {
    Tavro::Style::setButtonShape(m_toolPalette, "ToolBar");
    m_toolPalette->setContextMenuPolicy(Qt::PreventContextMenu);
    addDock(kLeftArea, m_toolPalette);
    if (auto* palette = qobject_cast<Tavro::GUI::ToolPalette*>(m_toolPalette)) {
      m_splitPanel = new Tavro::GUI::SplitPanel(palette);
      m_splitPanel->SetupInToolPalette(palette, mainView, QString());
    }
  }
  // Options are loaded once the panel and the palette exist; SaveOptions in the destructor is the
  // counterpart. Without application services the filter keeps its own defaults.
  if (Tavro::AppServices* services = Tavro::AppServices::current()) m_brisel->LoadOptions(services->settings(), false);
}

void PluginUI::setUpModeButtons() {
  qWarning("PU.5\n");
  auto* modes = new FlowLayout(0, 1, 1);
  modes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* group = new QButtonGroup(this);
  // In an exclusive group, checking one button unchecks the others, and setMode relies on this by
  // checking just the button of the new mode.
  group->setExclusive(true);
  for (QToolButton* b : {btnExpress, btnAdvanced, btnGallery}) {
    Tavro::Style::setButtonShape(b, "None");
    // A button must leave the designer's layout before the flow layout takes it, or two layouts
    // would place it. The flow layout then goes in at the front, with a fixed space behind it.
    rightButtonsLayout->removeWidget(b);
    modes->addWidget(b);
    group->addButton(b);
  }
  rightButtonsLayout->insertLayout(0, modes);
  rightButtonsLayout->insertSpacing(1, kModeSpacer);
  // The express button stays in the group though it is hidden, so setMode can check it for that
  // mode and so uncheck the other two.
  btnExpress->hide();
  connect(btnAdvanced, &QToolButton::clicked, this, &PluginUI::my_btnAdvanced_clicked);
  connect(btnGallery, &QToolButton::clicked, this, &PluginUI::my_btnGallery_clicked);
}

void PluginUI::setUpCommands() {
  qWarning("PU.5-a\n");
  const QSize iconSize(24, 24);
  const struct {
    QToolButton* button;
    const char* icon;
  } icons[] = {{btnLink, "topbar/click_me"},
               {btnFileLoad, "topbar/open"},
               {btnFileSave, "topbar/save"},
               {btnPrint, "topbar/print"},
               {btnLoadPresets, "topbar/load_preset"},
               {btnSavePresets, "topbar/save_preset"},
               {btnBatch, "topbar/batch"},
               {btnUndo, "topbar/undo"},
               {btnRedo, "topbar/redo"},
               {btnRun, "topbar/run"},
               {btnOK, "topbar/ok"},
               {btnHelp, "topbar/help"},
               {btnInfo, "topbar/info"},
               {btnOption, "topbar/settings"}};
  for (const auto& i : icons) Tavro::Style::setButtonIcon(i.button, i.icon, "None", iconSize);

  connect(btnLink, &QToolButton::clicked, m_actions->productPageAction(), &QAction::trigger);
  m_actions->bindButton(btnOK, m_actions->applyAction());
  connect(m_actions->applyAction(), &QAction::triggered, this, &PluginUI::saveChanges);
  m_actions->bindButton(btnRun, m_actions->runAction());
  connect(m_actions->runAction(), &QAction::triggered, this, &PluginUI::runFilter);
  m_actions->bindButton(btnHelp, m_actions->helpAction());
  m_actions->bindButton(btnOption, m_actions->preferencesAction());
  connect(m_actions->preferencesAction(), &QAction::triggered, this, &PluginUI::showOption);
  fileButtonsFrame->hide();
  TBriselActionSet::enableAction(m_actions->runAction());
  TBriselActionSet::enableAction(m_actions->applyAction());
  connect(btnUndo, &QToolButton::clicked, this, &PluginUI::doUndo);
  connect(btnRedo, &QToolButton::clicked, this, &PluginUI::doRedo);

  qWarning("PU.6\n");
  // Fills m_hotKeys, which apply() then puts on this window; setLang retranslates the same set
  // later.
  registerHotKeys();
  btnInfo->hide();
  m_hotKeys.apply(this);
}

void PluginUI::setUpView() {
  qWarning("PU.7\n");
  m_progressBar = new Tavro::Document::EvalProgressBar(nullptr, mainView);
  m_progressBar->hide();
  connect(m_progressBar, &Tavro::Document::EvalProgressBar::Canceled, this, &PluginUI::stopCancel);

  qWarning("PU.8\n");
  // Each new size of the view passes through followViewSize, which keeps a fitted image fitted.
  connect(mainView, &Tavro::DataView::ImageWindow::ViewportSized, this,
          [this](Tavro::DataView::ISize size) { followViewSize(size.width, size.height); });
  m_workSpace->SetImageWindow(mainView);
  m_workSpace->SetViewWindow(mainNavigator);

  qWarning("PU.9\n");
  connect(m_brisel, &Tavro::Document::Filters::Brisel::stackStateChanged, this, &PluginUI::checkUndoRedo);
  connect(btnLoadPresets, &QToolButton::clicked, m_brisel, &Tavro::Document::Filters::Brisel::OnLoadPresetsClicked);
  connect(btnSavePresets, &QToolButton::clicked, m_brisel, &Tavro::Document::Filters::Brisel::OnSavePresetsClicked);
  connect(m_workSpace.get(), &Tavro::Document::WorkSpace::WorkSpaceBusyChanged, this,
          &PluginUI::OnWorkSpaceBusyChanged);
  // The signal connected above reports later changes, so the first state of the undo and redo
  // buttons is fetched here.
  checkUndoRedo();

  qWarning("PU.10\n");
  qWarning("PU.11\n");
  // Queued, so the image is loaded from the event loop, after the constructor has set language,
  // style and mode.
  QMetaObject::invokeMethod(this, &PluginUI::loadHostImage, Qt::QueuedConnection);
}

PluginUI::~PluginUI() {
  qWarning("PU.!1\n");
  // Taken off first, so that no event of the application enters eventFilter while the members
  // below are being released.
  qApp->removeEventFilter(this);
  // Override cursors form a stack that belongs to the application. An active timer means
  // runPendingHistory has pushed one and not yet restored it; without this line the busy cursor
  // would outlive the window.
  if (m_historyWait && m_historyWait->isActive()) QApplication::restoreOverrideCursor();
  if (m_port) m_port->stop();
  if (Tavro::AppServices* services = Tavro::AppServices::current()) {
    // The options have to be read from the filter here, while it is still whole and attached.
    Tavro::SettingsGroupRW group = services->settings();
    m_brisel->SaveOptions(group, false);
  }
  writeSetting(QStringLiteral("geometry"), saveGeometry());
  writeSetting(QStringLiteral("isGallery"), m_mode == ModePresets);
  writeSetting(QStringLiteral("Topbar/isExpanded"), topRollup->isExpanded());
  writeSetting(QStringLiteral("boxNavgExpanded"), boxNavigator->isExpanded());
  if (m_splitPanel) m_splitPanel->SaveSettings();
  // The workspace lets go of the filter and of both views before it is destroyed, as the views
  // belong to this window and live on until its child widgets are deleted.
  m_workSpace->SetFilter(Tavro::Document::WorkSpaceFilter::ptr_t());
  m_workSpace->SetViewWindow(nullptr);
  m_workSpace->SetImageWindow(nullptr);
  Tavro::GPGPU::OpenCLlayout::instance()->release();
  m_workSpace.reset();
  m_port.reset();
  // Cleared before m_filter drops its hold, so that checkUndoRedo and filterBusy, which test this
  // pointer, find null and not a dead object.
  m_brisel = nullptr;
  m_filter = Tavro::Document::WorkSpaceFilter::ptr_t();
  qWarning("PU.!2\n");
}

// Works without application services too: reading then gives the fallback, and writeSetting does
// nothing.
QVariant PluginUI::setting(const QString& key, const QVariant& fallback) const {
  Tavro::AppServices* services = Tavro::AppServices::current();
  return services ? services->settings().value(key, fallback) : fallback;
}

void PluginUI::writeSetting(const QString& key, const QVariant& value) {
  if (Tavro::AppServices* services = Tavro::AppServices::current()) services->settings().setValue(key, value);
}

void PluginUI::setParameters(const Tavro::Document::Filters::BriselParams& params) {
  m_params = params;
  m_brisel->setParamValue(kParamText, Tavro::Document::Filters::paramsToText(params));
}

// Starts from the values last given to setParameters and lays the filter's current text over them.
// If that text cannot be read as a preset, the caller gets the last set values unchanged.
void PluginUI::parameters(Tavro::Document::Filters::BriselParams& params) const {
  params = m_params;
  Tavro::XmlTools::Preset preset;
  if (Tavro::Document::Filters::presetFromText(m_brisel->paramValue(kParamText).toString(), preset))
    Tavro::Document::Filters::fromPreset(preset, params);
}

bool PluginUI::hasDocument() const {
  return m_workSpace && m_workSpace->Document();
}

// ---- Modes, hints, title, style ---------------------------------------------

void PluginUI::setMode(int mode) {
  // The old mode is needed twice below: to remember where the gallery was entered from, and to
  // give the image view its room back when the gallery is left.
  const int old = m_mode;
  m_mode = mode;
  QToolButton* button = mode == ModePresets ? btnGallery : mode == ModeExpress ? btnExpress : btnAdvanced;
  button->setChecked(true);
  // All three are recoloured, since the button that has just been unchecked must lose the selected
  // colour as well.
  for (QToolButton* b : {btnGallery, btnExpress, btnAdvanced}) SetButtonModePalette(b);
  if (mode == ModePresets) {
    m_cameFromExpress = old == ModeExpress;
    frameRight->setCurrentWidget(pageGallery);
    // OnDoExpandView accepts an expansion only while m_mode is ModePresets, so m_mode has to be
    // set before this call.
    if (pageGallery->isGalleryMode()) OnDoExpandView(true);
    QMetaObject::invokeMethod(pageGallery, &Tavro::XmlTools::PresetsViewUI::do_restoreCurrent, Qt::QueuedConnection);
    return;
  }
  frameRight->setCurrentWidget(pageBasePanel);
  // The grid takes the image view's room; the settings panel gives it back.
  if (old == ModePresets) OnDoExpandView(false);
  // Not reached for the gallery, so while it shows the filter keeps the express flag of the panel
  // mode used before.
  m_brisel->setParamValue(kParamExpress, mode == ModeExpress);
}

// One place at most is visible, and HintsHidden leaves both off. The hint text is written to both
// edits regardless of this, so either one is current when it is shown.
void PluginUI::applyHints() {
  PLtextInfo->setVisible(m_hintsPlace == HintsRight);
  frameHints->setVisible(m_hintsPlace == HintsRight);
  frameHints_2->setVisible(m_hintsPlace == HintsLeft);
}

void PluginUI::updateTitle() {
  const Tavro::Document::DocumentData* doc = m_workSpace ? m_workSpace->Document().get() : nullptr;
  if (!doc) {
    setWindowTitle(titleText(QString(), 0, 0, 0, 0));
    return;
  }
  // A null name is turned into an empty one, because titleText takes null to mean that there is no
  // document and would drop the rest.
  setWindowTitle(titleText(m_workSpace->Name().isNull() ? QStringLiteral("") : m_workSpace->Name(), doc->Channels(),
                           doc->ChannelType(), doc->Width(), doc->Height()));
}

void PluginUI::updateStyle() {
  const QPalette standard = style() ? style()->standardPalette() : palette();
  const QBrush top(Tavro::Style::extendedColor(Tavro::Style::TopBarBackground, standard.color(QPalette::Window)));
  topRollup->setBrushes(top, top);
  QPalette linePalette = topLine->palette();
  linePalette.setColor(QPalette::Dark, standard.color(QPalette::Active, QPalette::Midlight));
  linePalette.setColor(QPalette::Light, standard.color(QPalette::Window));
  topLine->setPalette(linePalette);
  for (QTextEdit* t : {PLtextInfo, PLtextInfo_2}) {
    QPalette p = t->palette();
    p.setColor(QPalette::Base, Tavro::Style::extendedColor(Tavro::Style::HintBackground, QColor(136, 136, 136)));
    p.setColor(QPalette::Text, Tavro::Style::extendedColor(Tavro::Style::HintText, Qt::white));
    t->setPalette(p);
  }
  for (QToolButton* b : {btnGallery, btnExpress, btnAdvanced}) {
    QFont f = b->font();
    // Computed from the constant and not from the present font, so repeated calls do not add up.
    // At scale 1.5 this is 15 * 1.5 = 22.5, rounded to 23 pixels.
    f.setPixelSize(int(std::lround(kModeFontPx * Tavro::Style::uiScale())));
    b->setFont(f);
    SetButtonModePalette(b);
  }
  if (style()) {
    const int height = style()->pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + kTopBarMetric), nullptr, this);
    // A style that does not know this custom metric may answer zero or less; the bar then keeps
    // the height it has.
    if (height > 0) serviceTopPanel->setFixedHeight(height);
  }
  click_me_off->show();
  fitToScreen();
  fitHintsHeight();
}

// Sets the minimum to the scaled design size, cut to what the screen offers, and corrects the
// window size to match. A design width of 1000 at scale 1.5 asks for 1500, but with 1366 pixels of
// room the minimum becomes 1366.
void PluginUI::fitToScreen() {
  const double scale = Tavro::Style::uiScale();
  QSize wanted(int(m_designMinimum.width() * scale), int(m_designMinimum.height() * scale));
  // A maximised or full-screen window gets the new minimum but is not resized, since its size is
  // the window manager's.
  const bool free = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
  QSize room;
  if (const QScreen* s = screen()) {
    // What the window manager's frame takes stays off the room.
    m_frameSeen = isWindow() && isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    room = s->availableGeometry().size() - m_frameSeen;
    wanted = wanted.boundedTo(room);
  }
  // A window opened (or restored) larger than a scaled screen shows all of
  // itself: the panel scrolls what no longer fits.
  if (free && room.isValid() && (width() > room.width() || height() > room.height())) {
    // resize() cannot go below the minimum size, so a minimum that is larger than wanted has to be
    // lowered before the window can shrink into the room.
    if (wanted.width() < minimumWidth() || wanted.height() < minimumHeight()) setMinimumSize(wanted);
    resize(size().boundedTo(room));
  }
  const QSize old = minimumSize();
  if (wanted == old) return;
  // Read before the new minimum is set, because raising the minimum can enlarge the window at once
  // and the user's size would be lost.
  const QSize before = size();
  setMinimumSize(wanted);
  if (!free) return;
  if (wanted.width() > old.width() || wanted.height() > old.height()) {
    // Remembers the size from before the first forced growth. While one is remembered, further
    // growth does not replace it: a window 1000 wide pushed to 1125 and then to 1350 still goes
    // back towards 1000.
    if (!m_sizeBeforeGrowth.isValid() && (before.width() < wanted.width() || before.height() < wanted.height()))
      m_sizeBeforeGrowth = before;
    return;
  }
  // Left at the larger minimum in a direction: the growth was the scale's.
  if (m_sizeBeforeGrowth.isValid() && (before.width() == old.width() || before.height() == old.height()))
    resize(m_sizeBeforeGrowth.expandedTo(wanted));
  // Forgotten once it fits the new minimum in both directions. With 1000 remembered and the
  // minimum falling from 1350 to 1125, the window stops at 1125 and the value is kept; at a
  // minimum of 900 it returns to 1000 and the value is dropped.
  if (m_sizeBeforeGrowth.isValid() && m_sizeBeforeGrowth.width() >= wanted.width() &&
      m_sizeBeforeGrowth.height() >= wanted.height())
    m_sizeBeforeGrowth = QSize();
}

// Makes the hints frame high enough for the tallest status tip in the window, so the panel does
// not change height as tips change. It walks all child widgets and lays out each different tip, so
// it is called on changes of language, style or first show and not per hint.
void PluginUI::fitHintsHeight() {
  // The panel's width is fixed; before the first layout the text edit has
  // none of its own yet.
  const int width = std::max(PLtextInfo->viewport()->width(), frameParams->minimumWidth());
  QStringList tips{QCoreApplication::translate("PluginUI", "startTEXT")};
  for (const QWidget* w : findChildren<QWidget*>()) {
    if (!w->statusTip().isEmpty()) tips << w->statusTip();
    for (const QAction* a : w->actions())
      if (!a->statusTip().isEmpty()) tips << a->statusTip();
  }
  tips.removeDuplicates();
  // A scratch document with the panel's font, margin and width gives the height each tip would
  // have there, without touching the text on show.
  QTextDocument doc;
  doc.setDefaultFont(PLtextInfo->font());
  doc.setDocumentMargin(PLtextInfo->document()->documentMargin());
  doc.setTextWidth(width);
  qreal tallest = 0;
  for (const QString& tip : tips) {
    doc.setHtml(hintsText(tip));
    tallest = std::max(tallest, doc.size().height());
  }
  const int frame = 2 * PLtextInfo->frameWidth() + frameHints->contentsMargins().top() +
                    frameHints->contentsMargins().bottom();
  const int least = int(m_hintsDesignMinimum * Tavro::Style::uiScale());
  // For a tallest tip of 120.3 and a frame of 8 the need is 121 + 8 + 1 = 130 pixels; if the
  // scaled design minimum is 150, then 150 wins.
  frameHints->setMinimumHeight(std::max(least, int(std::ceil(tallest)) + frame + 1));
}

void PluginUI::SetButtonModePalette(QToolButton* button) {
  if (!button) return;
  // The fallbacks come from the style, not from the button: its own palette
  // still holds the colour of the mode it was last.
  const QPalette standard = button->style()->standardPalette();
  // The style's extended colour is used where it has one; the second argument is the fallback.
  const QColor active =
      Tavro::Style::extendedColor(Tavro::Style::ProductModeActiveColor, standard.color(QPalette::ButtonText));
  const QColor selected =
      Tavro::Style::extendedColor(Tavro::Style::ProductModeSelectedColor, standard.color(QPalette::Highlight));
  // The buttons show a state as much as they offer a choice: neither another
  // window taking the focus nor the window's controls greyed while a box
  // asks (the close question) or a transfer runs hides the current mode.
  QPalette p = button->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    p.setColor(group, QPalette::ButtonText, button->isChecked() ? selected : active);
  button->setPalette(p);
}

// Puts every text of the window into the current language. An empty code changes nothing.
void PluginUI::setLang(const QString& code) {
  qWarning("PUI.sl+\n");
  if (code.isEmpty()) return;
  // Runs first because it sets the designer's texts again; the title, tool tips and button texts
  // below must come after it or they could be overwritten.
  retranslateUi(this);
  updateTitle();
  m_actions->setInterfaceLanguage(code);
  m_actions->retranslate();
  btnLoadPresets->setToolTip(QCoreApplication::translate("PluginUIClass", "Import presets"));
  btnLoadPresets->setStatusTip(QCoreApplication::translate("PluginUIClass", "BTN_LOAD_PRESET_HINT"));
  btnSavePresets->setToolTip(QCoreApplication::translate("PluginUIClass", "Export presets"));
  btnSavePresets->setStatusTip(QCoreApplication::translate("PluginUIClass", "BTN_SAVE_PRESET_HINT"));
  const struct {
    QToolButton* button;
    int id;
  } commands[] = {{btnFileLoad, 1}, {btnFileSave, 2}, {btnPrint, 3}, {btnHelp, 4},  {btnInfo, 5},  {btnOK, 6},
                  {btnOption, 7},   {btnRun, 8},      {btnUndo, 10}, {btnRedo, 11}, {btnLink, 12}, {btnBatch, 13}};
  for (const auto& c : commands) Tavro::GUI::setStandardButtonText(c.button, c.id);
  // A change of language puts the start text back in place of the hint on show, which would still
  // be in the old language.
  const QString start = hintsText(QCoreApplication::translate("PluginUI", "startTEXT"));
  PLtextInfo->setHtml(start);
  PLtextInfo_2->setHtml(start);
  boxNavigator->setText(QCoreApplication::translate("Tavro::DataView::Navigator", "Navigator"));
  boxNavigator->setStatusTip(QCoreApplication::translate("Tavro::DataView::Navigator", "NAVIGATOR_HINT"));
  btnAdvanced->setText(QCoreApplication::translate("PluginUIClass", "Parameters"));
  btnAdvanced->setStatusTip(QCoreApplication::translate("PluginUIClass", "Parameters_HINT"));
  m_hotKeys.retranslate();
  if (m_progressBar) m_progressBar->retranslateUi();
  // Tips differ in length between languages, so the height is measured again after all of them
  // have been replaced.
  fitHintsHeight();
  qWarning("PUI.sl-\n");
}

// ---- Events -----------------------------------------------------------------

bool PluginUI::event(QEvent* e) {
  switch (e->type()) {
  // The style scales the window's minimum as it polishes it, and scales
  // the whole tree after telling it of the change.
  case QEvent::Polish:
  case QEvent::StyleChange:
  // The zero timer moves the fit behind the style's own scaling; done at once, its minimum would
  // be overwritten.
  case QEvent::ScreenChangeInternal: QTimer::singleShot(0, this, [this] { fitToScreen(); }); break;
  // The window manager's frame is known once it has placed the window.
  case QEvent::Move:
  case QEvent::Resize:
    // Refits only when the frame differs from the one last used. fitToScreen stores the new frame
    // in m_frameSeen, so the resize it may cause does not start an endless round.
    if (isVisible() && frameGeometry().size() - geometry().size() != m_frameSeen)
      QTimer::singleShot(0, this, [this] { fitToScreen(); });
    break;
  default: break;
  }
  if (e->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
    // An empty tip, as sent when the mouse leaves a widget, is passed over, so the last hint stays
    // readable. The event counts as handled either way and does not reach the base window.
    if (!tip.isEmpty()) {
      const QString text = hintsText(tip);
      PLtextInfo->setHtml(text);
      PLtextInfo_2->setHtml(text);
    }
    return true;
  }
  return TavroMainWindow::event(e);
}

bool PluginUI::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    // The button is recognised by the data of its first action: 18 fits the image to the view, 19
    // shows it at scale one. Returning true swallows the double click; other events go on to the
    // base class.
    if (auto* button = qobject_cast<QToolButton*>(watched); button && !button->actions().isEmpty()) {
      const QVariant data = button->actions().first()->data();
      if (data == 18) {
        // Queued, so the zoom changes after the handling of this mouse event has ended.
        later(&PluginUI::zoomFitToView);
        return true;
      }
      if (data == 19) {
        later(&PluginUI::zoomScaleToOne);
        return true;
      }
    }
  }
  return TavroMainWindow::eventFilter(watched, e);
}

void PluginUI::showEvent(QShowEvent* e) {
  TavroMainWindow::showEvent(e);
  // A window gets a show event each time it is shown again, but the steps below restore stored
  // state and must not undo what the user has changed since.
  if (m_firstShowDone) return;
  m_firstShowDone = true;
  qWarning("PU.sE.!initScale\n");
  // Delayed until the first layout has given the text edit a real width, on which the line breaks
  // and so the height depend.
  QTimer::singleShot(0, this, [this] { fitHintsHeight(); });
  later(&PluginUI::initSplitPanel);
  boxNavigator->doExpand(setting(QStringLiteral("boxNavgExpanded"), true).toBool(), false);
}

// Left empty so that a context menu request ends here and the base window's handler is not called.
void PluginUI::contextMenuEvent(QContextMenuEvent*) {}

// ---- Commands ---------------------------------------------------------------

void PluginUI::doUndo() {
  historyCommand(1);
}

void PluginUI::doRedo() {
  historyCommand(2);
}

// Every command goes through the queue, even when the filter is idle, so a new one cannot overtake
// those still waiting.
void PluginUI::historyCommand(int bits) {
  m_pendingHistory.append(bits);
  runPendingHistory();
}

// Called for a new command and again by the timer. One step may set the filter working, so
// busyness is tested before each command: of two kept undos, the second may have to wait for the
// first.
void PluginUI::runPendingHistory() {
  while (!m_pendingHistory.isEmpty()) {
    // A command never waits in a loop of its own: while the filter works it
    // is kept, the window shows it is busy, and it runs once the filter is
    // idle, in the order given.
    if (hasDocument() && filterBusy()) {
      if (!m_historyWait) {
        m_historyWait = new QTimer(this);
        connect(m_historyWait, &QTimer::timeout, this, &PluginUI::runPendingHistory);
      }
      // The active timer also marks that the busy cursor is pushed. Three clicks during one
      // calculation push it once, matching the single restore at the end.
      if (!m_historyWait->isActive()) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_historyWait->start(int(kFilterWaitMs));
      }
      return;
    }
    // Taken off the list before it runs, so if the call leads back into this method the same step
    // is not done twice.
    const int bits = m_pendingHistory.takeFirst();
    frameUndoRedo->setEnabled(false);
    m_brisel->setParamValue(kParamUndoRedo, bits);
    frameUndoRedo->setEnabled(true);
  }
  if (m_historyWait && m_historyWait->isActive()) {
    m_historyWait->stop();
    QApplication::restoreOverrideCursor();
  }
}

void PluginUI::checkUndoRedo() {
  // State 3 enables both buttons, 1 just undo, 2 just redo and 0 neither. The null test covers the
  // destructor, which clears m_brisel.
  const int state = m_brisel ? m_brisel->paramValue(kParamUndoRedo).toInt() : 0;
  btnUndo->setEnabled(state & 1);
  btnRedo->setEnabled(state & 2);
}

void PluginUI::runFilter() {
  qWarning("PUI.R+\n");
  // The checked action marks a run in progress. OnWorkSpaceBusyChanged unchecks it when the
  // workspace is neither locked nor working.
  m_actions->runAction()->setCheckable(true);
  m_actions->runAction()->setChecked(true);
  qWarning("PUI.R.12\n");
  bool ok = false;
  m_brisel->OnCheckAndCalcResult(&ok);
  // A run that was not accepted may bring no change of the busy state, so the mark is removed
  // here.
  if (!ok) m_actions->runAction()->setChecked(false);
}

void PluginUI::zoomIn() {
  if (mainView->HasImage()) Tavro::DataView::ZoomStepAt(mainView, mainView->rect().center(), true, false);
}

void PluginUI::zoomOut() {
  if (mainView->HasImage()) Tavro::DataView::ZoomStepAt(mainView, mainView->rect().center(), false, false);
}

void PluginUI::zoomFitToView() {
  // Fitting is for images larger than the view; a smaller one is reset to its own scale and not
  // blown up.
  if (mainView->HasImage() && mainView->ImageExceedsViewport())
    mainView->Fit2Viewport(false);
  else
    mainView->Reset();
  mainView->EmitDefferedUpdate(false);
}

// Fits the image again after the view changes size, but only if it was fitted before. It computes
// the zoom that fitting gave at the old size and compares it with the current one, so a zoom the
// user chose is left alone.
void PluginUI::followViewSize(int width, int height) {
  const int oldWidth = m_viewWidth, oldHeight = m_viewHeight;
  m_viewWidth = width;
  m_viewHeight = height;
  // On the first call the old size is not yet positive, so the new size is just recorded.
  if (!mainView->HasImage() || oldWidth <= 0 || oldHeight <= 0 || (oldWidth == width && oldHeight == height)) return;
  // The zoom that fitting gave at the old size, as zoomFitToView fits.
  const Tavro::DataView::ISize image = mainView->BaseImageSize();
  if (image.width <= 0 || image.height <= 0) return;
  const double f = mainView->PixelRatio();
  const bool exceeded = image.width > Tavro::GPU::DeviceFloor(oldWidth, f) ||
                        image.height > Tavro::GPU::DeviceFloor(oldHeight, f);
  // For a 2000x1000 image in an old view of 1000x800, the smaller ratio min(0.5, 0.8) = 0.5 goes
  // into settleScale. An image that did not exceed the view stood at 1 / f, for example 0.5 at a
  // pixel ratio of 2.
  const double fit = exceeded
                         ? Tavro::Zoom::settleScale(
                               std::min(double(oldWidth) / image.width, double(oldHeight) / image.height), f, false)
                         : 1.0 / f;
  if (std::abs(mainView->ImageZoom() - fit) > 1e-6) return;
  later(&PluginUI::zoomFitToView);
}

void PluginUI::zoomScaleToOne() {
  mainView->Reset();
  mainView->EmitDefferedUpdate(false);
}

// With InitZoom on, the image opens at scale one; off or missing, it is fitted to the view.
void PluginUI::zoomInit() {
  if (setting(QStringLiteral("InitZoom"), false).toBool()) {
    zoomScaleToOne();
    return;
  }
  zoomFitToView();
}

void PluginUI::initSplitPanel() {
  if (m_splitPanel) m_splitPanel->LoadSettings();
}

// Runs the step from the event loop, after the current handler has returned. Qt drops the call if
// the window is destroyed first.
void PluginUI::later(void (PluginUI::*step)()) {
  QMetaObject::invokeMethod(this, step, Qt::QueuedConnection);
}
void PluginUI::OnDoWarningShow(int) {}

void PluginUI::OnStopActionTriggered(bool) {
  auto* bar = qobject_cast<Tavro::Document::EvalProgressBar*>(mainView->ProgressWidget());
  if (!bar) return;
  // The bar's mode decides the meaning: kCancel sends Canceled, which setUpView connects to
  // stopCancel, and kStop sends Commited. Without such a bar in the view nothing happens.
  if (bar->Mode() == Tavro::Document::EvalProgressBar::kCancel) emit bar->Canceled();
  if (bar->Mode() == Tavro::Document::EvalProgressBar::kStop) emit bar->Commited();
}

void PluginUI::my_btnGallery_clicked() {
  setMode(ModePresets);
}
void PluginUI::my_btnExpress_clicked() {
  setMode(ModeExpress);
}
void PluginUI::my_btnAdvanced_clicked() {
  setMode(ModeAdvanced);
}

void PluginUI::OnDoCloseView() {
  setMode(m_cameFromExpress ? ModeExpress : ModeAdvanced);
}

void PluginUI::OnDoRunFilter() {
  // Queued, so the gallery's signal has been dealt with before the calculation starts.
  later(&PluginUI::runFilter);
}

void PluginUI::OnDoExpandView(bool expand) {
  // Only the gallery page may take the view's room: a view switch the
  // gallery makes while the settings panel shows must not hide the image.
  if (expand && m_mode == ModePresets) {
    if (m_toolPalette) m_toolPalette->hide();
    frameLeft->hide();
    frameRight->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The view had no room while it was hidden: fit the image once it is back.
    if (!m_firstShowDone || !hasDocument()) m_zoomPending = true;
    return;
  }
  // An expansion asked for outside the gallery mode ends here without effect; the lines below are
  // for giving the room back.
  if (expand) return;
  frameRight->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  if (m_toolPalette) m_toolPalette->show();
  frameLeft->show();
  // The first zoom was put off while the view was hidden. It is queued, so the layout can give the
  // view its size before the fit is computed.
  if (m_zoomPending) {
    m_zoomPending = false;
    later(&PluginUI::zoomInit);
  }
}

void PluginUI::OnWorkSpaceBusyChanged() {
  const uint32_t state = m_workSpace->BusyState();
  const bool locked = (state & kBusyLocked) != 0;
  // The signal also comes for other bits, so the controls are switched only when the locked bit
  // really changes.
  if (locked != m_lastLocked) {
    m_lastLocked = locked;
    setControlsEnabled(!locked, true, false);
  }
  // Ends the run mark set by runFilter. With just the working bit set the controls stay usable but
  // the run button stays checked; when both bits are clear it is released and the window comes
  // forward.
  if (!(state & (kBusyLocked | kBusyWorking)) && m_actions->runAction()->isChecked()) {
    m_actions->runAction()->setChecked(false);
    activateWindow();
  }
}

void PluginUI::setControlsEnabled(bool enable, bool parts, bool cursor) {
  if (cursor) {
    if (enable)
      unsetCursor();
    else
      setCursor(Qt::WaitCursor);
  }
  // Without parts the whole window is switched, image view included. With parts only the top bar,
  // the settings and the gallery are, so the image can still be viewed.
  if (!parts) {
    setEnabled(enable);
    return;
  }
  for (QWidget* w :
       {static_cast<QWidget*>(serviceTopPanel), static_cast<QWidget*>(frameParams), static_cast<QWidget*>(pageGallery)})
    w->setEnabled(enable);
  if (!enable) {
    mainView->setCursor(Qt::ArrowCursor);
    mainNavigator->setCursor(Qt::ArrowCursor);
    // The tool is taken from the view and kept only when the cursor is switched too; a plain lock
    // leaves it in place.
    if (cursor) {
      m_keptTool = mainView->Tool();
      mainView->SetTool(nullptr);
    }
    return;
  }
  mainView->unsetCursor();
  mainNavigator->unsetCursor();
  if (cursor && m_keptTool) mainView->SetTool(m_keptTool);
  m_keptTool = nullptr;
}

void PluginUI::initSetFilter() {
  // Makes repeated calls harmless: once the workspace holds this filter, its panel is already in
  // place.
  if (m_workSpace->Filter().get() == m_brisel) return;
  QWidget* panel = m_brisel->MakePropertyUI();
  if (panel) {
    // A different panel in the first place is hidden and taken out of the layout, but not deleted,
    // before the filter's own panel goes in there.
    if (QLayoutItem* old = verticalLayout_8->itemAt(0); old && old->widget() && old->widget() != panel) {
      old->widget()->hide();
      verticalLayout_8->removeWidget(old->widget());
    }
    verticalLayout_8->insertWidget(0, panel);
    Tavro::GUI::wheelScrollsPanel(scrollArea);
  }
  // An empty reason means the filter can be used on this document. Otherwise the filter is still
  // set, but its panel is greyed.
  const QString reason = m_brisel->NotApplicableReason(m_workSpace.get());
  m_workSpace->SetFilter(m_filter);
  if (panel) panel->setEnabled(reason.isEmpty());
}

// Two states count as busy: the work thread is running, or a transaction is open, as during a
// stroke whose button is still held. Either one holds back undo and redo.
bool PluginUI::filterBusy() const {
  return m_brisel && (m_brisel->IsWorking() || m_brisel->m_inTransaction.load());
}

bool PluginUI::resultReady() const {
  return hasDocument() && m_brisel && m_brisel->paramValue(kParamResultReady).toBool();
}

// True when a result is ready and not stale. resultReady() has already tested document and filter,
// so the second read needs no check.
bool PluginUI::changesPending() const {
  return resultReady() && !m_brisel->paramValue(kParamResultStale).toBool();
}

// Blocks until the filter is idle and answers whether it is. A negative deadline sets no time
// limit, though a stroke left open still ends the wait. The caller must handle false, as the
// filter may then still be busy.
bool PluginUI::waitFilterIdle(bool, int deadlineMs) {
  if (!hasDocument() || !filterBusy()) return true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QElapsedTimer waited, openStroke;
  waited.start();
  while (filterBusy()) {
    if (deadlineMs >= 0 && waited.elapsed() > deadlineMs) break;
    if (m_brisel->IsWorking()) {
      // Work starts the grace period afresh, so only an unbroken idle stretch with an open
      // transaction counts. In steps of 50 ms the wait gives up soon after 400 ms of that.
      openStroke.invalidate();
    } else if (!openStroke.isValid()) {
      openStroke.start();
    } else if (openStroke.elapsed() > kOpenStrokeGraceMs) {
      break;
    }
    QThread::msleep(kFilterWaitMs);
    // Queued signals from the work thread must be delivered or the busy state might not end. User
    // input stays in the queue, so no click can start a command inside this loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  QApplication::restoreOverrideCursor();
  // Asked again after the loop, because a break on the deadline or on an open stroke says nothing
  // about the state at this moment.
  const bool idle = !filterBusy();
  if (!idle) qWarning("waitFilterIdle(): the filter is still busy; not waiting longer");
  return idle;
}
