#pragma once
// The product window's form: its actions and widget tree with the object
// names the window, its style and its tests look for. The window builds it
// with setupUi and fills in ranges, icons and connections itself.

class QAction;
class QFrame;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class QTextEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Tavro::XmlTools {
class PresetsViewUI;
}

namespace Tavro::DataView {
class ImageWindow;
class Navigator;
}  // namespace Tavro::DataView
namespace Tavro::GUI {
class RollupBar;
class RollupBox;
}  // namespace Tavro::GUI

namespace Ui {

class PluginUIClass {
public:
  QAction* actionLoad;
  QAction* actionSave;
  QAction* actionQuit;
  QWidget* centralWidget_plugin;
  QVBoxLayout* verticalLayout_3;
  Tavro::GUI::RollupBar* topRollup;
  QFrame* serviceTopPanel;
  QHBoxLayout* hboxLayout;
  QWidget* click_me_off;
  QToolButton* btnLink;
  QFrame* fileButtonsFrame;
  QToolButton* btnFileLoad;
  QToolButton* btnFileSave;
  QToolButton* btnPrint;
  QToolButton* btnBatch;
  QToolButton* btnLoadPresets;
  QToolButton* btnSavePresets;
  QFrame* frameUndoRedo;
  QToolButton* btnUndo;
  QToolButton* btnRedo;
  QToolButton* btnTopbarMaxi;
  QWidget* spacerWidget;
  QToolButton* btnTopbarMini;
  QFrame* frame;
  QHBoxLayout* rightButtonsLayout;
  QToolButton* btnExpress;
  QToolButton* btnAdvanced;
  QToolButton* btnGallery;
  QToolButton* btnRun;
  QToolButton* btnOK;
  QToolButton* btnInfo;
  QToolButton* btnHelp;
  QToolButton* btnOption;
  QFrame* topLine;
  QHBoxLayout* horizontalLayout_1;
  QWidget* frameLeft;
  QHBoxLayout* horizontalLayout_3;
  QVBoxLayout* verticalLayout_2;
  Tavro::DataView::ImageWindow* mainView;
  QFrame* frameHints_2;
  QFrame* line_4;
  QTextEdit* PLtextInfo_2;
  QFrame* lineMiddle;
  QStackedWidget* frameRight;
  QWidget* pageBasePanel;
  Tavro::GUI::RollupBox* boxNavigator;
  Tavro::DataView::Navigator* mainNavigator;
  QFrame* line_under_nav;
  QScrollArea* scrollArea;
  QWidget* scrollAreaWidgetContents;
  QVBoxLayout* verticalLayout_6;
  QFrame* frameParams;
  QVBoxLayout* verticalLayout_8;
  QFrame* line_3;
  QFrame* frameHints;
  QTextEdit* PLtextInfo;
  Tavro::XmlTools::PresetsViewUI* pageGallery;

  void setupUi(QWidget* window);
  void retranslateUi(QWidget* window);

private:
  // The window's regions in the order setupUi makes them, which is the
  // order of the widgets among their siblings and of the focus chain.
  void buildActions(QWidget* window);
  void buildTopBar();
  void buildModeAndCommandButtons();
  void buildViewSide();
  void buildPanelSide();
};

}  // namespace Ui
