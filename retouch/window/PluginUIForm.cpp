/*
 * Builds the widget tree of the product window: a top bar over a sunken line, and below it the
 * image view beside a stack that shows either the settings panel or the presets gallery. setupUi
 * runs the build steps in a fixed order, because they hand each other layouts through the class's
 * pointer members: the command buttons join the row the top bar step made, and both lower regions
 * go into horizontalLayout_1. Those pointers hold nothing usable before setupUi has run. Texts
 * come last, from retranslateUi. Widgets, layouts and actions end up owned through Qt's
 * parent-child tree, so nothing is deleted by hand.
 */
#include "retouch/window/PluginUIForm.h"

#include "gui/RollupBar.h"
#include "gui/RollupBox.h"
#include "presets/PresetsViewUI.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

namespace {

// The same pair serves as the opening size and as the minimum size in setupUi, so the window opens
// as small as the form lets it get.
constexpr int kWindowWidth = 740;
constexpr int kWindowHeight = 600;
constexpr int kTopPanelHeight = 50;
constexpr int kRollupMinHeight = 16;
constexpr int kLinkButton = 40;
constexpr int kLinkIcon = 44;
constexpr int kFrameMaxWidth = 525;
constexpr int kHintsHeight = 76;
constexpr int kNavigatorMin = 200;
constexpr int kNavigatorBoxMinHeight = 18;
// The scroll area is 20 pixels wider than the least width of the settings panel (290 - 270), which
// leaves room for a vertical scroll bar. A wider minimum would push the panel's right edge under
// the bar, and with the horizontal bar switched off it could not be scrolled into view.
constexpr int kScrollWidth = 290;
constexpr int kParamsMinWidth = 270;
constexpr int kHintsMinHeight = 40;
constexpr int kModeFontPt = 11;

// Removes the spacing and margins a layout would otherwise take from the current style. It returns
// the concrete layout type, so a layout can be made, tightened and stored in one expression. A
// caller that wants a margin or spacing of its own must set it after this call, or it is zeroed
// again.
template <class Layout>
Layout* tight(Layout* layout) {
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

QToolButton* toolButton(QWidget* parent, const char* name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoRaise(true);
  // Without a focus policy neither a click nor Tab moves the keyboard focus to the button, so it
  // stays with the widget the user was working in.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QFrame* line(QWidget* parent, const char* name, QFrame::Shape shape, QFrame::Shadow shadow) {
  auto* f = new QFrame(parent);
  f->setObjectName(QLatin1String(name));
  f->setFrameShape(shape);
  f->setFrameShadow(shadow);
  return f;
}

QTextEdit* hints(QWidget* parent, const char* name) {
  auto* t = new QTextEdit(parent);
  t->setObjectName(QLatin1String(name));
  t->setFrameShape(QFrame::NoFrame);
  t->setReadOnly(true);
  return t;
}

}  // namespace

// Must run before any member is used. The top bar step comes first because it creates
// serviceTopPanel and hboxLayout, which the mode and command buttons are put into.
void PluginUIClass::setupUi(QWidget* window) {
  window->setObjectName(QStringLiteral("PluginUIClass"));
  window->resize(kWindowWidth, kWindowHeight);
  window->setMinimumSize(kWindowWidth, kWindowHeight);
  buildActions(window);

  // Here it only becomes a child of the window; making it the central widget of a main window is
  // left to the caller.
  centralWidget_plugin = new QWidget(window);
  centralWidget_plugin->setObjectName(QStringLiteral("centralWidget_plugin"));
  verticalLayout_3 = tight(new QVBoxLayout(centralWidget_plugin));
  verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
  buildTopBar();
  buildModeAndCommandButtons();
  topLine = line(centralWidget_plugin, "topLine", QFrame::HLine, QFrame::Sunken);
  topLine->setFixedHeight(2);
  verticalLayout_3->addWidget(topLine);

  // The row has to exist before the next two steps, which append to it: view first, panel second,
  // so the view is on the left in a left-to-right layout. It has no parent until addLayout puts it
  // into the column.
  horizontalLayout_1 = tight(new QHBoxLayout);
  horizontalLayout_1->setObjectName(QStringLiteral("horizontalLayout_1"));
  buildViewSide();
  buildPanelSide();
  verticalLayout_3->addLayout(horizontalLayout_1);

  // Needs all the widgets it writes to, so it can only follow the build steps.
  retranslateUi(window);
}

// The actions are owned by the window but added to no widget or menu here, so making them alone
// gives the user no way to trigger them.
void PluginUIClass::buildActions(QWidget* window) {
  actionLoad = new QAction(window);
  actionLoad->setObjectName(QStringLiteral("actionLoad"));
  actionSave = new QAction(window);
  actionSave->setObjectName(QStringLiteral("actionSave"));
  actionQuit = new QAction(window);
  actionQuit->setObjectName(QStringLiteral("actionQuit"));
}

// The top bar's left part: the link, the file, preset and history buttons
// and the roll-up's own buttons.
void PluginUIClass::buildTopBar() {
  serviceTopPanel = new QFrame(centralWidget_plugin);
  serviceTopPanel->setObjectName(QStringLiteral("serviceTopPanel"));
  // Fixed holds the height at the size hint, and the minimum lifts it to 50 pixels when the
  // buttons ask for less.
  serviceTopPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  serviceTopPanel->setMinimumHeight(kTopPanelHeight);
  topRollup = new Tavro::GUI::RollupBar(centralWidget_plugin, 4, nullptr);
  topRollup->setObjectName(QStringLiteral("topRollup"));
  topRollup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  topRollup->setMinimumHeight(kRollupMinHeight);
  // Only the roll-up takes a place in the window's column. serviceTopPanel is its sibling under
  // the central widget and is not added to a layout in this step.
  verticalLayout_3->addWidget(topRollup);

  hboxLayout = tight(new QHBoxLayout(serviceTopPanel));
  hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
  // Replaces the zero margins tight has just set, keeping 6 pixels free at the right end.
  hboxLayout->setContentsMargins(0, 0, 6, 0);
  click_me_off = new QWidget(serviceTopPanel);
  click_me_off->setObjectName(QStringLiteral("click_me_off"));
  click_me_off->setFixedWidth(4);
  hboxLayout->addWidget(click_me_off);
  btnLink = toolButton(serviceTopPanel, "btnLink");
  btnLink->setFixedSize(kLinkButton, kLinkButton);
  btnLink->setIconSize(QSize(kLinkIcon, kLinkIcon));
  hboxLayout->addWidget(btnLink);

  fileButtonsFrame = new QFrame(serviceTopPanel);
  fileButtonsFrame->setObjectName(QStringLiteral("fileButtonsFrame"));
  auto* hboxLayout1 = new QHBoxLayout(fileButtonsFrame);
  hboxLayout1->setSpacing(6);
  hboxLayout1->setContentsMargins(6, 0, 6, 0);
  btnFileLoad = toolButton(fileButtonsFrame, "btnFileLoad");
  btnFileSave = toolButton(fileButtonsFrame, "btnFileSave");
  btnPrint = toolButton(fileButtonsFrame, "btnPrint");
  btnBatch = toolButton(fileButtonsFrame, "btnBatch");
  for (QToolButton* b : {btnFileLoad, btnFileSave, btnPrint, btnBatch}) hboxLayout1->addWidget(b);
  hboxLayout->addWidget(fileButtonsFrame);

  auto* horizontalLayout = tight(new QHBoxLayout);
  horizontalLayout->setSpacing(2);
  btnLoadPresets = toolButton(serviceTopPanel, "btnLoadPresets");
  btnSavePresets = toolButton(serviceTopPanel, "btnSavePresets");
  horizontalLayout->addWidget(btnLoadPresets);
  horizontalLayout->addWidget(btnSavePresets);
  hboxLayout->addLayout(horizontalLayout);

  frameUndoRedo = new QFrame(serviceTopPanel);
  frameUndoRedo->setObjectName(QStringLiteral("frameUndoRedo"));
  auto* horizontalLayout_2 = tight(new QHBoxLayout(frameUndoRedo));
  horizontalLayout_2->setContentsMargins(4, 0, 0, 0);
  btnUndo = toolButton(frameUndoRedo, "btnUndo");
  btnRedo = toolButton(frameUndoRedo, "btnRedo");
  horizontalLayout_2->addWidget(btnUndo);
  horizontalLayout_2->addWidget(btnRedo);
  hboxLayout->addWidget(frameUndoRedo);

  // Two buttons with a stretching spacer between them, which pins one to the top and the other to
  // the bottom. The column also expands sideways, so it takes up the width the button frame to its
  // right can't use.
  auto* verticalLayout_4 = tight(new QVBoxLayout);
  btnTopbarMaxi = toolButton(serviceTopPanel, "btnTopbarMaxi");
  btnTopbarMaxi->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  spacerWidget = new QWidget(serviceTopPanel);
  spacerWidget->setObjectName(QStringLiteral("spacerWidget"));
  spacerWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  btnTopbarMini = toolButton(serviceTopPanel, "btnTopbarMini");
  btnTopbarMini->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  verticalLayout_4->addWidget(btnTopbarMaxi);
  verticalLayout_4->addWidget(spacerWidget);
  verticalLayout_4->addWidget(btnTopbarMini);
  hboxLayout->addLayout(verticalLayout_4);
}

// The top bar's right part: the mode buttons, Run and OK, information,
// help and options.
void PluginUIClass::buildModeAndCommandButtons() {
  frame = new QFrame(serviceTopPanel);
  frame->setObjectName(QStringLiteral("frame"));
  frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The frame expands with the window only up to 525 pixels; past that the extra width goes to the
  // expanding column on its left.
  frame->setMaximumWidth(kFrameMaxWidth);
  frame->setFrameShape(QFrame::NoFrame);
  auto* verticalLayout_7 = tight(new QVBoxLayout(frame));
  rightButtonsLayout = tight(new QHBoxLayout);
  rightButtonsLayout->setObjectName(QStringLiteral("rightButtonsLayout"));
  QFont modeFont(QStringLiteral("Verdana"), kModeFontPt);
  modeFont.setStyleStrategy(QFont::PreferAntialias);
  btnExpress = toolButton(frame, "btnExpress");
  btnAdvanced = toolButton(frame, "btnAdvanced");
  btnGallery = toolButton(frame, "btnGallery");
  // The buttons are checkable but share no exclusive group, so checking one does not release the
  // others; whoever changes the mode has to set all three. Their order on screen also differs from
  // the Mode enum, where presets come first, so a position here is no mode value.
  for (QToolButton* b : {btnExpress, btnAdvanced, btnGallery}) {
    b->setFont(modeFont);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    rightButtonsLayout->addWidget(b);
  }
  // Agrees with PluginUI's m_mode, which starts as ModeAdvanced; the two defaults belong together.
  btnAdvanced->setChecked(true);
  btnRun = toolButton(frame, "btnRun");
  btnOK = toolButton(frame, "btnOK");
  rightButtonsLayout->addWidget(btnRun);
  rightButtonsLayout->addWidget(btnOK);
  // Takes the free width inside the frame, so the mode, Run and OK buttons stay left while
  // information, help and options stay right.
  rightButtonsLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  btnInfo = toolButton(frame, "btnInfo");
  btnHelp = toolButton(frame, "btnHelp");
  btnOption = toolButton(frame, "btnOption");
  rightButtonsLayout->addWidget(btnInfo);
  rightButtonsLayout->addWidget(btnHelp);
  rightButtonsLayout->addWidget(btnOption);
  verticalLayout_7->addLayout(rightButtonsLayout);
  hboxLayout->addWidget(frame);
}

// The left of the window: the image view with the hints under it.
void PluginUIClass::buildViewSide() {
  frameLeft = new QWidget(centralWidget_plugin);
  frameLeft->setObjectName(QStringLiteral("frameLeft"));
  frameLeft->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  horizontalLayout_3 = tight(new QHBoxLayout(frameLeft));
  verticalLayout_2 = tight(new QVBoxLayout);
  mainView = new Tavro::DataView::ImageWindow(frameLeft);
  mainView->setObjectName(QStringLiteral("mainView"));
  mainView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  verticalLayout_2->addWidget(mainView);
  frameHints_2 = new QFrame(frameLeft);
  frameHints_2->setObjectName(QStringLiteral("frameHints_2"));
  // With the hints fixed at 76 pixels, extra height in this column goes to the expanding image
  // view.
  frameHints_2->setFixedHeight(kHintsHeight);
  auto* hints2Layout = tight(new QVBoxLayout(frameHints_2));
  line_4 = line(frameHints_2, "line_4", QFrame::HLine, QFrame::Sunken);
  PLtextInfo_2 = hints(frameHints_2, "PLtextInfo_2");
  hints2Layout->addWidget(line_4);
  hints2Layout->addWidget(PLtextInfo_2);
  verticalLayout_2->addWidget(frameHints_2);
  horizontalLayout_3->addLayout(verticalLayout_2);
  lineMiddle = line(frameLeft, "lineMiddle", QFrame::VLine, QFrame::Sunken);
  horizontalLayout_3->addWidget(lineMiddle);
  horizontalLayout_1->addWidget(frameLeft);
}

// The right of the window: the navigator over the settings panel with its
// hints, and the presets gallery in its place.
void PluginUIClass::buildPanelSide() {
  // The page added first, the settings panel, has index 0 and is the one shown at the start; the
  // gallery has index 1. A stacked widget's size hint covers the largest of its pages, and with
  // the Fixed policy the column keeps that width whichever page is showing.
  frameRight = new QStackedWidget(centralWidget_plugin);
  frameRight->setObjectName(QStringLiteral("frameRight"));
  frameRight->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  pageBasePanel = new QWidget;
  pageBasePanel->setObjectName(QStringLiteral("pageBasePanel"));
  auto* baseLayout = tight(new QVBoxLayout(pageBasePanel));
  boxNavigator = new Tavro::GUI::RollupBox(pageBasePanel);
  boxNavigator->setObjectName(QStringLiteral("boxNavigator"));
  // In a Qt layout an explicit minimum takes precedence over the widget's own minimum hint, so the
  // 200 pixels the navigator asks for do not by themselves hold the box open.
  boxNavigator->setMinimumHeight(kNavigatorBoxMinHeight);
  mainNavigator = new Tavro::DataView::Navigator;
  mainNavigator->setObjectName(QStringLiteral("mainNavigator"));
  mainNavigator->setMinimumSize(kNavigatorMin, kNavigatorMin);
  boxNavigator->setContent(mainNavigator, false);
  baseLayout->addWidget(boxNavigator);
  line_under_nav = line(pageBasePanel, "line_under_nav", QFrame::HLine, QFrame::Plain);
  line_under_nav->setFixedHeight(2);
  baseLayout->addWidget(line_under_nav);
  scrollArea = new QScrollArea(pageBasePanel);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setFixedWidth(kScrollWidth);
  scrollArea->setFrameShape(QFrame::NoFrame);
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets the contents widen and grow with the viewport, while the layout constraint set below
  // keeps them from being squeezed under their minimum. When the panel needs more height than
  // there is, the area scrolls instead.
  scrollArea->setWidgetResizable(true);
  scrollAreaWidgetContents = new QWidget;
  scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
  verticalLayout_6 = tight(new QVBoxLayout(scrollAreaWidgetContents));
  verticalLayout_6->setSizeConstraint(QLayout::SetMinAndMaxSize);
  frameParams = new QFrame(scrollAreaWidgetContents);
  frameParams->setObjectName(QStringLiteral("frameParams"));
  frameParams->setMinimumWidth(kParamsMinWidth);
  frameParams->setMaximumWidth(kScrollWidth);
  verticalLayout_8 = tight(new QVBoxLayout(frameParams));
  verticalLayout_8->setObjectName(QStringLiteral("verticalLayout_8"));
  verticalLayout_6->addWidget(frameParams);
  line_3 = line(scrollAreaWidgetContents, "line_3", QFrame::HLine, QFrame::Plain);
  verticalLayout_6->addWidget(line_3);
  frameHints = new QFrame(scrollAreaWidgetContents);
  frameHints->setObjectName(QStringLiteral("frameHints"));
  frameHints->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  frameHints->setMinimumHeight(kHintsMinHeight);
  auto* hintsLayout = tight(new QVBoxLayout(frameHints));
  PLtextInfo = hints(frameHints, "PLtextInfo");
  hintsLayout->addWidget(PLtextInfo);
  verticalLayout_6->addWidget(frameHints);
  scrollArea->setWidget(scrollAreaWidgetContents);
  baseLayout->addWidget(scrollArea);
  // The page was made without a parent; adding it hands ownership to the stack, as it does for the
  // gallery below.
  frameRight->addWidget(pageBasePanel);
  pageGallery = new Tavro::XmlTools::PresetsViewUI;
  pageGallery->setObjectName(QStringLiteral("pageGallery"));
  frameRight->addWidget(pageGallery);
  horizontalLayout_1->addWidget(frameRight);
}

// Sets every text anew from the installed translators, so it can be called again after a language
// change without rebuilding anything.
void PluginUIClass::retranslateUi(QWidget* window) {
  const auto tr = [](const char* text, const char* disambiguation = nullptr) {
    // Returns the source text when no translation is found. For the status tips that text is a
    // key, so a language lacking an entry for "MAINVIEW_HINT" would show that very word as the
    // hint.
    return QCoreApplication::translate("PluginUIClass", text, disambiguation);
  };
  window->setWindowTitle(tr("Brisel"));
  actionLoad->setText(tr("Load"));
  actionSave->setText(tr("Save"));
  actionQuit->setText(tr("Quit"));
  btnExpress->setText(tr("Express"));
  btnExpress->setStatusTip(tr("btnExpress_HINT"));
  btnAdvanced->setText(tr("Advanced"));
  btnAdvanced->setStatusTip(tr("btnAdvanced_HINT"));
  // The second argument is part of the lookup and tells this "Presets" apart from the same word
  // used elsewhere in the context; changing it loses the existing translations.
  btnGallery->setText(tr("Presets", "Top mode button"));
  btnGallery->setStatusTip(tr("Gallery_button_HINT"));
  mainView->setStatusTip(tr("MAINVIEW_HINT"));
}

}  // namespace Ui
