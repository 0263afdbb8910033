/*
 * Edits the fill and stroke of a shapes layer live, inside one workspace transaction. start opens
 * the transaction, builds the controls and takes a changeable layer; accept commits or rolls back.
 * In between, a control's slot writes the edit style through m_style and emits DefferedUpdate, and
 * OnLayerInvalidate compares that style with the one in m_holder, redraws the shapes and publishes
 * the touched region. UpdateControls goes the other way, from style to controls, with signals
 * blocked so that it does not count as an edit. The current tab tells the shared slots whether
 * fill or stroke is meant.
 */
#include "document/ShapesLayerUI.h"

#include "document/GradientEdit.h"
#include "document/ShapesStyleEquality.h"
#include "document/WorkSpace.h"
#include "gui/ColorPalette.h"
#include "gui/ColorWidget.h"
#include "gui/Param.h"
#include "gui/RecentColors.h"
#include "gui/TavroAngleParam.h"
#include "gui/TavroSpinBox.h"
#include "core/AppServices.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tavro::Document {

namespace {
const QString kStepName = QStringLiteral("Shapes Layer Property");
// Property-panel transactions: not an isolated undo step.
constexpr int kTransactionFlags = 0x12;
constexpr uint32_t kLayerChangeFlags = 0x2000;
constexpr uint32_t kPublishLayer = 0x40;
// The float 1e-6 widened to double, about 9.99999997e-7. A scale or angle that moves by this much
// or less counts as unchanged.
const double kTolerance = double(1e-6f);
// The spin box works in whole percent while the style stores a factor, so this range stands for
// 0.1 to 1.5 in the style.
constexpr int kScaleMin = 10;
constexpr int kScaleMax = 150;
constexpr double kPercent = 100.0;
constexpr int kPenWidthMax = 1000;
constexpr int kModeButtonSide = 30;
constexpr int kMenuButtonSide = 26;
// A single click opens the well's colour dialog.
constexpr int kClickOpensDialog = 0;

// The index into this table is the style's gradientType and also the "type" property of the menu's
// button, so the order is part of the stored data. SetupControls and menuButtonHost read
// kGradientKinds entries from it; the table must not be shorter than that.
const char* const kGradientIcons[] = {
    "DocumentFilters/Gradient/gradient_linear", "DocumentFilters/Gradient/gradient_radial",
    "DocumentFilters/Gradient/gradient_angle", "DocumentFilters/Gradient/gradient_reflected",
    "DocumentFilters/Gradient/gradient_diamond"};
// The icon and value tables of the line, cap and join styles run in parallel: kCapIcons[1] is the
// picture of kCaps[1], the square cap. Reorder both of a pair together. Their lengths, 5 and 3,
// are repeated as literals in SetupControls, UpdateControls and the pen slots and must follow a
// new entry.
const char* const kPenStyleIcons[] = {"DocumentFilters/stroke_line", "DocumentFilters/stroke_dash",
                                      "DocumentFilters/stroke_dot", "DocumentFilters/stroke_dash_dot",
                                      "DocumentFilters/stroke_dash_dot_dot"};
const int kPenStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
const char* const kCapIcons[] = {"DocumentFilters/flat_cap", "DocumentFilters/square_cap", "DocumentFilters/round_cap"};
const int kCaps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
const char* const kJoinIcons[] = {"DocumentFilters/miter_join", "DocumentFilters/bevel_join",
                                  "DocumentFilters/round_join"};
const int kJoins[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin};
const char* const kNoColourIcon = "DocumentFilters/select_no_color_mode";
const char* const kSolidIcon = "DocumentFilters/select_solid_mode";
const char* const kGradientModeIcon = "DocumentFilters/select_gradient_mode";
const char* const kReverseIcon = "DocumentFilters/Gradient/reverse_gradient";

// The context must equal the first argument of the QT_TRANSLATE_NOOP marks in retranslateUi, or
// the lookup misses and the source text comes back untranslated.
QString translated(const char* text) {
  return QCoreApplication::translate("ShapesLayerUIClass", text);
}

template <class W, class F>
void quietly(W* w, F&& f) {
  // Without the block, showing a style would edit it: a scale of 0.333 shows as 33, and the spin
  // box's valueChanged would write 0.33 back. The earlier state is restored rather than cleared,
  // so a widget that was blocked before the call stays blocked.
  const bool was = w->blockSignals(true);
  f();
  w->blockSignals(was);
}

int roundAway(double v) {
  // The cast truncates toward zero, so half a unit is added away from zero first: 2.5 gives 3 and
  // -2.5 gives -3. It matters for percentages, since 0.29 * 100 is 28.999999999999996 in double
  // and a bare cast would show 28.
  return int(v < 0 ? v - 0.5 : v + 0.5);
}

int indexOf(const int* table, int count, int value) {
  for (int i = 0; i < count; ++i)
    if (table[i] == value) return i;
  // The callers take -1 as a style value without an icon and leave the button as it is.
  return -1;
}

// The pen menu entry the sending button's "type" names: the style field
// takes its value and the menu's button its icon. False for no such entry
// or when the field holds it already.
bool pickPenEntry(const QObject* from, const int* values, const char* const* icons, int count, int32_t& field,
                  QAbstractButton* button) {
  // menuButtonHost stores the index as "type". With the cap tables, a button of type 1 sets
  // Qt::SquareCap and shows the square icon. A missing sender or property counts as entry 0.
  const int i = from ? from->property("type").toInt() : 0;
  if (i < 0 || i >= count || values[i] == field) return false;
  field = values[i];
  Style::setButtonIcon(button, icons[i], Style::Shape::ToolButton);
  return true;
}

QToolButton* modeButton(QWidget* parent, const char* name, bool focus) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  b->setMinimumSize(kModeButtonSide, kModeButtonSide);
  // Checkable is the default here; the buttons that open a menu switch it off again after the
  // call.
  b->setCheckable(true);
  if (!focus) b->setFocusPolicy(Qt::NoFocus);
  return b;
}
// Sets the field to the value; false where it held the value already.
template <class T, class V>
bool changed(T& field, V value) {
  // The value is converted to the field's type before the comparison, so a checkbox's true matches
  // a numeric field that holds 1 and no needless update follows.
  if (field == T(value)) return false;
  field = T(value);
  return true;
}

