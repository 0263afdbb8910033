/*
 * Builds the stop panel and carries values between its controls and the public fields.
 * updateControls pushes the fields into the controls with their signals blocked, while the On...
 * slots take user changes the other way and emit ParamsChanged, except OnColorSelected, which
 * emits nothing itself. Because OnParamsChanged takes the colour from the sliders, a colour picked
 * elsewhere must be handed to them too. Showing the panel sizes its parent and loads the recent
 * colours; hiding it saves them.
 */
#include "gui/GradientContextUI.h"

#include "core/AppServices.h"
#include "gui/ColorPalette.h"
#include "gui/ColorSpaceSliders.h"
#include "gui/ColorWidget.h"
#include "gui/RecentColors.h"
#include "gui/TavroSpinBox.h"
#include "style/StylePalette.h"
#include "style/StyleScaling.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace Tavro::GUI {

namespace {
constexpr int kMinimumWidth = 180;
constexpr int kSpacing = 2;
constexpr int kSideMargin = 3;
constexpr int kTopMargin = 2;
constexpr QSize kPaletteMinimum(185, 53);
constexpr QSize kRecentMinimum(83, 15);
constexpr QSize kWellMinimum(57, 57);
constexpr int kSpinMinimumWidth = 50;
constexpr int kStopPercent = 100;
// The well opens the colour dialog on a left click.
constexpr int kClickOpensDialog = 0;
// The popup's height by the number of slider rows shown.
constexpr int kHeightOneRow = 158;
constexpr int kHeightThreeRows = 228;
constexpr int kHeightFourRows = 265;

QString translated(const char* text) {
  return QCoreApplication::translate("GradientEditor", text);
}

int gradientRoundAway(double v) {
  return int(v < 0 ? v - 0.5 : v + 0.5);
}

// Puts back the blocking state it found rather than false, so a widget the caller had already
// blocked stays blocked.
template <class W, class F>
void quietly(W* w, F&& f) {
  const bool was = w->blockSignals(true);
  f();
  w->blockSignals(was);
}

TavroSpinBox* makeSpin(QWidget* parent, int lo, int hi) {
  auto* s = new TavroSpinBox(parent);
  s->setSingleStep(1);
  s->setRange(lo, hi);
  s->setMinimumWidth(kSpinMinimumWidth);
  s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  return s;
}
}  // namespace

