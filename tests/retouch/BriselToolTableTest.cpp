// The retouch tool table: entries, palette order, the one checked action,
// translation contexts, option bindings with their ranges and defaults, and
// the control operations by class name.
#include "PanelTestSupport.h"
#include "gui/docking/ToolPalette.h"
#include "retouch/tools/BriselToolTable.h"
#include "retouch/tools/StampTool.h"
#include "view/MoveTool.h"
#include "view/PenTool.h"
#include "view/PreviewRectTool.h"
#include "view/ZoomTool.h"

#include <QCoreApplication>
#include <QToolButton>
#include <QTranslator>

namespace {

using namespace Tavro::Document::Filters;
using PanelTest::BuiltPanel;

class ContextTranslator : public QTranslator {
public:
  QString translate(const char* context, const char* source, const char*, int) const override {
    return QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(source);
  }
  bool isEmpty() const override { return false; }
};

struct Table {
  Table() {
    table.clear();
    buildToolTable(table, panel.owner.toolControls(), tools, &parent);
  }
  BuiltPanel panel;
  QObject parent;
  ToolTableTools tools;
  ToolTable table;
};

TEST(BriselToolTable, EntriesInIdOrderWithOneCheckedAction) {
  Table t;
  std::vector<int> ids;
  for (const auto& [id, e] : t.table) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 18, 19}));
  int checked = 0;
  for (const auto& [id, e] : t.table) {
    ASSERT_NE(e.action, nullptr) << id;
    EXPECT_EQ(e.action->parent(), &t.parent);
    if (e.action->isChecked()) ++checked;
    if (id == 5 || id == 13) {
      EXPECT_TRUE(e.action->isSeparator());
      EXPECT_FALSE(e.action->isCheckable());
      EXPECT_TRUE(e.action->text().isEmpty());
      EXPECT_FALSE(e.action->data().isValid());
      EXPECT_EQ(e.id, 0);
      EXPECT_EQ(e.text, nullptr);
    } else {
      EXPECT_TRUE(e.action->isCheckable()) << id;
      EXPECT_EQ(e.action->data().toInt(), id);
      EXPECT_EQ(e.id, id);
    }
  }
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(t.table.at(kToolPreviewBox).action->isChecked());
}

TEST(BriselToolTable, EntryFields) {
  struct Row {
    int id;
    const char* text;
    const char* hint;
    int task;
    bool own;
    bool express;
  };
  const Row rows[] = {
      {1, "Preview Box", "btnPreviewBox_HINT", 0, true, false},
      {2, "Effect Area", "btnEffectArea_HINT", 7, true, true},
      {3, "No Effect Area", "btnNoEffectArea_HINT", 7, true, true},
      {4, "Eraser", "btnEraser_HINT", 7, true, true},
      {6, "Bleaching of a teeth", "btnTeethBrush_HINT", 7, true, false},
      {7, "Red Eye Correction", "btnRedEyeTool_HINT", 7, true, false},
      {8, "Spot Remover", "btnSpotRemover_HINT", 7, true, false},
      {10, "Vexlar Brush", "VexlarBrush_HINT", 7, false, true},
      {11, "Blur Tool", "BlurTool_HINT", 7, true, false},
      {12, "History Brush", "HistoryBrush_HINT", 7, true, false},
      {18, "Hand Tool", "HandTool_HINT", 0, false, false},
      {19, "Zoom Tool", "ZoomTool_HINT", 0, false, false},
  };
  Table t;
  for (const Row& r : rows) {
    const ToolEntry& e = t.table.at(r.id);
    EXPECT_STREQ(e.text, r.text);
    EXPECT_STREQ(e.hint, r.hint);
    EXPECT_EQ(e.task, r.task) << r.id;
    EXPECT_EQ(e.ownContext, r.own) << r.id;
    EXPECT_EQ(e.expressHidden, r.express) << r.id;
    // Untranslated, the action shows the source text.
    EXPECT_EQ(e.action->text(), QString::fromLatin1(r.text));
  }
}