// Likewise for a number that holds the value already within the tolerance.
bool movedBeyondTolerance(double& field, double value) {
  if (std::fabs(field - value) <= kTolerance) return false;
  field = value;
  return true;
}

// The style's fields back at a new style's values.
template <class S, class... Field>
void resetToDefaults(S& style, Field... fields) {
  // The fold assigns just the fields passed as member pointers and leaves the rest of the style
  // alone. A member pointer cannot name a member of a member, which is why OnBgrDefaults copies
  // the gradient's stops and smoothness itself.
  const S d;
  ((style.*fields = d.*fields), ...);
}

// A page of the tabs and its column of rows.
QWidget* newPage(const QString& name, QVBoxLayout*& column) {
  // Created without a parent; addTab in setupUi takes ownership of it.
  auto* page = new QWidget();
  page->setObjectName(name);
  column = new QVBoxLayout(page);
  column->setSpacing(4);
  column->setContentsMargins(4, 4, 4, 4);
  return page;
}

// The grid of a page's mode buttons, palette and wells.
QGridLayout* newModeGrid() {
  auto* grid = new QGridLayout();
  grid->setSpacing(6);
  grid->setVerticalSpacing(4);
  // A margin of -1 leaves that side at the layout's default.
  grid->setContentsMargins(-1, 1, -1, -1);
  return grid;
}

// A mode button in the grid's first column.
QToolButton* gridModeButton(QGridLayout* grid, int row, QWidget* page, const char* name, bool focus) {
  QToolButton* b = modeButton(page, name, focus);
  grid->addWidget(b, row, 0);
  return b;
}

// The palette over the grid's first two rows beside the mode buttons.
GUI::ColorPalette* gridPalette(QGridLayout* grid, int columns, QWidget* page, const QString& name) {
  auto* palette = new GUI::ColorPalette(page);
  palette->setObjectName(name);
  palette->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  palette->setMinimumSize(0, 60);
  // Rows 0 and 1 from column 1 on; column 0 belongs to the mode buttons and row 2 to the wells.
  // The fill page passes 2 columns and its well row spans the same two, the stroke page passes 1.
  grid->addWidget(palette, 0, 1, 2, columns);
  return palette;
}

// A page's row of wells: its colour, then the recent colours at its foot.
QHBoxLayout* newWellRow(QWidget* page, GUI::ColorWidget*& well, const QString& wellName, Qt::Alignment wellAlignment,
                        GUI::RecentColors*& recent, const QString& recentName) {
  // The row has no parent until the caller adds it to the grid. The well and the recent colours
  // belong to the page from the start and come back through the reference parameters.
  auto* row = new QHBoxLayout();
  row->setSpacing(4);
  row->setContentsMargins(-1, 2, -1, 1);
  well = new GUI::ColorWidget(page);
  well->setObjectName(wellName);
  well->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  well->setMinimumSize(40, 26);
  row->addWidget(well, 0, wellAlignment);
  recent = new GUI::RecentColors(page);
  recent->setObjectName(recentName);
  recent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  recent->setMinimumSize(0, 15);
  row->addWidget(recent, 0, Qt::AlignBottom);
  return row;
}

// A page's foot: a sunken line across the column, then the page's defaults
// button at the right.
void addDefaultsFoot(QWidget* page, QVBoxLayout* column, int leftMargin, QFrame*& line, const QString& lineName,
                     QPushButton*& button, const QString& buttonName) {
  line = new QFrame(page);
  line->setObjectName(lineName);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  column->addWidget(line);
  auto* row = new QHBoxLayout();
  row->setSpacing(5);
  row->setContentsMargins(leftMargin, 0, -1, -1);
  row->addStretch();
  button = new QPushButton(page);
  button->setObjectName(buttonName);
  row->addWidget(button);
  column->addLayout(row);
}

}  // namespace

ShapesLayerUI::ShapesLayerUI(ShapesLayer* source) : BaseAutomationUI(nullptr), m_sourceLayer(source) {
  DataStorage::registerColorExchangeMetaType();
  // The slots write through this pointer, so edits land in the panel's own copy and reach the
  // layer only in OnLayerInvalidate.
  m_style = &m_editStyle;
  m_drawContext = &m_context;
  // The signal is looked up by name at run time because the application object may be of a class
  // without it; a string-based connect to a missing signal would fail with a warning.
  if (QCoreApplication* app = QCoreApplication::instance())
    if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
      m_languageConnection = connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
}

ShapesLayerUI::~ShapesLayerUI() {
  if (m_languageConnection) disconnect(m_languageConnection);
}

void ShapesLayerUI::setupUi() {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("ShapesLayerUIClass"));
  resize(232, 335);
  setMinimumSize(232, 0);
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 1, 1);
  Form& u = m_ui;
  u.tbFillMode = new QTabWidget(this);
  u.tbFillMode->setObjectName(QStringLiteral("tbFillMode"));
  u.tbFillMode->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  u.tbFillMode->setMinimumSize(230, 0);
  u.tbFillMode->setFocusPolicy(Qt::NoFocus);
  u.tbFillMode->setUsesScrollButtons(false);
  u.tbFillMode->setProperty("offsetLeftTabBorder", true);
  outer->addWidget(u.tbFillMode);
  // The order is fixed: the slots read index 0 as fill and anything else as stroke. The titles
  // stay empty until retranslateUi sets them by the same indexes.
  u.tbFillMode->addTab(fillTab(), QString());
  u.tbFillMode->addTab(strokeTab(), QString());
  retranslateUi();
}

