/*
 * Turns one constant list of tool specifications into the filter's live tool table and moves
 * option values between that table and the panel's widgets. buildToolTable creates the actions,
 * points entries at their view tools and binds options to panel controls; the control functions
 * then work on those bindings. Several tools bind the same widget with different ranges and
 * defaults, so a tool's value lives in its binding and not in the widget. Widgets are told apart
 * by class name, so a new widget class needs its own branches in the functions that read, write
 * and set ranges.
 */
#include "retouch/tools/BriselToolTable.h"

#include "gui/PowerParam.h"
#include "gui/TavroParam.h"
#include "gui/TavroParamDouble.h"
#include "gui/colorButton.h"
#include "gui/docking/ToolPalette.h"
#include "retouch/panel/TonePalette.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/tools/StampTool.h"
#include "style/StyleIcons.h"
#include "view/PenTool.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QSpinBox>

#include <algorithm>

namespace Tavro::Document::Filters {

namespace {

constexpr const char* kOwnContext = "BriselTools";
constexpr const char* kSharedTextContext = "UndoRedo";
constexpr const char* kSharedHintContext = "DocumentTools";
constexpr const char* kPaletteName = "Tools";
// Given as the pivot of the size and scale bindings. applyBindingRange passes it on for a
// PowerParam and ignores it for other classes.
constexpr int kSizePivot = 100;

// One row of the constant list. A null text marks a separator, for which buildToolTable uses
// nothing but the id. The strings are literals, so table entries and ToolName records can keep the
// bare pointers.
struct EntrySpec {
  int id;
  const char* text;
  const char* icon;
  const char* hint;
  bool ownContext;
  bool expressHidden;
  int task;
};

// Creation order; the table itself is ordered by id.
constexpr EntrySpec kEntries[] = {
    {kToolPreviewBox, QT_TRANSLATE_NOOP("BriselTools", "Preview Box"), "tools/ns_preview",
     QT_TRANSLATE_NOOP("BriselTools", "btnPreviewBox_HINT"), true, false, kToolTaskNone},
    {kToolEffectArea, QT_TRANSLATE_NOOP("BriselTools", "Effect Area"), "tools/brush_plus",
     QT_TRANSLATE_NOOP("BriselTools", "btnEffectArea_HINT"), true, true, kToolTaskRunPen},
    {kToolNoEffectArea, QT_TRANSLATE_NOOP("BriselTools", "No Effect Area"), "tools/brush_minus",
     QT_TRANSLATE_NOOP("BriselTools", "btnNoEffectArea_HINT"), true, true, kToolTaskRunPen},
    {kToolEraser, QT_TRANSLATE_NOOP("BriselTools", "Eraser"), "tools/erase",
     QT_TRANSLATE_NOOP("BriselTools", "btnEraser_HINT"), true, true, kToolTaskRunPen},
    {kToolSeparator1, nullptr, nullptr, nullptr, true, false, kToolTaskNone},
    {kToolHistoryBrush, QT_TRANSLATE_NOOP("BriselTools", "History Brush"), "tools/history_brush",
     QT_TRANSLATE_NOOP("BriselTools", "HistoryBrush_HINT"), true, false, kToolTaskRunPen},
    {kToolSpotRemover, QT_TRANSLATE_NOOP("BriselTools", "Spot Remover"), "tools/spot_remover",
     QT_TRANSLATE_NOOP("BriselTools", "btnSpotRemover_HINT"), true, false, kToolTaskRunPen},
    {kToolTeeth, QT_TRANSLATE_NOOP("BriselTools", "Bleaching of a teeth"), "tools/tooth_brush",
     QT_TRANSLATE_NOOP("BriselTools", "btnTeethBrush_HINT"), true, false, kToolTaskRunPen},
    {kToolRedEye, QT_TRANSLATE_NOOP("BriselTools", "Red Eye Correction"), "tools/red_eye_rem",
     QT_TRANSLATE_NOOP("BriselTools", "btnRedEyeTool_HINT"), true, false, kToolTaskRunPen},
    {kToolBlur, QT_TRANSLATE_NOOP("BriselTools", "Blur Tool"), "tools/blur",
     QT_TRANSLATE_NOOP("BriselTools", "BlurTool_HINT"), true, false, kToolTaskRunPen},
    {kToolVexlar, QT_TRANSLATE_NOOP("UndoRedo", "Vexlar Brush"), "tools/healing_stamp",
     QT_TRANSLATE_NOOP("DocumentTools", "VexlarBrush_HINT"), false, true, kToolTaskRunPen},
    {kToolSeparator2, nullptr, nullptr, nullptr, true, false, kToolTaskNone},
    {kToolHand, QT_TRANSLATE_NOOP("UndoRedo", "Hand Tool"), "tools/hand",
     QT_TRANSLATE_NOOP("DocumentTools", "HandTool_HINT"), false, false, kToolTaskNone},
    {kToolZoom, QT_TRANSLATE_NOOP("UndoRedo", "Zoom Tool"), "tools/zoom",
     QT_TRANSLATE_NOOP("DocumentTools", "ZoomTool_HINT"), false, false, kToolTaskNone},
};

// retranslateToolEntry makes the same choice from ownContext. The two have to change together, or
// toolNames would name a context in which the action's text is not looked up.
const char* textContextOf(const EntrySpec& spec) {
  return spec.ownContext ? kOwnContext : kSharedTextContext;
}
const char* hintContextOf(const EntrySpec& spec) {
  return spec.ownContext ? kOwnContext : kSharedHintContext;
}

// Starts the binding with its value equal to its default. Without a row of its own the control
// itself is shown or hidden; options that sit in a larger row pass that row instead.
OptionBinding binding(QWidget* control, int optionId, const QVariant& defaultValue, int minimum = 0, int maximum = 0,
                      int pivot = 0, QWidget* row = nullptr) {
  OptionBinding b;
  b.control = control;
  b.row = row ? row : control;
  b.optionId = optionId;
  b.defaultValue = defaultValue;
  b.value = defaultValue;
  b.minimum = minimum;
  b.maximum = maximum;
  b.pivot = pivot;
  return b;
}

// Tools share pen objects: teeth, blur and history brush all get retouchPen. A pen pointer
// therefore does not identify the tool; the entry's id does. Ids without a case keep null
// pointers.
void setTools(ToolEntry& e, const ToolTableTools& t) {
  switch (e.id) {
  case kToolPreviewBox: e.tool = t.previewTool; break;
  case kToolEffectArea:
  case kToolNoEffectArea:
  case kToolEraser: e.pen = t.maskPen; break;
  case kToolTeeth:
  case kToolBlur:
  case kToolHistoryBrush: e.pen = t.retouchPen; break;
  case kToolRedEye:
  case kToolSpotRemover: e.pen = t.spotPen; break;
  case kToolVexlar: e.stamp = t.cloneTool; break;
  case kToolHand: e.tool = t.handTool; break;
  case kToolZoom: e.tool = t.zoomTool; break;
  default: break;
  }
  // A pen or the clone brush is also the view tool the window activates.
  if (e.pen) e.tool = e.pen;
  if (e.stamp) e.tool = e.stamp;
}

// The numbers after the option id are default, minimum, maximum and pivot, so the Spot Remover's
// patch starts at 20 and runs from 7 to 200. Preview Box, Hand and Zoom get no bindings, which
// makes restoreToolDefaults answer false for them.
void addBindings(ToolEntry& e, const ToolControls& c) {
  QList<OptionBinding>& o = e.options;
  switch (e.id) {
  case kToolEffectArea:
  case kToolNoEffectArea:
  case kToolEraser:
    // The three mask brushes differ in just this default: the Eraser starts at 200, the two area
    // brushes at 100.
    o.append(binding(c.penSize, kOptBrushSize, e.id == kToolEraser ? 200 : 100, 1, 1000, kSizePivot));
    o.append(binding(c.penHard, kOptHardness, 50, 0, 100));
    o.append(binding(c.penPress, kOptPressure, 100, 1, 100));
    break;
  case kToolHistoryBrush:
    // The default 0 is a combo box index. The zero range is unused for a combo box, since
    // applyBindingRange has no branch for that class.
    o.append(binding(c.fromCombo, kOptRestoreFrom, 0, 0, 0, 0, c.fromRow));
    o.append(binding(c.penSize, kOptBrushSize, 200, 1, 2000, kSizePivot));
    o.append(binding(c.penHard, kOptHardness, 50, 0, 100));
    o.append(binding(c.penOpacity, kOptOpacity, 100, 1, 100));
    break;
  case kToolSpotRemover: o.append(binding(c.patchSize, kOptPatchSize, 20, 7, 200)); break;
  case kToolTeeth:
    o.append(binding(c.penSize, kOptBrushSize, 100, 20, 200, kSizePivot));
    o.append(binding(c.edgeSmooth, kOptEdgeSmooth, 5, 0, 10));
    o.append(binding(c.tolerance, kOptTolerance, 50, 0, 100));
    o.append(binding(c.penOpacity, kOptOpacity, 30, 10, 100));
    break;
  case kToolRedEye: o.append(binding(c.patchSize, kOptPatchSize, 40, 10, 300)); break;
  case kToolBlur: {
    o.append(binding(c.penSize, kOptBrushSize, 100, 1, 200, kSizePivot));
    o.append(binding(c.penHard, kOptHardness, 50, 0, 100));
    // The integer range 1 to 50 and the double range 0.1 to 5.0 describe the same scale in steps
    // of 0.1. Changing one of them means changing the other and the decimals too.
    OptionBinding radius = binding(c.blurRadius, kOptBlurRadius, 2.0, 1, 50);
    radius.doubleMinimum = 0.1;
    radius.doubleMaximum = 5.0;
    radius.decimals = 1;
    o.append(radius);
    break;
  }
  case kToolVexlar:
    o.append(binding(c.penSize, kOptBrushSize, 100, 10, 500, kSizePivot));
    o.append(binding(c.aligned, kOptAligned, false));
    // Both flip options name the same row, so showing or hiding the row for one of them affects
    // the other as well.
    o.append(binding(c.flipH, kOptFlipH, false, 0, 0, 0, c.flipRow));
    o.append(binding(c.flipV, kOptFlipV, false, 0, 0, 0, c.flipRow));
    o.append(binding(c.penScale, kOptScale, 100, 20, 400, kSizePivot));
    break;
  default: break;
  }
}

}  // namespace

// Works in two passes: the first creates entries in list order, the second walks the map by id and
// finishes the actions that belong to tools.
void buildToolTable(ToolTable& table, const ToolControls& controls, const ToolTableTools& tools,
                    QObject* actionParent) {
  table.clear();
  for (const EntrySpec& spec : kEntries) {
    ToolEntry e;
    if (!spec.text) {
      // The entry's own id stays 0 although its map key is 5 or 13. That 0 is what makes
      // retranslateToolEntry skip separators, whose text and hint are null.
      e.action = new QAction(actionParent);
      e.action->setSeparator(true);
      table[spec.id] = e;
      continue;
    }
    // The action starts without text; retranslateToolEntry fills it in below, so first build and
    // language change share one path.
    e.action = new QAction(Style::iconByPrefix(QString::fromLatin1(spec.icon), QSize()), QString(), actionParent);
    e.text = spec.text;
    e.hint = spec.hint;
    e.ownContext = spec.ownContext;
    e.task = spec.task;
    e.id = spec.id;
    e.expressHidden = spec.expressHidden;
    setTools(e, tools);
    addBindings(e, controls);
    table[spec.id] = e;
  }
  for (auto& [id, e] : table) {
    if (!e.action || e.action->isSeparator()) continue;
    e.action->setCheckable(true);
    retranslateToolEntry(e);
    // The id travels with the action, so a handler that receives the action can find its table
    // entry.
    e.action->setData(e.id);
  }
  table.at(kToolPreviewBox).action->setChecked(true);
}

void retranslateToolEntry(const ToolEntry& entry) {
  if (!entry.action || entry.id == 0) return;
  const char* textContext = entry.ownContext ? kOwnContext : kSharedTextContext;
  const char* hintContext = entry.ownContext ? kOwnContext : kSharedHintContext;
  entry.action->setText(QCoreApplication::translate(textContext, entry.text));
  entry.action->setStatusTip(QCoreApplication::translate(hintContext, entry.hint));
}

void retranslateToolTable(const ToolTable& table) {
  for (const auto& [id, e] : table) retranslateToolEntry(e);
}

// Separators are added along with the tools, and their map key decides where they land: key 13
// puts the second one between History Brush (12) and Hand (18).
GUI::ToolPalette* makeToolPalette(const ToolTable& table) {
  auto* palette = new GUI::ToolPalette(kPaletteName);
  for (const auto& [id, e] : table) {
    if (e.action) palette->addAction(e.action);
  }
  return palette;
}

// Compares the exact class name from the meta-object, and the static_casts rest on that match. A
// subclass with its own Q_OBJECT reports another name and falls through without a range, as check
// boxes and combo boxes do.
void applyBindingRange(const OptionBinding& b) {
  QWidget* c = b.control;
  if (!c) return;
  const QByteArray cls = c->metaObject()->className();
  if (cls == "TavroParam") {
    static_cast<TavroParam*>(c)->setRange(b.minimum, b.maximum);
  } else if (cls == "QSpinBox") {
    static_cast<QSpinBox*>(c)->setRange(b.minimum, b.maximum);
  } else if (cls == "TavroParamDouble") {
    auto* p = static_cast<TavroParamDouble*>(c);
    p->setRange(b.minimum, b.maximum);
    p->setDoubleRange(b.decimals, b.doubleMinimum, b.doubleMaximum);
  } else if (cls == "PowerParam") {
    static_cast<PowerParam*>(c)->setRange(b.minimum, b.maximum, b.pivot);
  }
}

// Reads the widget's present state, not b.value. The type in the answer follows the class: int,
// double, bool or colour. A null control or an unlisted class gives an invalid QVariant.
QVariant readBindingControl(const OptionBinding& b) {
  QWidget* c = b.control;
  if (!c) return QVariant();
  const QByteArray cls = c->metaObject()->className();
  if (cls == "TavroParam") return static_cast<TavroParam*>(c)->value();
  if (cls == "QSpinBox") return static_cast<QSpinBox*>(c)->value();
  if (cls == "TavroParamDouble") return static_cast<TavroParamDouble*>(c)->doubleValue();
  if (cls == "PowerParam") return static_cast<PowerParam*>(c)->value();
  if (cls == "QCheckBox") return static_cast<QCheckBox*>(c)->isChecked();
  if (cls == "QComboBox") return static_cast<QComboBox*>(c)->currentIndex();
  if (cls == "TonePalette") return static_cast<TonePalette*>(c)->color();
  if (cls == "colorButton") return static_cast<colorButton*>(c)->color();
  return QVariant();
}

void writeControlValue(QWidget* c, const QVariant& value) {
  if (!c) return;
  const QByteArray cls = c->metaObject()->className();
  // A value that cannot become a colour yields an invalid QColor.
  const auto asColor = [&value] { return value.canConvert<QColor>() ? value.value<QColor>() : QColor(); };
  // With signals blocked, slots connected to the control do not run, so the caller has to bring
  // any dependent state up to date itself.
  c->blockSignals(true);
  if (cls == "TavroParam")
    static_cast<TavroParam*>(c)->setIntValue(value.toInt());
  else if (cls == "TavroParamDouble")
    static_cast<TavroParamDouble*>(c)->setDoubleValue(value.toDouble());
  else if (cls == "QCheckBox")
    static_cast<QCheckBox*>(c)->setChecked(value.toBool());
  else if (cls == "QSpinBox")
    static_cast<QSpinBox*>(c)->setValue(value.toInt());
  else if (cls == "QComboBox")
    static_cast<QComboBox*>(c)->setCurrentIndex(value.toInt());
  else if (cls == "TonePalette")
    static_cast<TonePalette*>(c)->setColor(asColor());
  else if (cls == "colorButton")
    static_cast<colorButton*>(c)->setColor(asColor());
  else if (cls == "PowerParam")
    static_cast<PowerParam*>(c)->setValue(value.toInt());
  c->blockSignals(false);
}

// Sets the stored values before touching widgets, so table and panel agree on return. Ranges are
// not applied here: the controls should already carry this tool's range, because a QSpinBox, for
// one, clamps setValue to the range it has.
bool restoreToolDefaults(ToolEntry& entry) {
  if (entry.options.isEmpty()) return false;
  for (OptionBinding& b : entry.options) b.value = b.defaultValue;
  for (const OptionBinding& b : entry.options) writeControlValue(b.control, b.value);
  return true;
}

// Works from the constant list alone, so it needs neither a built table nor any widgets.
std::vector<ToolName> toolNames() {
  std::vector<ToolName> names;
  for (const EntrySpec& spec : kEntries)
    if (spec.text) names.push_back({spec.id, spec.text, textContextOf(spec), spec.hint, hintContextOf(spec)});
  // The list is in creation order, hence the sort to match the id order in which the palette shows
  // the tools.
  std::sort(names.begin(), names.end(), [](const ToolName& a, const ToolName& b) { return a.id < b.id; });
  return names;
}

}  // namespace Tavro::Document::Filters