TEST(BriselToolTable, ToolsFollowTheirPens) {
  BuiltPanel panel;
  Tavro::DataView::PreviewRectTool preview{1, nullptr};
  Tavro::DataView::PenTool maskPen{1, nullptr}, retouchPen{0, nullptr}, spotPen{0, nullptr};
  StampTool clone{nullptr};
  Tavro::DataView::MoveTool hand;
  Tavro::DataView::ZoomTool zoom;
  ToolTableTools tools;
  tools.previewTool = &preview;
  tools.maskPen = &maskPen;
  tools.retouchPen = &retouchPen;
  tools.spotPen = &spotPen;
  tools.cloneTool = &clone;
  tools.handTool = &hand;
  tools.zoomTool = &zoom;
  QObject parent;
  ToolTable table;
  buildToolTable(table, panel.owner.toolControls(), tools, &parent);
  // Each entry's view tool; a pen or the clone brush is that tool itself.
  using Tavro::DataView::AbstractTool;
  const struct {
    int id;
    AbstractTool* tool;
    Tavro::DataView::PenTool* pen;
  } expected[] = {{1, &preview, nullptr},         {2, &maskPen, &maskPen},       {3, &maskPen, &maskPen},
                  {4, &maskPen, &maskPen},        {6, &retouchPen, &retouchPen}, {7, &spotPen, &spotPen},
                  {8, &spotPen, &spotPen},        {10, &clone, nullptr},         {11, &retouchPen, &retouchPen},
                  {12, &retouchPen, &retouchPen}, {18, &hand, nullptr},          {19, &zoom, nullptr}};
  for (const auto& x : expected) {
    const ToolEntry& e = table.at(x.id);
    EXPECT_EQ(e.tool, x.tool) << x.id;
    EXPECT_EQ(e.pen, x.pen) << x.id;
    EXPECT_EQ(e.stamp, x.id == 10 ? &clone : nullptr) << x.id;
  }
}

TEST(BriselToolTable, PaletteOrderAndChoice) {
  Table t;
  std::unique_ptr<Tavro::GUI::ToolPalette> palette(makeToolPalette(t.table));
  EXPECT_EQ(palette->idString(), "Tools");
  QStringList order;
  for (QAction* a : palette->actions()) order << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(order, (QStringList{"Preview Box", "Effect Area", "No Effect Area", "Eraser", "-", "Bleaching of a teeth",
                                "Red Eye Correction", "Spot Remover", "Vexlar Brush", "Blur Tool", "History Brush", "-",
                                "Hand Tool", "Zoom Tool"}));
  // A click on a tool's button tells which tool was chosen.
  QAction* blur = t.table.at(kToolBlur).action;
  QToolButton* button = nullptr;
  for (QToolButton* b : palette->findChildren<QToolButton*>())
    if (b->defaultAction() == blur) button = b;
  ASSERT_NE(button, nullptr);
  QList<QAction*> chosen;
  QObject::connect(palette.get(), &Tavro::GUI::ToolPalette::actionTriggered, [&](QAction* a) { chosen << a; });
  button->click();
  EXPECT_EQ(chosen, QList<QAction*>{blur});
}

TEST(BriselToolTable, TranslationContexts) {
  Table t;
  ContextTranslator translator;
  QCoreApplication::installTranslator(&translator);
  retranslateToolTable(t.table);
  EXPECT_EQ(t.table.at(10).action->text(), "UndoRedo|Vexlar Brush");
  EXPECT_EQ(t.table.at(10).action->statusTip(), "DocumentTools|VexlarBrush_HINT");
  EXPECT_EQ(t.table.at(18).action->text(), "UndoRedo|Hand Tool");
  EXPECT_EQ(t.table.at(19).action->statusTip(), "DocumentTools|ZoomTool_HINT");
  for (int id : {1, 2, 3, 4, 6, 7, 8, 11, 12}) {
    EXPECT_TRUE(t.table.at(id).action->text().startsWith("BriselTools|")) << id;
    EXPECT_TRUE(t.table.at(id).action->statusTip().startsWith("BriselTools|")) << id;
  }
  EXPECT_TRUE(t.table.at(5).action->text().isEmpty());
  QCoreApplication::removeTranslator(&translator);
}