// The Shape Fill page: none, solid or gradient, the palette and wells, the
// gradient's settings and the page's defaults button.
QWidget* ShapesLayerUI::fillTab() {
  Form& u = m_ui;
  QVBoxLayout* bgrColumn = nullptr;
  QWidget* bgr = newPage(QStringLiteral("Bgr"), bgrColumn);
  QGridLayout* grid = newModeGrid();
  u.rbBgrGradient = gridModeButton(grid, 2, bgr, "rbBgrGradient", true);
  u.rbBgrSolidColor = gridModeButton(grid, 1, bgr, "rbBgrSolidColor", true);
  u.rbBgrNone = gridModeButton(grid, 0, bgr, "rbBgrNone", true);
  u.bgrColorPalette = gridPalette(grid, 2, bgr, QStringLiteral("bgrColorPalette"));
  // Row 2, column 1, one row high and two columns wide, beside the gradient button and below the
  // palette.
  grid->addLayout(newWellRow(bgr, u.bnBgrSolidColor, QStringLiteral("bnBgrSolidColor"), Qt::Alignment(),
                             u.bgrRecentColors, QStringLiteral("bgrRecentColors")),
                  2, 1, 1, 2);
  bgrColumn->addLayout(grid);
  bgrColumn->addLayout(fillGradientColumn(bgr));
  addDefaultsFoot(bgr, bgrColumn, 0, u.line, QStringLiteral("line"), u.btnDefaultsBgr,
                  QStringLiteral("btnDefaultsBgr"));
  return bgr;
}

// The gradient's part of the fill page: its edit, reverse and kind, dither
// and alignment, scale, rotation, opacity and smoothness.
QVBoxLayout* ShapesLayerUI::fillGradientColumn(QWidget* bgr) {
  Form& u = m_ui;
  auto* gradientColumn = new QVBoxLayout();
  gradientColumn->setSpacing(4);
  gradientColumn->setContentsMargins(-1, -1, -1, 4);
  u.bgrGradientEdit = new GUI::GradientEdit(bgr);
  u.bgrGradientEdit->setObjectName(QStringLiteral("bgrGradientEdit"));
  u.bgrGradientEdit->setMinimumSize(0, 24);
  gradientColumn->addWidget(u.bgrGradientEdit);
  auto* kindRow = new QHBoxLayout();
  kindRow->setSpacing(2);
  kindRow->setContentsMargins(-1, 0, -1, -1);
  u.btnBgrReverse = modeButton(bgr, "btnBgrReverse", true);
  kindRow->addWidget(u.btnBgrReverse);
  u.btnBgrGradientType = modeButton(bgr, "btnBgrGradientType", true);
  // The button opens the menu of gradient kinds and has no on or off state to show, unlike the
  // reverse button beside it.
  u.btnBgrGradientType->setCheckable(false);
  kindRow->addWidget(u.btnBgrGradientType);
  auto* checks = new QVBoxLayout();
  checks->setSpacing(2);
  u.chBgrDither = new QCheckBox(bgr);
  u.chBgrDither->setObjectName(QStringLiteral("chBgrDither"));
  u.chBgrLayerAlign = new QCheckBox(bgr);
  u.chBgrLayerAlign->setObjectName(QStringLiteral("chBgrLayerAlign"));
  checks->addWidget(u.chBgrDither);
  checks->addWidget(u.chBgrLayerAlign);
  kindRow->addLayout(checks);
  gradientColumn->addLayout(kindRow);
  auto* scaleRow = new QHBoxLayout();
  scaleRow->setSpacing(2);
  scaleRow->setContentsMargins(-1, 0, -1, -1);
  u.sBgrGradientScale = new QLabel(bgr);
  u.sBgrGradientScale->setObjectName(QStringLiteral("sBgrGradientScale"));
  u.sBgrGradientScale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  scaleRow->addWidget(u.sBgrGradientScale);
  scaleRow->addStretch();
  u.vBgrGradientScale = new TavroSpinBox(bgr);
  u.vBgrGradientScale->setObjectName(QStringLiteral("vBgrGradientScale"));
  u.vBgrGradientScale->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  u.vBgrGradientScale->setMinimumSize(49, 0);
  u.vBgrGradientScale->setRange(kScaleMin, kScaleMax);
  // Set before SetupControls connects valueChanged, so this starting value does not pass for an
  // edit. UpdateControls replaces it with the style's scale.
  u.vBgrGradientScale->setValue(100);
  scaleRow->addWidget(u.vBgrGradientScale);
  gradientColumn->addLayout(scaleRow);
  u.vBgrGradientRotate = new TavroAngleParam(bgr);
  u.vBgrGradientRotate->setObjectName(QStringLiteral("vBgrGradientRotate"));
  gradientColumn->addWidget(u.vBgrGradientRotate);
  u.vBgrOpacity = new GUI::Param(bgr);
  u.vBgrOpacity->setObjectName(QStringLiteral("vBgrOpacity"));
  gradientColumn->addWidget(u.vBgrOpacity);
  gradientColumn->addSpacing(5);
  u.vBgrSmooth = new GUI::Param(bgr);
  u.vBgrSmooth->setObjectName(QStringLiteral("vBgrSmooth"));
  gradientColumn->addWidget(u.vBgrSmooth);
  return gradientColumn;
}

// The Stroke Color page: none or solid, the palette and wells, the width,
// the cap, join and line styles and the page's defaults button.
QWidget* ShapesLayerUI::strokeTab() {
  Form& u = m_ui;
  QVBoxLayout* penColumn = nullptr;
  QWidget* pen = newPage(QStringLiteral("Pen"), penColumn);
  QGridLayout* penGrid = newModeGrid();
  penGrid->addLayout(newWellRow(pen, u.bnPenSolidColor, QStringLiteral("bnPenSolidColor"), Qt::AlignBottom,
                                u.penRecentColors, QStringLiteral("penRecentColors")),
                     2, 1);
  u.rbPenNone = gridModeButton(penGrid, 0, pen, "rbPenNone", false);
  u.rbPenSolidColor = gridModeButton(penGrid, 1, pen, "rbPenSolidColor", false);
  u.penColorPalette = gridPalette(penGrid, 1, pen, QStringLiteral("penColorPalette"));
  penColumn->addLayout(penGrid);
  u.vPenWidth = new GUI::Param(pen);
  u.vPenWidth->setObjectName(QStringLiteral("vPenWidth"));
  penColumn->addWidget(u.vPenWidth);
  auto* penButtons = new QHBoxLayout();
  penButtons->setSpacing(4);
  u.btnPenCapStyle = modeButton(pen, "btnPenCapStyle", false);
  u.btnPenCapStyle->setCheckable(false);
  u.btnPenJoinStyle = modeButton(pen, "btnPenJoinStyle", false);
  u.btnPenJoinStyle->setCheckable(false);
  u.btnPenStyle = modeButton(pen, "btnPenStyle", false);
  u.btnPenStyle->setCheckable(false);
  // Drops the 30 pixel minimum from modeButton. With the fixed size policy the button then takes
  // the size its hint asks for.
  u.btnPenStyle->setMinimumSize(0, 0);
  penButtons->addWidget(u.btnPenCapStyle);
  penButtons->addWidget(u.btnPenJoinStyle);
  penButtons->addWidget(u.btnPenStyle);
  penButtons->addStretch();
  penColumn->addLayout(penButtons);
  penColumn->addStretch();
  addDefaultsFoot(pen, penColumn, -1, u.line_2, QStringLiteral("line_2"), u.btnDefaultsPen,
                  QStringLiteral("btnDefaultsPen"));
  u.btnDefaultsPen->setFocusPolicy(Qt::NoFocus);
  return pen;
}

