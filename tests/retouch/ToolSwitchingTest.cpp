// Which tools the palette offers for the view's state, and which option
// controls a tool shows.

#include "retouch/filter/ToolSwitching.h"
#include "tests/retouch/ToolTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFrame>

#include <memory>
#include <vector>

using namespace Tavro::Document::Filters;

TEST(ToolSwitching, VisibilityPerViewState) {
  struct Case {
    bool tabbed;
    int tab;
    bool mask;
    bool preview, maskTools, retouchTools;
  };
  // In an untabbed view the mask switches the palette from the retouching tools to the mask tools.
  // In a tabbed view tab 0 keeps the retouching tools even with the mask on, and tab 1 offers
  // either Preview Box or the mask tools. In each row exactly one of the three groups is expected.
  const Case cases[] = {
      {false, 0, false, false, false, true}, {false, 0, true, false, true, true}, {true, 0, false, false, false, true},
      {true, 1, false, true, false, false},  {true, 1, true, false, true, false}, {true, 0, true, false, false, true},
  };
  for (const Case& c : cases) {
    const ToolViewState view{c.tabbed, c.tab, c.mask, false};
    SCOPED_TRACE(testing::Message() << c.tabbed << c.tab << c.mask);
    EXPECT_EQ(toolVisible(kToolPreviewBox, view), c.preview);
    for (int id : std::initializer_list<int>{kToolEffectArea, kToolNoEffectArea, kToolEraser})
      EXPECT_EQ(toolVisible(id, view), c.maskTools);
    for (int id : std::initializer_list<int>{kToolTeeth, kToolRedEye, kToolSpotRemover, kToolVexlar, kToolBlur,
                                             kToolHistoryBrush})
      EXPECT_EQ(toolVisible(id, view), c.retouchTools);
    EXPECT_TRUE(toolVisible(kToolHand, view));
    EXPECT_TRUE(toolVisible(kToolZoom, view));
  }
}

TEST(ToolSwitching, SeparatorsFollowTheirGroups) {
  Tavro::Test::EnsureApplication();
  QObject owner;
  ToolTable table;
  for (int id : {1, 2, 5, 6, 13, 18}) {
    ToolEntry e;
    // Entries 5 and 13 keep their table keys but carry id 0, which makes them the separators here.
    e.id = (id == 5 || id == 13) ? 0 : id;
    // The table holds the actions, while owner, as their parent, deletes them at the end of the
    // test.
    e.action = new QAction(&owner);
    table[id] = e;
  }
  updateToolVisibility(table, ToolViewState{true, 1, false, false});  // Preview Box only
  EXPECT_TRUE(table[1].action->isVisible());
  EXPECT_TRUE(table[5].action->isVisible());
  EXPECT_FALSE(table[6].action->isVisible());
  EXPECT_FALSE(table[13].action->isVisible());
  updateToolVisibility(table, ToolViewState{false, 0, false, false});  // retouching tools only
  EXPECT_FALSE(table[1].action->isVisible());
  EXPECT_FALSE(table[5].action->isVisible());
  EXPECT_TRUE(table[13].action->isVisible());
  // In express mode a hidden tool does not keep its separator.
  table[6].expressHidden = true;
  // The view is the same as in the previous call apart from express mode, so separator 13 has to
  // disappear together with tool 6, the tool ahead of it.
  updateToolVisibility(table, ToolViewState{false, 0, false, true});
  EXPECT_FALSE(table[13].action->isVisible());
}

TEST(ToolSwitching, OnlyTheToolsControlsShow) {
  Tavro::Test::EnsureApplication();
  QFrame group;
  auto* defaults = new QFrame(&group);
  auto* a = new QCheckBox(&group);
  auto* b = new QCheckBox(&group);
  auto* rowOfC = new QFrame(&group);
  auto* c = new QCheckBox(rowOfC);
  // isVisible() is true only when every ancestor is shown too, so without this line the visibility
  // checks below would fail even for controls that were switched on.
  group.show();
  ToolEntry tool;
  OptionBinding ba;
  ba.control = a;
  ba.value = true;
  OptionBinding bc;
  bc.control = c;
  // c sits inside a row of its own, so the binding names the row and the check below looks at the
  // row. The binding for a has no row, and a itself is checked.
  bc.row = rowOfC;
  bc.value = false;
  tool.options = {ba, bc};
  showToolOptions(tool, &group, defaults);
  EXPECT_TRUE(a->isVisible());
  EXPECT_TRUE(a->isChecked());
  // b belongs to the same group but no binding of the tool names it, so it has to be hidden.
  EXPECT_FALSE(b->isVisible());
  EXPECT_TRUE(rowOfC->isVisible());
  EXPECT_TRUE(defaults->isVisible());
  // A tool without bindings leaves the controls as they are.
  showToolOptions(ToolEntry(), &group, defaults);
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
}