TEST(BriselToolTable, OptionBindings) {
  Table t;
  struct Row {
    int tool;
    const char* control;
    const char* row;
    int optionId;
    QVariant defaultValue;
    int minimum, maximum, pivot;
  };
  const Row rows[] = {
      {2, "toolsPenSize", "toolsPenSize", 2, 100, 1, 1000, 100},
      {2, "toolsPenHard", "toolsPenHard", 3, 50, 0, 100, 0},
      {2, "toolsPenPress", "toolsPenPress", 4, 100, 1, 100, 0},
      {3, "toolsPenSize", "toolsPenSize", 2, 100, 1, 1000, 100},
      {3, "toolsPenHard", "toolsPenHard", 3, 50, 0, 100, 0},
      {3, "toolsPenPress", "toolsPenPress", 4, 100, 1, 100, 0},
      {4, "toolsPenSize", "toolsPenSize", 2, 200, 1, 1000, 100},
      {4, "toolsPenHard", "toolsPenHard", 3, 50, 0, 100, 0},
      {4, "toolsPenPress", "toolsPenPress", 4, 100, 1, 100, 0},
      {6, "toolsPenSize", "toolsPenSize", 2, 100, 20, 200, 100},
      {6, "toolsEdgeSmooth", "toolsEdgeSmooth", 6, 5, 0, 10, 0},
      {6, "toolsTolerance", "toolsTolerance", 7, 50, 0, 100, 0},
      {6, "toolsPenOpacity", "toolsPenOpacity", 5, 30, 10, 100, 0},
      {7, "toolsPatchSize", "toolsPatchSize", 15, 40, 10, 300, 0},
      {8, "toolsPatchSize", "toolsPatchSize", 15, 20, 7, 200, 0},
      {10, "toolsPenSize", "toolsPenSize", 2, 100, 10, 500, 100},
      {10, "toolsUselast", "toolsUselast", 18, false, 0, 0, 0},
      {10, "toolsFlipH", "widgetFlip", 19, false, 0, 0, 0},
      {10, "toolsFlipV", "widgetFlip", 20, false, 0, 0, 0},
      {10, "toolsPenScale", "toolsPenScale", 21, 100, 20, 400, 100},
      {11, "toolsPenSize", "toolsPenSize", 2, 100, 1, 200, 100},
      {11, "toolsPenHard", "toolsPenHard", 3, 50, 0, 100, 0},
      {11, "toolsBlurRadius", "toolsBlurRadius", 16, 2.0, 1, 50, 0},
      {12, "toolsFromCombo", "toolsFromW", 9, 0, 0, 0, 0},
      {12, "toolsPenSize", "toolsPenSize", 2, 200, 1, 2000, 100},
      {12, "toolsPenHard", "toolsPenHard", 3, 50, 0, 100, 0},
      {12, "toolsPenOpacity", "toolsPenOpacity", 5, 100, 1, 100, 0},
  };
  std::map<int, int> seen;
  for (const Row& r : rows) {
    const QList<OptionBinding>& o = t.table.at(r.tool).options;
    const int i = seen[r.tool]++;
    ASSERT_LT(i, o.size()) << r.tool;
    const OptionBinding& b = o[i];
    SCOPED_TRACE(std::to_string(r.tool) + " " + r.control);
    ASSERT_NE(b.control, nullptr);
    EXPECT_EQ(b.control->objectName(), r.control);
    EXPECT_EQ(b.row->objectName(), r.row);
    EXPECT_EQ(b.optionId, r.optionId);
    EXPECT_EQ(b.defaultValue, r.defaultValue);
    EXPECT_EQ(b.value, b.defaultValue);
    EXPECT_EQ(b.defaultValue.userType(), r.defaultValue.userType());
    EXPECT_EQ(b.minimum, r.minimum);
    EXPECT_EQ(b.maximum, r.maximum);
    EXPECT_EQ(b.pivot, r.pivot);
  }
  for (const auto& [id, e] : t.table) EXPECT_EQ(int(e.options.size()), seen[id]) << id;
  const OptionBinding& radius = t.table.at(11).options[2];
  EXPECT_DOUBLE_EQ(radius.doubleMinimum, 0.1);
  EXPECT_DOUBLE_EQ(radius.doubleMaximum, 5.0);
  EXPECT_EQ(radius.decimals, 1);
}

