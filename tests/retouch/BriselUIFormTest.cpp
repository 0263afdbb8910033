// The settings panel's form: the object names and classes that the filter,
// the saved tool options and the tool switching rely on, and where the form
// nests them.
#include "PanelTestSupport.h"

#include <QLayout>

namespace {

// Runs setupUi() on a bare widget, without the code that builds the settings panel around it. The
// expected values are therefore the form's own state, and some differ from the built panel: here
// the tab widget has three pages with the third current, and the shift boxes still reach to -2 and
// 2.
TEST(BriselUIClass, ObjectNamesAndClasses) {
  Tavro::Test::EnsureApplication();
  // Owns the widgets that setupUi() creates, as their direct or indirect parent, while ui holds
  // plain pointers to them. Those pointers stay valid until the panel is destroyed at the end of
  // the test.
  QWidget panel;
  Ui::BriselUIClass ui{};
  ui.setupUi(&panel);
  EXPECT_EQ(panel.objectName(), "BriselUIClass");
  EXPECT_EQ(panel.size(), QSize(250, 911));
  EXPECT_EQ(ui.tabWidget->currentIndex(), 2);
  // Each pair is an object name and the exact class name from the widget's meta object. The lookup
  // is by string, so a rename in the form fails here at run time and not in the compiler. A class
  // inside a namespace needs its full name, as in Tavro::GUI::RollupBox.
  const std::pair<const char*, const char*> widgets[] = {
      {"framePresets", "Tavro::XmlTools::PresetsComboUI"},
      {"boxRunOptions", "Tavro::GUI::RollupBox"},
      {"boxToolParams", "Tavro::GUI::RollupBox"},
      {"toolBoxLine", "QFrame"},
      {"grpRunOption", "QFrame"},
      {"grpSmoothing_2", "QGroupBox"},
      {"smoothAmount_2", "TavroParam"},
      {"smoothDetail_2", "TavroParam"},
      {"grpCorrect_2", "QGroupBox"},
      {"correctContrast_2", "TavroParam"},
      {"grpGlow_2", "QGroupBox"},
      {"effGlowOpacity_2", "TavroParam"},
      {"tabWidget", "QTabWidget"},
      {"tabSmooth", "QWidget"},
      {"smoothOpacity", "TavroParam"},
      {"grpTonesMask", "QGroupBox"},
      {"grpMakeMode", "QWidget"},
      {"labelMasking", "QLabel"},
      {"briselLockMode", "QCheckBox"},
      {"briselAuto", "QRadioButton"},
      {"briselManual", "QRadioButton"},
      {"stackedColors", "QStackedWidget"},
      {"pageStackOrig", "QWidget"},
      {"pageStackLock", "QWidget"},
      {"briselPickGrp", "QWidget"},
      {"lockedPickGrp", "QWidget"},
      {"briselColor_3", "colorButton"},
      {"lockedColor_1", "colorButton"},
      {"line_1", "QFrame"},
      {"line_5", "QFrame"},
      {"grpMasking", "QWidget"},
      {"labelShowMask", "QLabel"},
      {"briselShowMask", "QComboBox"},
      {"briselFeathering", "TavroParam"},
      {"tabCorrect", "QWidget"},
      {"correctSaturation", "TavroParam"},
      {"correctReset", "QPushButton"},
      {"tabEffect", "QWidget"},
      {"areaEffects", "QScrollArea"},
      {"scrollAreaEffectsContents", "QWidget"},
      {"grpGlow", "QGroupBox"},
      {"effGlowOpacity", "TavroParam"},
      {"grpVintage", "QGroupBox"},
      {"effVintColor", "colorButton"},
      {"effVintAmount", "TavroParam"},
      {"effVintFeather", "TavroParam"},
      {"frame", "QFrame"},
      {"vintageShiftFrame", "Tavro::GUI::TavroShift"},
      {"frame_2", "QFrame"},
      {"vintageShift_X", "QDoubleSpinBox"},
      {"vintageShift_Y", "QDoubleSpinBox"},
      {"line", "QFrame"},
      {"effectReset", "QPushButton"},
      {"grpToolOption", "QFrame"},
      {"tonePaletteW", "TonePalette"},
      {"toolsFromW", "QFrame"},
      {"toolsFromLabel", "QLabel"},
      {"toolsFromCombo", "QComboBox"},
      {"toolsPenSize", "PowerParam"},
      {"toolsPenHard", "TavroParam"},
      {"toolsPenPress", "TavroParam"},
      {"toolsEdgeSmooth", "TavroParam"},
      {"toolsTolerance", "TavroParam"},
      {"toolsPenOpacity", "TavroParam"},
      {"toolsPatchSize", "TavroParam"},
      {"toolsModeW", "QFrame"},
      {"toolsModeLabel", "QLabel"},
      {"toolsModeCombo", "QComboBox"},
      {"toolsLipGloss", "QCheckBox"},
      {"toolsPupilSize", "TavroParam"},
      {"toolsBlurRadius", "TavroParamDouble"},
      {"toolsUselast", "QCheckBox"},
      {"widgetFlip", "QWidget"},
      {"toolsFlipH", "QCheckBox"},
      {"toolsFlipV", "QCheckBox"},
      {"toolsPenScale", "PowerParam"},
      {"toolsDefaultsFrame", "QFrame"},
      {"toolsDefaults", "QPushButton"},
      {"widgetInnerCtrl", "QWidget"},
      {"previewSize", "TavroParam"},
      {"btnRun", "QToolButton"},
      {"buttonBox", "QDialogButtonBox"},
  };
  // findChild() searches the whole tree under the panel, so this loop passes wherever a widget
  // sits; placement is checked separately below.
  for (auto [name, cls] : widgets) {
    auto* w = panel.findChild<QWidget*>(QString::fromLatin1(name));
    // Ends the test at the first missing name, because w is dereferenced next.
    ASSERT_NE(w, nullptr) << name;
    // className() gives the most derived class that declares Q_OBJECT. Such a subclass in place of
    // a plain QFrame fails here, although it could still be cast to QFrame.
    EXPECT_STREQ(w->metaObject()->className(), cls) << name;
  }
  // Nesting the tool switching and the tab move rely on.
  EXPECT_EQ(ui.toolsFlipH->parentWidget(), ui.widgetFlip);
  EXPECT_EQ(ui.toolsFromCombo->parentWidget(), ui.toolsFromW);
  EXPECT_EQ(ui.toolsDefaults->parentWidget(), ui.toolsDefaultsFrame);
  EXPECT_EQ(ui.tonePaletteW->parentWidget(), ui.grpToolOption);
  // The page order counts, not just the parent: index 2, current after setupUi(), is tabEffect.
  EXPECT_EQ(ui.tabWidget->widget(0), ui.tabSmooth);
  EXPECT_EQ(ui.tabWidget->widget(1), ui.tabCorrect);
  EXPECT_EQ(ui.tabWidget->widget(2), ui.tabEffect);
  EXPECT_EQ(ui.stackedColors->widget(0), ui.pageStackOrig);
  EXPECT_EQ(ui.briselColor_1->parentWidget(), ui.briselPickGrp);
  EXPECT_EQ(ui.tonePaletteW->minimumSize(), QSize(200, 120));
  EXPECT_EQ(ui.briselColor_2->minimumSize(), QSize(34, 20));
  EXPECT_TRUE(ui.briselAuto->isChecked());
  EXPECT_TRUE(ui.grpVintage->isFlat());
  // With this constraint the layout sets its widget's minimum and maximum size from its own
  // content.
  EXPECT_EQ(ui.verticalLayout->sizeConstraint(), QLayout::SetMinAndMaxSize);
  // QMargins takes left, top, right, bottom, so the one gap here is 2 pixels at the top.
  EXPECT_EQ(ui.verticalLayout_9->contentsMargins(), QMargins(0, 2, 0, 0));
  EXPECT_EQ(ui.horizontalLayout_4->contentsMargins(), QMargins(17, 0, 17, 0));
  EXPECT_EQ(ui.gridLayout->horizontalSpacing(), 2);
  EXPECT_EQ(ui.gridLayout->verticalSpacing(), 0);
  // The form's own shift range, which the panel narrows to -1..1.
  EXPECT_DOUBLE_EQ(ui.vintageShift_X->minimum(), -2.0);
  EXPECT_DOUBLE_EQ(ui.vintageShift_Y->maximum(), 2.0);
  // Compares the full set of flags, so an extra button fails as well as a missing one.
  EXPECT_EQ(ui.buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_TRUE(ui.btnRun->autoRaise());
  EXPECT_EQ(ui.toolsUselast->text(), "Aligned");
  EXPECT_EQ(ui.toolsPenScale->text(), "Scaling, %");
}

}  // namespace
