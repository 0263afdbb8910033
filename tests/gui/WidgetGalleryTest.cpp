// The gallery of the widget set: every widget in a few states, drawn by each
// style the registry offers (ModernGray also at scale 1.5), written as
// screenshots/widgets/<Style>.png under the build directory for review.
#include "gui/ColorSliderNew.h"
#include "gui/FileOptionsDialog.h"
#include "gui/FlowLayout.h"
#include "gui/GeneralSlider.h"
#include "gui/Param.h"
#include "gui/PopupDialog.h"
#include "gui/PowerParam.h"
#include "gui/RangeGradientSlider.h"
#include "gui/RollupBar.h"
#include "gui/RollupBox.h"
#include "gui/RoundedShadowdedDialog.h"
#include "gui/SliderAndSpinBox.h"
#include "gui/TabBar.h"
#include "gui/TavroAngle.h"
#include "gui/TavroAngleParam.h"
#include "gui/TavroComboBox.h"
#include "gui/TavroParam.h"
#include "gui/TavroParamDouble.h"
#include "gui/TavroShift.h"
#include "gui/TavroSlider.h"
#include "gui/TavroSpinBox.h"
#include "gui/TavroSpinBoxDbl.h"
#include "gui/TavroStyledPushBTab.h"
#include "style/StyleRegistry.h"
#include "style/StyleScaling.h"
#include "style/TavroStyle.h"
#include "tests/support/GalleryStyles.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include "GalleryGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Tavro::GUI;