TEST(BriselToolTable, RangesAndValuesByClass) {
  Table t;
  const Ui::BriselUIClass& ui = t.panel.ui;
  // The History Brush allows sizes up to 2000, the Blur Tool only up to 200.
  applyBindingRange(t.table.at(12).options[1]);
  int minimum = 0, maximum = 0, pivot = 0;
  ui.toolsPenSize->range(minimum, maximum, pivot);
  EXPECT_EQ(maximum, 2000);
  EXPECT_EQ(pivot, 100);
  applyBindingRange(t.table.at(11).options[0]);
  ui.toolsPenSize->range(minimum, maximum, pivot);
  EXPECT_EQ(maximum, 200);
  writeControlValue(ui.toolsPenSize, 500);
  EXPECT_EQ(ui.toolsPenSize->value(), 200);
  // The blur radius shows 0.1 to 5.0 with one decimal.
  const OptionBinding& radius = t.table.at(11).options[2];
  applyBindingRange(radius);
  EXPECT_EQ(ui.toolsBlurRadius->spinBox()->decimals(), 1);
  EXPECT_DOUBLE_EQ(ui.toolsBlurRadius->spinBox()->minimum(), 0.1);
  EXPECT_DOUBLE_EQ(ui.toolsBlurRadius->spinBox()->maximum(), 5.0);
  writeControlValue(ui.toolsBlurRadius, radius.defaultValue);
  EXPECT_DOUBLE_EQ(readBindingControl(radius).toDouble(), 2.0);

  // Writes reach the control without its change signal, and leave it unblocked.
  int reported = 0;
  QObject::connect(&t.panel.owner, &BriselPanel::toolOptionChanged, [&] { ++reported; });
  writeControlValue(ui.toolsFlipH, true);
  writeControlValue(ui.toolsFromCombo, 1);
  writeControlValue(ui.toolsPenHard, 33);
  writeControlValue(ui.tonePaletteW, QColor(10, 20, 30));
  writeControlValue(ui.effVintColor, QStringLiteral("#102030"));
  EXPECT_EQ(reported, 0);
  EXPECT_TRUE(ui.toolsFlipH->isChecked());
  EXPECT_EQ(ui.toolsFromCombo->currentIndex(), 1);
  EXPECT_EQ(ui.toolsPenHard->value(), 33);
  EXPECT_EQ(ui.tonePaletteW->color(), QColor(10, 20, 30));
  OptionBinding tone;
  tone.control = ui.tonePaletteW;
  EXPECT_EQ(readBindingControl(tone), QVariant(QColor(10, 20, 30)));
  OptionBinding box;
  box.control = ui.toolsFlipH;
  EXPECT_EQ(readBindingControl(box), QVariant(true));
  EXPECT_EQ(ui.effVintColor->color(), QColor(16, 32, 48));
  EXPECT_FALSE(ui.toolsFlipH->signalsBlocked());
  ui.toolsFlipH->toggle();
  EXPECT_EQ(reported, 1);
}

TEST(BriselToolTable, DefaultsRestoreEveryBinding) {
  Table t;
  ToolEntry& vexlar = t.table.at(kToolVexlar);
  for (const OptionBinding& b : vexlar.options) applyBindingRange(b);
  for (OptionBinding& b : vexlar.options)
    b.value = b.defaultValue.userType() == QMetaType::Bool ? QVariant(true) : QVariant(300);
  EXPECT_TRUE(restoreToolDefaults(vexlar));
  for (const OptionBinding& b : vexlar.options) EXPECT_EQ(b.value, b.defaultValue);
  EXPECT_FALSE(t.panel.ui.toolsFlipH->isChecked());
  EXPECT_EQ(t.panel.ui.toolsPenScale->value(), 100);
  EXPECT_FALSE(restoreToolDefaults(t.table.at(kToolHand)));
}

}  // namespace