GradientContextUI::GradientContextUI(QWidget* parent) : QWidget(parent) {
  DataStorage::registerColorExchangeMetaType();
  setMinimumWidth(kMinimumWidth);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  auto* column = new QVBoxLayout(this);
  column->setSpacing(kSpacing);
  column->setContentsMargins(kSideMargin, kTopMargin, kSideMargin, kTopMargin);

  m_palette = new ColorPalette(this);
  m_palette->setMinimumSize(kPaletteMinimum);
  m_palette->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  column->addWidget(m_palette);

  auto* middle = new QHBoxLayout();
  auto* grid = new QGridLayout();
  QMargins m = grid->contentsMargins();
  grid->setContentsMargins(m.left(), m.top(), m.right() + 2, m.bottom());
  auto* colorRow = new QHBoxLayout();
  m_colorCheck = new QCheckBox(this);
  m_recent = new RecentColors(kRecentCount, this);
  m_recent->setMinimumSize(kRecentMinimum);
  m_recent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  colorRow->addWidget(m_colorCheck);
  colorRow->addWidget(m_recent);
  grid->addLayout(colorRow, 0, 0, 1, 2);
  m_opacityCheck = new QCheckBox(this);
  m_opacitySpin = makeSpin(this, 0, kStopPercent);
  grid->addWidget(m_opacityCheck, 1, 0);
  grid->addWidget(m_opacitySpin, 1, 1);
  m_positionLabel = new QLabel(this);
  // A movable stop stays off both ends, 1 to 99; updateControls opens 0 to 100 for an end stop.
  m_positionSpin = makeSpin(this, 1, kStopPercent - 1);
  grid->addWidget(m_positionLabel, 2, 0);
  grid->addWidget(m_positionSpin, 2, 1);
  middle->addLayout(grid);
  auto* wellBox = new QVBoxLayout();
  wellBox->setAlignment(Qt::AlignTop);
  m_well = new ColorWidget(this);
  m_well->setMinimumSize(kWellMinimum);
  m_well->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_well->clickMode = kClickOpensDialog;
  wellBox->addWidget(m_well);
  middle->addLayout(wellBox);
  column->addLayout(middle);

  auto* sliderBox = new QVBoxLayout();
  sliderBox->setContentsMargins(0, 0, 0, 0);
  m_sliders = new ColorSpaceSliders(this);
  if (QLayout* l = m_sliders->layout()) l->setContentsMargins(0, 0, 0, 0);
  sliderBox->addWidget(m_sliders);
  column->addLayout(sliderBox);

  // Connected only once every control exists: OnParamsChanged reads checks, spins and sliders
  // together, and a setRange during construction can already change a spin's value.
  connect(m_palette, &ColorPalette::colorSelected, this, &GradientContextUI::OnColorSelected);
  connect(m_palette, &ColorPalette::colorFinished, this, &GradientContextUI::OnColorFinished);
  connect(m_colorCheck, &QCheckBox::toggled, this, &GradientContextUI::OnParamsChanged);
  connect(m_recent, &RecentColors::ColorSelected, this, &GradientContextUI::OnColorFinished);
  connect(m_opacityCheck, &QCheckBox::toggled, this, &GradientContextUI::OnParamsChanged);
  connect(m_opacitySpin, &TavroSpinBox::valueChanged, this, &GradientContextUI::OnParamsChanged);
  connect(m_positionSpin, &TavroSpinBox::valueChanged, this, &GradientContextUI::OnParamsChanged);
  connect(m_well, &ColorWidget::colorSelected, this, &GradientContextUI::OnColorFinished);
  connect(m_sliders, &ColorSpaceSliders::colorChanged, this, &GradientContextUI::OnColorChanged);
  // QCoreApplication itself has no such signal, so it is looked up by name; connecting blindly
  // would fail with a warning in an application that lacks it.
  if (QCoreApplication* app = QCoreApplication::instance())
    if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
      connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
  Retranslate();
}

GradientContextUI::~GradientContextUI() = default;

// Any count other than one or three takes the four-row height. The result is rounded to a whole
// pixel: one row at scale 1.25 gives 197.5, hence 198.
int GradientContextUI::popupHeight(int rows, double scale) {
  const int base = rows == 1 ? kHeightOneRow : rows == 3 ? kHeightThreeRows : kHeightFourRows;
  return int(std::floor(base * scale + 0.5));
}

// Passes the colour through QColor, so the field keeps only what that conversion preserves.
DataStorage::ColorExchange GradientContextUI::asStored(const DataStorage::ColorExchange& c) {
  return DataStorage::ColorExchange(c.toQColor());
}

// The macro lets the translation tools find literals that translated receives as a variable; its
// context must match the one used there. New texts can change the label widths, so the layout is
// redone at once.
void GradientContextUI::Retranslate() {
  m_colorCheck->setText(translated(QT_TRANSLATE_NOOP("GradientEditor", "Color")));
  m_opacityCheck->setText(translated(QT_TRANSLATE_NOOP("GradientEditor", "Opacity")));
  m_positionLabel->setText(translated(QT_TRANSLATE_NOOP("GradientEditor", "Position")));
  if (layout()) layout()->activate();
}

void GradientContextUI::followFlags() {
  m_well->setEnabled(colorFlag);
  m_palette->setEnabled(colorFlag);
  m_sliders->setEnabled(colorFlag);
  m_opacitySpin->setEnabled(opacityFlag);
}