// Must run after the style is installed, since the UI scale is read here, once. The grid helper is
// a local object, but the window it hands back outlives it and belongs to the caller.
QWidget* buildGallery() {
  Tavro::Test::GalleryGrid gallery;
  // Scales a design size and cuts off the fraction: at a UI scale of 1.5, 16 becomes 24 and 330
  // becomes 495.
  auto px = [s = Tavro::Style::uiScale()](int n) { return int(n * s); };

  auto* general = new GeneralSlider;
  general->setOrientation(Qt::Horizontal);
  general->setValue(40);
  const QColor ramp[] = {QColor(30, 60, 200), QColor(240, 200, 40), QColor(200, 30, 30)};
  // The count goes along because a pointer carries no length; it has to match the array.
  general->setColors(ramp, 3);
  gallery.add(QStringLiteral("GeneralSlider (ramp)"), general);
  auto* plain = new GeneralSlider;
  plain->setOrientation(Qt::Horizontal);
  plain->setValue(70);
  gallery.add(QStringLiteral("GeneralSlider"), plain);
  auto* colour = new ColorSliderNew;
  colour->setOrientation(Qt::Horizontal);
  colour->setFixedHeight(px(16));
  colour->setValue(30);
  const QColor two[] = {Qt::black, QColor(255, 80, 0)};
  colour->setColors(two, 2);
  gallery.add(QStringLiteral("ColorSliderNew"), colour);
  // One caption takes one widget, so pairs are put in a plain holder whose layout has no margins
  // and adds no border of its own to the picture.
  auto* spins = new QWidget;
  auto* spinRow = new QHBoxLayout(spins);
  spinRow->setContentsMargins(0, 0, 0, 0);
  auto* spin = new TavroSpinBox;
  spin->setRange(0, 255);
  spin->setValue(128);
  auto* spinD = new TavroSpinBoxDbl;
  spinD->setRange(0, 1);
  spinD->setDecimals(2);
  spinD->setValue(0.35);
  spinRow->addWidget(spin);
  spinRow->addWidget(spinD);
  gallery.add(QStringLiteral("TavroSpinBox / Dbl"), spins);

  auto* param = new Param;
  param->setRange(0, 100);
  param->setText(QStringLiteral("Opacity"));
  param->setValue(75);
  gallery.add(QStringLiteral("Param"), param);
  auto* width = new Param;
  width->setRange(1, 1000);
  width->setText(QStringLiteral("Width"));
  width->setValue(12);
  // Same widget as the one above except for its numbers and this call, so the two cells show the
  // enabled and disabled looks side by side.
  width->setEnabled(false);
  gallery.add(QStringLiteral("Param (disabled)"), width);
  auto* blend = new RangeGradientSlider;
  blend->setPaired(true);
  // Four ascending stops, the last two at the same place, so the picture covers both a pair that
  // is apart (0.1 and 0.3) and one that coincides (0.8). The colours below are likewise equal
  // within each pair.
  blend->setPositions({0.1f, 0.3f, 0.8f, 0.8f});
  blend->setStopColors(0, Qt::white, Qt::black);
  blend->setStopColors(1, Qt::white, Qt::black);
  blend->setStopColors(2, Qt::darkGray, Qt::black);
  blend->setStopColors(3, Qt::darkGray, Qt::black);
  blend->setFixedHeight(px(24));
  gallery.add(QStringLiteral("RangeGradientSlider"), blend);
  auto* tabs = new TabBar;
  for (const char* t : {"Layers", "Channels", "History", "Navigator"}) tabs->addTab(QString::fromLatin1(t));
  tabs->setElideMode(Qt::ElideRight);
  gallery.add(QStringLiteral("TabBar"), tabs);

  auto* tavroParam = new TavroParam;
  tavroParam->setText(QStringLiteral("Radius"));
  tavroParam->setUnits(QStringLiteral("px"));
  tavroParam->setRange(0, 30);
  tavroParam->setIntValue(12);
  gallery.add(QStringLiteral("TavroParam"), tavroParam);
  auto* paramD = new TavroParamDouble;
  paramD->setText(QStringLiteral("Strength"));
  paramD->setRange(0, 90);
  // The two ranges fit each other: 0.1 to 1.0 spans 0.9, which over 90 integer steps is 0.01 a
  // step. The value 0.55 then lies 45 steps in, exactly half way.
  paramD->setDoubleRange(2, 0.1, 1.0);
  paramD->setDoubleValue(0.55);
  gallery.add(QStringLiteral("TavroParamDouble"), paramD);
  auto* power = new PowerParam;
  power->setText(QStringLiteral("Size"));
  power->setRange(0, 300, 20);
  power->setValue(40);
  gallery.add(QStringLiteral("PowerParam"), power);
  auto* combo = new TavroComboBox;
  combo->addItems({QStringLiteral("Natural"), QStringLiteral("Soft"), QStringLiteral("Strong")});
  // Despite its name this is the holder; the combo box itself is the variable above, and a slider
  // shares the cell.
  auto* comboBox = new QWidget;
  auto* comboRow = new QVBoxLayout(comboBox);
  comboRow->setContentsMargins(0, 0, 0, 0);
  comboRow->addWidget(combo);
  auto* slider = new TavroSlider;
  slider->setOrientation(Qt::Horizontal);
  slider->setValue(25);
  comboRow->addWidget(slider);
  gallery.add(QStringLiteral("TavroComboBox, TavroSlider"), comboBox);

  auto* angles = new QWidget;
  auto* angleRow = new QHBoxLayout(angles);
  angleRow->setContentsMargins(0, 0, 0, 0);
  auto* dial = new TavroAngle;
  dial->setValue(30);
  angleRow->addWidget(dial);
  auto* shift = new TavroShift;
  shift->setFrameShape(QFrame::Box);
  shift->setMinimumSize(61, 61);
  shift->setValue(QPointF(0.5, 0.25));
  angleRow->addWidget(shift);
  gallery.add(QStringLiteral("TavroAngle, TavroShift"), angles);
  auto* angleParam = new TavroAngleParam;
  angleParam->setValue(-45);
  gallery.add(QStringLiteral("TavroAngleParam"), angleParam);
  auto* sliderRow = new SliderAndSpinBox;
  sliderRow->setText(QStringLiteral("R"));
  sliderRow->setRange(0, 255);
  sliderRow->setColors(Qt::black, Qt::red);
  sliderRow->setValue(200);
  gallery.add(QStringLiteral("SliderAndSpinBox"), sliderRow);
  auto* tabButtons = new QWidget;
  auto* tabRow = new QHBoxLayout(tabButtons);
  tabRow->setContentsMargins(0, 0, 0, 0);
  // Without spacing the two buttons touch and read as one strip. Just the first is checked, so
  // both states are in the picture.
  tabRow->setSpacing(0);
  auto* before = new TavroStyledPushBTab;
  before->setText(QStringLiteral("Before"));
  before->setChecked(true);
  auto* after = new TavroStyledPushBTab;
  after->setText(QStringLiteral("After"));
  tabRow->addWidget(before);
  tabRow->addWidget(after);
  gallery.add(QStringLiteral("TavroStyledPushBTab"), tabButtons);

  auto* flow = new QWidget;
  auto* flowLayout = new FlowLayout(0, 1, 1);
  flowLayout->alignment = Qt::AlignRight | Qt::AlignVCenter;
  // From here the holder owns the layout, and buttons added to it become the holder's children.
  flow->setLayout(flowLayout);
  for (const char* t : {"One", "Two", "Three", "Four", "Five"})
    flowLayout->addWidget(new QPushButton(QString::fromLatin1(t)));
  flow->setMinimumHeight(px(60));
  gallery.add(QStringLiteral("FlowLayout"), flow);
  auto* box = new RollupBox;
  box->setText(QStringLiteral("Skin Tone"));
  auto* boxContent = new Param;
  boxContent->setRange(0, 100);
  boxContent->setText(QStringLiteral("Smooth"));
  boxContent->setValue(40);
  box->setContent(boxContent, true);
  // Expanded explicitly, while the second box gets no such call and shows the state it has once
  // its content is set. Its label says "hidden" so that a box wrongly left open is plain to see.
  box->doExpand(true, false);
  auto* folded = new RollupBox;
  folded->setText(QStringLiteral("Folded"));
  folded->setContent(new QLabel(QStringLiteral("hidden")), true);
  auto* boxes = new QWidget;
  auto* boxColumn = new QVBoxLayout(boxes);
  boxColumn->setContentsMargins(0, 0, 0, 0);
  boxColumn->addWidget(box);
  boxColumn->addWidget(folded);
  gallery.add(QStringLiteral("RollupBox"), boxes);
  auto* barHolder = new QWidget;
  auto* barColumn = new QVBoxLayout(barHolder);
  barColumn->setContentsMargins(0, 0, 0, 0);
  // The first bar is left as constructed and the second is collapsed by hand, which gives the two
  // states named in the caption.
  auto* bar = new RollupBar(barHolder, Qt::TopDockWidgetArea, new QLabel(QStringLiteral("Top panel content")));
  barColumn->addWidget(bar);
  auto* collapsed = new RollupBar(barHolder, Qt::TopDockWidgetArea, new QLabel(QStringLiteral("hidden")));
  collapsed->setExpanded(false);
  barColumn->addWidget(collapsed);
  gallery.add(QStringLiteral("RollupBar (expanded, collapsed)"), barHolder);

  // Dialogs are not put into the grid themselves; a picture of each, taken at a scaled size, goes
  // in. Title and content therefore have to be complete before the picture is made.
  auto* rounded = new RoundedShadowdedDialog(nullptr, 7);
  rounded->setWindowTitle(QStringLiteral("Attention"));
  auto* roundedColumn = new QVBoxLayout;
  roundedColumn->addWidget(new QLabel(QStringLiteral("Do you want to apply the changes?")));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QPushButton(QStringLiteral("&Don't apply")));
  // The stretch takes up the spare width, keeping the first button at the left edge and the other
  // two at the right.
  buttons->addStretch();
  buttons->addWidget(new QPushButton(QStringLiteral("Cancel")));
  buttons->addWidget(new QPushButton(QStringLiteral("&Apply")));
  roundedColumn->addLayout(buttons);
  rounded->setContentLayout(roundedColumn);
  gallery.add(QStringLiteral("RoundedShadowdedDialog / quit question"),
              Tavro::Test::galleryPicture(rounded, QSize(px(330), px(110))), 2);
  auto* options = new FileOptionsDialog(nullptr, FileOptionsDialog::kProductDialog | FileOptionsDialog::MaximizeButton);
  options->setWindowTitle(QStringLiteral("Options"));
  auto* optionsColumn = new QVBoxLayout(options);
  // Called while the column is still empty, ahead of the dialog's own content.
  FileOptionsDialog::reserveTitleBar(optionsColumn, FileOptionsDialog::TitleBarOnly);
  optionsColumn->addWidget(new QLabel(QStringLiteral("A frameless dialog")));
  gallery.add(QStringLiteral("FileOptionsDialog"), Tavro::Test::galleryPicture(options, QSize(px(220), px(110))));
  auto* popup = new PopupDialog;
  auto* popupColumn = new QVBoxLayout(popup);
  popupColumn->addWidget(new QLabel(QStringLiteral("Popup content")));
  gallery.add(QStringLiteral("PopupDialog"), Tavro::Test::galleryPicture(popup, QSize(px(160), px(60))));
  return gallery.window();
}