void ShapesLayerUI::retranslateUi() {
  Form& u = m_ui;
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           u.rbBgrGradient, u.rbBgrSolidColor, u.rbBgrNone, u.btnBgrReverse, u.btnBgrGradientType, u.rbPenNone,
           u.rbPenSolidColor, u.btnPenCapStyle, u.btnPenJoinStyle, u.btnPenStyle})
    b->setText(QString());
  for (GUI::ColorWidget* w : {u.bnBgrSolidColor, u.bnPenSolidColor}) {
    w->setToolTip(translated(QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Font Color")));
    w->setStatusTip(translated(QT_TRANSLATE_NOOP("ShapesLayerUIClass", "ComponentCurrentColor_HINT")));
  }
  // QT_TRANSLATE_NOOP only marks a literal for the translation tools and yields it unchanged. The
  // table can therefore hold plain strings, and translated() looks them up in the current language
  // each time this method runs.
  const std::pair<QAbstractButton*, const char*> buttons[] = {
      {u.chBgrDither, QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Dither")},
      {u.chBgrLayerAlign, QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Align with Layer")},
      {u.btnDefaultsBgr, QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Defaults")},
      {u.btnDefaultsPen, QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Defaults")}};
  for (const auto& [button, text] : buttons) button->setText(translated(text));
  const std::pair<GUI::Param*, const char*> rows[] = {
      {u.vBgrOpacity, QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Opacity")},
      {u.vBgrSmooth, QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Smooth")},
      {u.vPenWidth, QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Width")}};
  for (const auto& [row, text] : rows) row->setText(translated(text));
  u.sBgrGradientScale->setText(translated(QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Scale")));
  u.vBgrGradientScale->setToolTip(translated(QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Intend First Line")));
  u.vBgrGradientScale->setSuffix(translated(QT_TRANSLATE_NOOP("ShapesLayerUIClass", "%")));
  u.vBgrGradientRotate->setStatusTip(translated(QT_TRANSLATE_NOOP("ShapesLayerUIClass", "MotionAngle_HINT")));
  u.vBgrGradientRotate->setText(translated(QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Angle")));
  u.tbFillMode->setTabText(0, translated(QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Shape Fill")));
  u.tbFillMode->setTabText(1, translated(QT_TRANSLATE_NOOP("ShapesLayerUIClass", "Stroke Color")));
}

void ShapesLayerUI::Retranslate() {
  // Before start there are no controls to name.
  if (started()) retranslateUi();
}

// Gives a button a popup column of icon buttons, one per table entry. All of them call the same
// slot, which learns the entry from sender()->property("type"). The buttons are also stored in
// whichever array is not null; count must not exceed that array's size, 5 or 3, as the index is
// not checked.
QToolButton* ShapesLayerUI::menuButtonHost(QToolButton* owner, const char* const* icons, int count,
                                           std::array<QToolButton*, 5>* five, std::array<QToolButton*, 3>* three,
                                           void (ShapesLayerUI::*slot)()) {
  auto* menu = new QMenu(this);
  auto* action = new QWidgetAction(owner);
  auto* box = new QWidget();
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  for (int i = 0; i < count; ++i) {
    auto* b = new QToolButton(box);
    b->setProperty("type", i);
    Style::setButtonIcon(b, icons[i], Style::Shape::ToolType);
    b->setMinimumSize(kMenuButtonSide, kMenuButtonSide);
    connect(b, &QToolButton::clicked, this, slot);
    // A click inside a widget action's own widget does not close the menu, so it is hidden by
    // hand. Qt runs slots in the order they were connected, so the style is changed before the
    // menu goes away.
    connect(b, &QToolButton::clicked, menu, &QMenu::hide);
    column->addWidget(b);
    if (five) (*five)[size_t(i)] = b;
    if (three) (*three)[size_t(i)] = b;
  }
  // The action takes ownership of the box and its buttons. The action itself belongs to the owner
  // button and the menu to the panel, so nothing here needs a delete.
  action->setDefaultWidget(box);
  menu->addAction(action);
  menu->setProperty("tavroShape", QStringLiteral("IconMenu"));
  owner->setPopupMode(QToolButton::InstantPopup);
  owner->setMenu(menu);
  Style::setButtonShape(owner, Style::Shape::ToolButton);
  return owner;
}

// Builds the form, then gives the controls icons, ranges and connections, and last shows the edit
// style. The form has to come first, since everything after it uses the pointers in m_ui.
void ShapesLayerUI::SetupControls() {
  setupUi();
  Form& u = m_ui;
  for (int i = 0; i < kGradientKinds; ++i) m_gradientIcons[size_t(i)] = kGradientIcons[i];
  Style::setButtonIcon(u.rbBgrNone, kNoColourIcon, Style::Shape::ToolButton);
  Style::setButtonIcon(u.rbPenNone, kNoColourIcon, Style::Shape::ToolButton);
  Style::setButtonIcon(u.rbBgrSolidColor, kSolidIcon, Style::Shape::ToolButton);
  Style::setButtonIcon(u.rbPenSolidColor, kSolidIcon, Style::Shape::ToolButton);
  Style::setButtonIcon(u.rbBgrGradient, kGradientModeIcon, Style::Shape::ToolButton);
  if (GUI::alwaysTrue()) u.tbFillMode->setTabShape(QTabWidget::Rounded);
  for (QToolButton* b : {u.rbBgrNone, u.rbBgrSolidColor, u.rbBgrGradient, u.rbPenNone, u.rbPenSolidColor})
    connect(b, &QToolButton::clicked, this, &ShapesLayerUI::OnFillModeClicked);
  connect(u.btnDefaultsBgr, &QPushButton::clicked, this, &ShapesLayerUI::OnBgrDefaults);
  connect(u.btnDefaultsPen, &QPushButton::clicked, this, &ShapesLayerUI::OnPenDefaults);
  // A palette reports in two stages: colorSelected only recolours the well, while colorFinished
  // changes the style. The wells and the recent colours below have a single signal, which goes
  // straight to the finishing slot.
  for (GUI::ColorPalette* p : {u.bgrColorPalette, u.penColorPalette}) {
    connect(p, &GUI::ColorPalette::colorSelected, this, &ShapesLayerUI::OnSCColorSelected);
    connect(p, &GUI::ColorPalette::colorFinished, this, &ShapesLayerUI::OnSCColorFinished);
  }
  for (GUI::ColorWidget* w : {u.bnBgrSolidColor, u.bnPenSolidColor}) {
    w->clickMode = kClickOpensDialog;
    connect(w, &GUI::ColorWidget::colorSelected, this, &ShapesLayerUI::OnSCColorFinished);
  }
  for (GUI::RecentColors* r : {u.bgrRecentColors, u.penRecentColors})
    connect(r, &GUI::RecentColors::ColorSelected, this, &ShapesLayerUI::OnSCColorFinished);
  connect(u.bgrGradientEdit, &GUI::GradientEdit::dataChanged, this, &ShapesLayerUI::OnGrEditChanged);
  menuButtonHost(u.btnBgrGradientType, kGradientIcons, kGradientKinds, &u.gradientKindButtons, nullptr,
                 &ShapesLayerUI::OnGrTypeChanged);
  connect(u.btnBgrReverse, &QToolButton::toggled, this, &ShapesLayerUI::OnGrReverseChanged);
  Style::setButtonIcon(u.btnBgrReverse, kReverseIcon, Style::Shape::ToolButton);
  connect(u.chBgrDither, &QCheckBox::toggled, this, &ShapesLayerUI::OnBgrDitherChanged);
  connect(u.chBgrLayerAlign, &QCheckBox::toggled, this, &ShapesLayerUI::OnBgrLayerAlignChanged);
  // The ranges in this method are set before the matching valueChanged is connected. A value
  // pushed into its new range therefore cannot arrive at a slot as an edit.
  u.vBgrGradientScale->setRange(kScaleMin, kScaleMax);
  connect(u.vBgrGradientScale, &TavroSpinBox::valueChanged, this, &ShapesLayerUI::OnBgrGradientScale);
  u.vBgrGradientRotate->setClockwise(false);
  connect(u.vBgrGradientRotate, &TavroAngleParam::valueChanged, this, &ShapesLayerUI::OnBgrGradientRotate);
  u.vBgrOpacity->setRange(0, 100);
  connect(u.vBgrOpacity, &GUI::Param::valueChanged, this, &ShapesLayerUI::OnOpacityChanged);
  u.vBgrSmooth->setRange(0, 100);
  connect(u.vBgrSmooth, &GUI::Param::valueChanged, this, &ShapesLayerUI::OnGrSmoothChanged);
  menuButtonHost(u.btnPenStyle, kPenStyleIcons, 5, &u.penStyleButtons, nullptr, &ShapesLayerUI::OnPenStyle);
  menuButtonHost(u.btnPenCapStyle, kCapIcons, 3, nullptr, &u.capButtons, &ShapesLayerUI::OnPenCapStyle);
  menuButtonHost(u.btnPenJoinStyle, kJoinIcons, 3, nullptr, &u.joinButtons, &ShapesLayerUI::OnPenJoinStyle);
  const QFrame::Shadow shadow = GUI::alwaysTrue() ? QFrame::Plain : QFrame::Sunken;
  u.line->setFrameShadow(shadow);
  u.line_2->setFrameShadow(shadow);
  u.vPenWidth->setRange(1, kPenWidthMax);
  connect(u.vPenWidth, &GUI::Param::valueChanged, this, &ShapesLayerUI::OnPenWidthChanged);
  // Chosen before currentChanged is connected, so building the panel does not run OnTabChanged and
  // its saving and loading of recent colours.
  u.tbFillMode->setCurrentIndex(0);
  connect(u.tbFillMode, &QTabWidget::currentChanged, this, &ShapesLayerUI::OnTabChanged);
  UpdateControls();
}

// The workspace must not be null. The transaction is opened before the layer is asked for, so that
// the layer change falls between the begin and the commit or rollback in accept.
void ShapesLayerUI::start(WorkSpace* ws) {
  m_workspace = ws;
  ws->TransactionBegin(kStepName, QString(), kTransactionFlags);
  SetupControls();
  // The edit style is a copy of the source's. Without source data it keeps the values it was built
  // with, and the second UpdateControls below shows whichever applies.
  if (m_sourceLayer && m_sourceLayer->Data()) m_editStyle = m_sourceLayer->Data()->style;
  if (m_sourceLayer) {
    Layer::ptr_t& slot = ws->ChangeLayer(ws->ChangeData(), m_sourceLayer->id(), 0);
    // Null when the slot holds another kind of layer. The panel still opens then, but m_holder is
    // not taken either, and OnLayerInvalidate returns at its first test.
    m_layer = dynamic_cast<ShapesLayer*>(slot.get());
  }
  if (m_layer) {
    m_layer->DataForChange();
    m_holder = m_layer->DetachData();
  }
  // The unique flag keeps a repeated start from connecting twice, which would run the handler
  // twice per edit. The connection type stays automatic, so on the panel's own thread the emit
  // calls OnLayerInvalidate directly and the layer is redrawn before the slot that emitted
  // returns.
  connect(this, &ShapesLayerUI::DefferedUpdate, this, &ShapesLayerUI::OnLayerInvalidate, Qt::UniqueConnection);
  UpdateControls();
}

// Ends the edit. Without a workspace or an open transaction there is nothing to end and the call
// does nothing.
void ShapesLayerUI::accept(bool ok) {
  if (!m_workspace || !m_workspace->InTransaction()) return;
  // Compares the final style with the source's, not whether anything was touched: a pen width
  // moved from 3 to 5 and back to 3 counts as unchanged. Such an edit is rolled back even on OK,
  // so it leaves no undo step behind. Without source data the edit never counts as unchanged.
  const bool unchanged = m_sourceLayer && m_sourceLayer->Data() && m_editStyle == m_sourceLayer->Data()->style;
  if (!ok || unchanged)
    m_workspace->TransactionRollback();
  else
    m_workspace->TransactionCommit();
}

// Applies the edit style to the data in m_holder and redraws. The region it publishes joins the
// layer's bounds before the change with what was drawn after it; with the new area alone, a stroke
// that got thinner would leave its old edge on screen.
void ShapesLayerUI::OnLayerInvalidate() {
  if (!m_holder || !m_layer || !m_workspace) return;
  // Slots may emit without a real change, as OnFillModeClicked does when the chosen mode is
  // clicked again. The comparison here saves the redraw.
  if (m_editStyle == m_holder->style) return;
  using Point = Layer::Point;
  using Rect = Layer::Rect;
  const Point origin = m_layer->dataOrigin();
  Tavro::Detail::Region region;
  region.add(m_layer->Bounds().translated(origin.x, origin.y));
  // The outset and the shape bounds are measured while m_holder still has the old style. Read
  // after the assignment below, the outset would equal the new one and the fit would never run.
  const int outsetBefore = m_holder->StrokeOutset();
  const Rect shapeBounds = m_layer->ShapeBounds(m_drawContext, true);
  m_holder->style = m_editStyle;
  if (m_holder->StrokeOutset() != outsetBefore)
    ShapesLayer::FitToOutset(*m_holder, *m_layer, shapeBounds, m_drawContext);
  const DocumentData::ptr_t& doc = m_workspace->Document();
  // Without a document the canvas is an invalid QSize, not an empty one: width and height are -1.
  const QSize canvas = doc ? QSize(doc->Width(), doc->Height()) : QSize();
  Tavro::Detail::Region drawn;
  // The origin is read again, because the fit above receives the layer and the earlier value may
  // no longer hold.
  const Point after = m_layer->dataOrigin();
  ShapesLayer::drawShapes(*m_holder, canvas, after, m_drawContext, &drawn);
  // The drawn rectangles are relative to the data's origin and the region is not. With an origin
  // of (10, 20), a rectangle at (0, 0) is added at (10, 20), in the same coordinates as the old
  // bounds added above.
  for (const Rect& r : drawn.rects()) {
    const Rect moved = (after.x != 0 || after.y != 0) ? r.translated(after.x, after.y) : r;
    region.add(moved);
  }
  // m_sourceLayer needs no test here: start sets m_layer only when there is a source layer, and a
  // null m_layer has already returned.
  m_workspace->UpdateLayerRegion(m_sourceLayer->id(), m_workspace->CurrentChannelSet() | kLayerChangeFlags, region,
                                 true);
  m_workspace->NotifyChanges(kPublishLayer);
}

// Shows the whole style on both pages, whichever tab is in front. Controls are set inside quietly,
// so no slot runs and no DefferedUpdate follows; a caller that changed the style has to emit it
// itself, as the two defaults slots do.
void ShapesLayerUI::UpdateControls() {
  if (!started()) return;
  Form& u = m_ui;
  const sShapesStyle& s = *m_style;
  // The mode buttons are separate checkable buttons, not an exclusive group, so each is set from
  // the style. A fill mode other than 0, 1 or 2 leaves all three unchecked.
  quietly(u.rbBgrNone, [&] { u.rbBgrNone->setChecked(s.fillMode == 0); });
  quietly(u.rbBgrSolidColor, [&] { u.rbBgrSolidColor->setChecked(s.fillMode == 1); });
  quietly(u.rbBgrGradient, [&] { u.rbBgrGradient->setChecked(s.fillMode == 2); });
  quietly(u.bnBgrSolidColor, [&] { u.bnBgrSolidColor->setColor(s.fillColor); });
  quietly(u.bgrGradientEdit, [&] { u.bgrGradientEdit->setGradient(s.gradient); });
  // A kind outside the table keeps the button's icon.
  if (s.gradientType >= 0 && s.gradientType < kGradientKinds)
    Style::setButtonIcon(u.btnBgrGradientType, m_gradientIcons[size_t(s.gradientType)], Style::Shape::ToolButton);
  quietly(u.btnBgrReverse, [&] { u.btnBgrReverse->setChecked(s.reverse != 0); });
  quietly(u.chBgrDither, [&] { u.chBgrDither->setChecked(s.dither != 0); });
  quietly(u.chBgrLayerAlign, [&] { u.chBgrLayerAlign->setChecked(s.alignWithLayer != 0); });
  quietly(u.vBgrGradientScale, [&] { u.vBgrGradientScale->setValue(roundAway(s.scale * kPercent)); });
  // The control shows whole degrees and drops the fraction: 45.7 appears as 45. The style keeps
  // 45.7 until the user turns the control, since the blocked signal does not write the shown value
  // back.
  quietly(u.vBgrGradientRotate, [&] { u.vBgrGradientRotate->setValue(int(s.angle)); });
  quietly(u.vBgrOpacity, [&] { u.vBgrOpacity->setValue(s.opacity); });
  quietly(u.vBgrSmooth, [&] { u.vBgrSmooth->setValue(s.gradient.smoothness); });
  quietly(u.rbPenNone, [&] { u.rbPenNone->setChecked(s.penMode == 0); });
  quietly(u.rbPenSolidColor, [&] { u.rbPenSolidColor->setChecked(s.penMode == 1); });
  quietly(u.bnPenSolidColor, [&] { u.bnPenSolidColor->setColor(s.penColor); });
  // Found by value because the style stores Qt's enum values, not table positions. As with the
  // gradient kind, a value that is not in the table keeps the icon already shown.
  const int cap = indexOf(kCaps, 3, s.capStyle);
  if (cap >= 0) Style::setButtonIcon(u.btnPenCapStyle, kCapIcons[cap], Style::Shape::ToolButton);
  const int join = indexOf(kJoins, 3, s.joinStyle);
  if (join >= 0) Style::setButtonIcon(u.btnPenJoinStyle, kJoinIcons[join], Style::Shape::ToolButton);
  const int line = indexOf(kPenStyles, 5, s.penStyle);
  if (line >= 0) Style::setButtonIcon(u.btnPenStyle, kPenStyleIcons[line], Style::Shape::ToolButton);
  quietly(u.vPenWidth, [&] { u.vPenWidth->setValue(s.penWidth); });
  UpdateEnabled();
}

// Covers the current page only. OnTabChanged calls it again after a switch, which brings the other
// page up to date before it is used. The mode and defaults buttons are left out, so a page set to
// no colour can still be switched back.
void ShapesLayerUI::UpdateEnabled() {
  if (!started()) return;
  Form& u = m_ui;
  const sShapesStyle& s = *m_style;
  if (u.tbFillMode->currentIndex() != 0) {
    const bool on = s.penMode != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{u.penColorPalette, u.bnPenSolidColor, u.penRecentColors,
                                                      u.vPenWidth, u.btnPenCapStyle, u.btnPenJoinStyle, u.btnPenStyle})
      w->setEnabled(on);
    return;
  }
  const bool solid = s.fillMode == 1;
  // Any mode but 0 and 1 counts as a gradient here. In mode 0 both flags are false and the
  // palette, the gradient's settings and the opacity are all disabled.
  const bool grad = s.fillMode != 0 && s.fillMode != 1;
  for (QWidget* w : std::initializer_list<QWidget*>{u.bgrColorPalette, u.bnBgrSolidColor, u.bgrRecentColors})
    w->setEnabled(solid);
  for (QWidget* w : std::initializer_list<QWidget*>{u.bgrGradientEdit, u.btnBgrGradientType, u.btnBgrReverse,
                                                    u.chBgrDither, u.chBgrLayerAlign, u.sBgrGradientScale,
                                                    u.vBgrGradientScale, u.vBgrGradientRotate, u.vBgrSmooth})
    w->setEnabled(grad);
  u.vBgrOpacity->setEnabled(solid || grad);
}

// Serves the five mode buttons of both pages: the tab picks the style field and the sender picks
// the value. An unknown sender changes nothing.
void ShapesLayerUI::OnFillModeClicked() {
  Form& u = m_ui;
  QObject* from = sender();
  if (u.tbFillMode->currentIndex() != 0) {
    if (from == u.rbPenNone)
      m_style->penMode = 0;
    else if (from == u.rbPenSolidColor)
      m_style->penMode = 1;
    // A click has already toggled the button when this slot runs, so clicking the chosen mode
    // would leave it unchecked. Setting the checks from the style turns it back on and turns the
    // other button off.
    quietly(u.rbPenNone, [&] { u.rbPenNone->setChecked(m_style->penMode == 0); });
    quietly(u.rbPenSolidColor, [&] { u.rbPenSolidColor->setChecked(m_style->penMode == 1); });
  } else {
    if (from == u.rbBgrNone)
      m_style->fillMode = 0;
    else if (from == u.rbBgrSolidColor)
      m_style->fillMode = 1;
    else if (from == u.rbBgrGradient)
      m_style->fillMode = 2;
    quietly(u.rbBgrNone, [&] { u.rbBgrNone->setChecked(m_style->fillMode == 0); });
    quietly(u.rbBgrSolidColor, [&] { u.rbBgrSolidColor->setChecked(m_style->fillMode == 1); });
    quietly(u.rbBgrGradient, [&] { u.rbBgrGradient->setChecked(m_style->fillMode == 2); });
  }
  UpdateEnabled();
  emit DefferedUpdate();
}

// Runs while a palette colour is still being chosen: only the well changes, so neither the style
// nor the layer is touched until OnSCColorFinished.
void ShapesLayerUI::OnSCColorSelected(DataStorage::ColorExchange color) {
  if (!started()) return;
  (m_ui.tbFillMode->currentIndex() == 0 ? m_ui.bnBgrSolidColor : m_ui.bnPenSolidColor)->setColor(color);
}

void ShapesLayerUI::OnSCColorFinished(DataStorage::ColorExchange color) {
  if (!started()) return;
  // Tells OnTabChanged and hideEvent that the list of recent colours has something to save.
  m_recentColorsChanged = true;
  // The style gets the colour after a pass through QColor, while the well and the recent colours
  // get it as it was picked.
  const DataStorage::ColorExchange rgb(color.toQColor());
  const bool fill = m_ui.tbFillMode->currentIndex() == 0;
  if (fill)
    m_style->fillColor = rgb;
  else
    m_style->penColor = rgb;
  (fill ? m_ui.bnBgrSolidColor : m_ui.bnPenSolidColor)->setColor(color);
  (fill ? m_ui.bgrRecentColors : m_ui.penRecentColors)->PushColor(color);
  emit DefferedUpdate();
}

void ShapesLayerUI::OnGrEditChanged() {
  const sGradient& edited = m_ui.bgrGradientEdit->gradient();
  if (sameGradient(edited, m_style->gradient)) return;
  // Only the stops and the smoothness come from the editor; anything else in the style's gradient
  // stays as it was.
  m_style->gradient.stops = edited.stops;
  m_style->gradient.smoothness = edited.smoothness;
  emit DefferedUpdate();
}

void ShapesLayerUI::OnGrTypeChanged() {
  const int t = sender() ? sender()->property("type").toInt() : 0;
  if (t == m_style->gradientType) return;
  // The style takes the value even when it lies outside the icon table; the test below only guards
  // the table access.
  m_style->gradientType = t;
  if (t >= 0 && t < kGradientKinds)
    Style::setButtonIcon(m_ui.btnBgrGradientType, m_gradientIcons[size_t(t)], Style::Shape::ToolButton);
  emit DefferedUpdate();
}

void ShapesLayerUI::OnGrReverseChanged(bool on) {
  if (changed(m_style->reverse, on)) emit DefferedUpdate();
}

void ShapesLayerUI::OnBgrDitherChanged(bool on) {
  if (changed(m_style->dither, on)) emit DefferedUpdate();
}

void ShapesLayerUI::OnBgrLayerAlignChanged(bool on) {
  if (changed(m_style->alignWithLayer, on)) emit DefferedUpdate();
}

void ShapesLayerUI::OnBgrGradientScale(int value) {
  // The divisor is a double, so 75 gives 0.75 and not 0. Choosing 33 again when the style holds
  // 0.33 stays within the tolerance and causes no redraw.
  if (movedBeyondTolerance(m_style->scale, std::clamp(value, kScaleMin, kScaleMax) / kPercent)) emit DefferedUpdate();
}

void ShapesLayerUI::OnBgrGradientRotate(int value) {
  if (movedBeyondTolerance(m_style->angle, value)) emit DefferedUpdate();
}

void ShapesLayerUI::OnGrSmoothChanged(int value) {
  if (value == m_style->gradient.smoothness) return;
  // Stored before the editor is updated. If the editor answers with dataChanged, OnGrEditChanged
  // finds the same gradient in the style and stops, so the edit is not applied twice.
  m_style->gradient.smoothness = value;
  // The editor's later changes must carry the new smoothness.
  m_ui.bgrGradientEdit->setGradient(m_style->gradient);
  emit DefferedUpdate();
}

void ShapesLayerUI::OnBgrDefaults() {
  if (m_ui.tbFillMode->currentIndex() != 0) return;
  const sShapesStyle d;
  m_style->gradient.stops = d.gradient.stops;
  m_style->gradient.smoothness = d.gradient.smoothness;
  // fillMode is not in the list, so the page keeps its mode: a gradient goes back to the default
  // stops but remains a gradient.
  resetToDefaults(*m_style, &sShapesStyle::gradientType, &sShapesStyle::opacity, &sShapesStyle::gradientReserved,
                  &sShapesStyle::reverse, &sShapesStyle::dither, &sShapesStyle::offsetX, &sShapesStyle::offsetY,
                  &sShapesStyle::angle, &sShapesStyle::scale, &sShapesStyle::alignWithLayer, &sShapesStyle::fillColor);
  // Because this blocks the controls' signals, resetting many fields leads to one DefferedUpdate,
  // the one below, and one redraw.
  UpdateControls();
  emit DefferedUpdate();
}

void ShapesLayerUI::OnOpacityChanged(int value) {
  if (changed(m_style->opacity, value)) emit DefferedUpdate();
}

void ShapesLayerUI::OnPenStyle() {
  if (pickPenEntry(sender(), kPenStyles, kPenStyleIcons, 5, m_style->penStyle, m_ui.btnPenStyle)) emit DefferedUpdate();
}

void ShapesLayerUI::OnPenCapStyle() {
  if (pickPenEntry(sender(), kCaps, kCapIcons, 3, m_style->capStyle, m_ui.btnPenCapStyle)) emit DefferedUpdate();
}

void ShapesLayerUI::OnPenJoinStyle() {
  if (pickPenEntry(sender(), kJoins, kJoinIcons, 3, m_style->joinStyle, m_ui.btnPenJoinStyle)) emit DefferedUpdate();
}

void ShapesLayerUI::OnPenWidthChanged(int value) {
  if (changed(m_style->penWidth, value)) emit DefferedUpdate();
}

void ShapesLayerUI::OnPenDefaults() {
  if (m_ui.tbFillMode->currentIndex() != 1) return;
  // penMode is left out, so a stroke that is switched off stays off with its other settings reset.
  resetToDefaults(*m_style, &sShapesStyle::penStyle, &sShapesStyle::capStyle, &sShapesStyle::joinStyle,
                  &sShapesStyle::penWidth, &sShapesStyle::penColor, &sShapesStyle::penReserved);
  UpdateControls();
  emit DefferedUpdate();
}

// The index is that of the tab just opened. Both pages keep their recent colours in the same
// settings group, so the row being left is saved first and the row now shown is loaded from it; a
// colour picked for the fill thus turns up among the stroke's recent colours. Loading first would
// miss it.
void ShapesLayerUI::OnTabChanged(int index) {
  AppServices* app = AppServices::current();
  // The flag is cleared only when there are application services to save through; otherwise it
  // stays set for a later tab change or hide.
  if (m_recentColorsChanged && app) {
    m_recentColorsChanged = false;
    SettingsGroupRW group = app->settings(QString());
    if (index != 0) {
      m_ui.bgrRecentColors->save(group);
      m_ui.penRecentColors->load(group);
    } else {
      m_ui.penRecentColors->save(group);
      m_ui.bgrRecentColors->load(group);
    }
  }
  UpdateEnabled();
}

void ShapesLayerUI::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!started()) return;
  // Both rows are about to be loaded afresh from the settings, so nothing is waiting to be saved.
  m_recentColorsChanged = false;
  if (AppServices* app = AppServices::current()) {
    const SettingsGroupRW group = app->settings(QString());
    m_ui.bgrRecentColors->load(group);
    m_ui.penRecentColors->load(group);
  }
}

void ShapesLayerUI::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Before start there are no rows to save, and without a new colour the settings already hold the
  // list.
  if (!started() || !m_recentColorsChanged) return;
  m_recentColorsChanged = false;
  if (AppServices* app = AppServices::current()) {
    // Saving the current page's row is enough: with application services present, a tab change has
    // already saved the other row's new colours and loaded them into this one.
    SettingsGroupRW group = app->settings(QString());
    (m_ui.tbFillMode->currentIndex() == 0 ? m_ui.bgrRecentColors : m_ui.penRecentColors)->save(group);
  }
}

}  // namespace Tavro::Document