void GradientContextUI::updateControls() {
  // A narrower range clamps the shown value; that is no user change.
  quietly(m_positionSpin, [&] {
    // The range goes before the value because setValue clamps: with 1 to 99 still set, an end stop
    // at 1.0 would show 99.
    if (endStop)
      m_positionSpin->setRange(0, kStopPercent);
    else
      m_positionSpin->setRange(1, kStopPercent - 1);
  });
  quietly(m_colorCheck, [&] { m_colorCheck->setChecked(colorFlag); });
  quietly(m_opacityCheck, [&] { m_opacityCheck->setChecked(opacityFlag); });
  quietly(m_well, [&] { m_well->setColor(color); });
  quietly(m_opacitySpin, [&] { m_opacitySpin->setValue(opacity); });
  // Rounded because a float can fall just short: 0.29f times 100 is about 28.9999992, which
  // truncation would show as 28.
  quietly(m_positionSpin, [&] { m_positionSpin->setValue(gradientRoundAway(double(position) * kStopPercent)); });
  quietly(m_sliders, [&] { m_sliders->setColor(color); });
  m_colorCheck->setEnabled(!endStop);
  m_opacityCheck->setEnabled(!endStop);
  m_positionSpin->setEnabled(!endStop);
  m_positionLabel->setEnabled(!endStop);
  followFlags();
}

// Reads the controls together, whichever one changed. An end stop keeps its position as the editor
// wrote it; for other stops a spin value of 37 becomes 0.37.
void GradientContextUI::OnParamsChanged() {
  colorFlag = m_colorCheck->isChecked();
  opacityFlag = m_opacityCheck->isChecked();
  color = asStored(m_sliders->currentColor());
  opacity = m_opacitySpin->value();
  if (!endStop) position = float(m_positionSpin->value() * 0.01);
  followFlags();
  emit ParamsChanged();
}

// Shows the palette's colour without adding it to the recent ones. The sliders get it so that a
// later OnParamsChanged reads this colour back and not the previous one.
void GradientContextUI::OnColorSelected(DataStorage::ColorExchange c) {
  color = asStored(c);
  m_well->setColor(c);
  m_sliders->setColor(color);
}

// Serves the palette, the recent colours and the well alike. The signal comes last, so a listener
// finds the field and the controls up to date.
void GradientContextUI::OnColorFinished(DataStorage::ColorExchange c) {
  color = asStored(c);
  m_well->setColor(c);
  m_recent->PushColor(c);
  m_sliders->setColor(c);
  emit ParamsChanged();
}

// The sliders are the source here and already hold the colour, so they are not set again.
void GradientContextUI::OnColorChanged(DataStorage::ColorExchange c) {
  color = asStored(c);
  m_well->setColor(c);
  m_recent->PushColor(c);
  emit ParamsChanged();
}

void GradientContextUI::showEvent(QShowEvent* e) {
  if (QWidget* p = parentWidget()) {
    // The rows must match the colour space before rowCount is asked, since the count decides the
    // parent's height.
    m_sliders->SetSlidersAccordingColorSpace();
    p->setFixedHeight(popupHeight(m_sliders->rowCount(), Style::uiScale()));
  }
  if (AppServices* app = AppServices::current()) m_recent->load(app->settings(QString()));
  // Each 1 here is balanced by a -1 in hideEvent; the calls have to stay paired.
  Style::setFakeDisabled(m_colorCheck, 1, false);
  Style::setFakeDisabled(m_opacityCheck, 1, false);
  QWidget::showEvent(e);
}

void GradientContextUI::hideEvent(QHideEvent* e) {
  if (AppServices* app = AppServices::current()) {
    SettingsGroupRW group = app->settings(QString());
    m_recent->save(group);
  }
  Style::setFakeDisabled(m_colorCheck, -1, false);
  Style::setFakeDisabled(m_opacityCheck, -1, false);
  QWidget::hideEvent(e);
}

}  // namespace Tavro::GUI