// Each run installs a style, builds a fresh gallery under it, saves a grab and puts the default
// style back. Nothing is compared with a stored image: the test checks that the window appears,
// the file is written and the picture has a plausible width.
TEST(WidgetGallery, EveryStyleDrawsEveryWidget) {
  const QString dir = Tavro::Test::screenshotDir(QStringLiteral("widgets"));
  ASSERT_TRUE(QDir().mkpath(dir));
  QList<QPair<QString, double>> runs;
  for (const QString& name : Tavro::Style::styleNames()) runs << qMakePair(name, 1.0);
  // A registry without this style simply has no scaled run; the test does not fail for it.
  if (Tavro::Style::styleNames().contains(QStringLiteral("ModernGray")))
    runs << qMakePair(QStringLiteral("ModernGray"), 1.5);
  for (const auto& run : runs) {
    SCOPED_TRACE(run.first.toStdString() + " " + std::to_string(run.second));
    // Comes before the build because the gallery takes its pixel sizes from the current UI scale.
    Tavro::Test::installGalleryStyle(run.first, run.second);
    std::unique_ptr<QWidget> gallery(buildGallery());
    Tavro::Style::scaleWidget(gallery.get(), true, run.second);
    gallery->show();
    // The limit is a full minute, but the wait ends as soon as the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gallery.get(), 60000));
    // Keeps the event loop running a little longer, so that layout and paint events still pending
    // are handled before the grab.
    QTest::qWait(50);
    // The grab renders the widget itself and does not read the screen, so other windows lying over
    // it do not get into the picture.
    const QImage shot = gallery->grab().toImage();
    // Keeps the scaled run from overwriting the plain one: ModernGray.png and ModernGray-1.5.png.
    // The exact comparison holds because the scales are the literals stored above, never computed.
    const QString suffix = run.second == 1.0 ? QString() : QStringLiteral("-1.5");
    const QString file = QStringLiteral("%1/%2%3.png").arg(dir, run.first, suffix);
    // A failed save is recorded with its path and the remaining styles are still drawn.
    EXPECT_TRUE(Tavro::Test::savePicture(shot, file)) << file.toStdString();
    EXPECT_GT(shot.width(), 600);
    // The widgets go first, while the style they were drawn with is still installed; only then is
    // the default restored for the next run.
    gallery.reset();
    Tavro::Test::restoreDefaultStyle();
  }
}

}  // namespace
