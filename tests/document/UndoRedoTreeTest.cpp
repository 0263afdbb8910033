/*
 * Drives the document's undo tree through whole transactions and checks what the history list
 * holds afterwards. BeginStep receives the version before a change, and CommitStep or RollbackStep
 * closes the step. An isolation group collects steps in a list of its own until EndIsolationGroup
 * folds them into the parent or discards them. The fixture keeps one tree and the opened version,
 * and its documents start out empty, so versions are told apart by pointer and not by content.
 * Tests that run several histories swap in a new tree for each.
 */
#include "document/UndoRedoTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tavro::Document;

DocumentData::ptr_t doc() {
  return DocumentData::ptr_t(new DocumentData);
}

std::vector<std::string> names(const UndoRedo& list) {
  std::vector<std::string> out;
  for (const HistoryEntry& e : list.entries) out.push_back(e.name.toStdString());
  return out;
}

// Call open() before commit(): a commit takes the tree's current state as the version it replaces.
class History : public ::testing::Test {
protected:
  // A freshly opened document: [Open].
  void open(int limit = -1) {
    tree.SetStepLimit(limit);
    opened = doc();
    tree.InitFromOpen({{opened, QString()}}, -1);
  }
  // One transaction that replaces the current version.
  DocumentData::ptr_t commit(const char* name, bool merge = false, uint32_t kind = 0) {
    HistoryEntry e;
    // The step starts from the version that is current now; the new one is handed over at
    // CommitStep. The two pointers must differ, since a commit of the same version records
    // nothing.
    e.state = tree.CurrentState();
    e.name = QString::fromLatin1(name);
    e.kind = kind;
    tree.BeginStep(e, merge);
    DocumentData::ptr_t next = doc();
    tree.CommitStep(next);
    return next;
  }
  // Looks the list up through the tree at each call, so it stays right after a swap or after a
  // group ends.
  const UndoRedo& root() const { return *tree.Working().root; }

  UndoRedoTree tree;
  DocumentData::ptr_t opened;
};

// The limit counts the steps behind "Open", not "Open" itself. With a limit of 3 the fourth commit
// drops "a", the oldest step, and the list has four entries, which puts the current index at 3.
TEST_F(History, LimitKeepsOpen) {
  open(3);
  commit("a");
  commit("b");
  commit("c");
  DocumentData::ptr_t d = commit("d");
  EXPECT_EQ(names(root()), (std::vector<std::string>{"Open", "b", "c", "d"}));
  EXPECT_EQ(root().current, 3);
  EXPECT_EQ(tree.CurrentState().get(), d.get());
  EXPECT_EQ(tree.Working().label, QStringLiteral("d"));
}

TEST_F(History, MergeReplacesOnlySameNameAndKind) {
  struct Case {
    const char* second;
    bool merge;
    uint32_t kind;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"brush", true, 0, {"Open", "brush"}},
      {"brush", false, 0, {"Open", "brush", "brush"}},
      {"other", true, 0, {"Open", "brush", "other"}},
  };
  for (const Case& c : cases) {
    // The old history goes into fresh and is released at the end of the pass, so the case starts
    // from an empty tree.
    UndoRedoTree fresh;
    tree.Swap(fresh);
    open();
    commit("brush");
    DocumentData::ptr_t last = commit(c.second, c.merge, c.kind);
    EXPECT_EQ(names(root()), c.expected);
    // A merged step keeps its place in the list but must carry the newer version.
    EXPECT_EQ(root().entries.back().state.get(), last.get());
  }
}

TEST_F(History, CommitWithoutChangeRecordsNothing) {
  open();
  HistoryEntry e;
  e.state = tree.CurrentState();
  e.name = QStringLiteral("noop");
  tree.BeginStep(e, false);
  EXPECT_TRUE(tree.TransactionOpen());
  // Passes back the very version the step began with. The transaction must still close, or the
  // next BeginStep would find it open.
  tree.CommitStep(e.state);
  EXPECT_FALSE(tree.TransactionOpen());
  EXPECT_EQ(names(root()), std::vector<std::string>{"Open"});
}

TEST_F(History, RollbackRestoresStateAndSelection) {
  open();
  // The selection has to be set before BeginStep, since the values in force at that moment are the
  // ones a rollback brings back.
  opened->selection.layerIds = {4};
  opened->activeChannel = 2;
  HistoryEntry e;
  e.state = tree.CurrentState();
  e.name = QStringLiteral("edit");
  tree.BeginStep(e, false);
  opened->selection.layerIds = {9};  // written in place by a panel
  opened->activeChannel = 7;
  // Begins as an unrelated document, so the check below proves that RollbackStep replaces the
  // caller's pointer.
  DocumentData::ptr_t current = doc();
  tree.RollbackStep(current);
  // The same object returns, not a copy, so the selection and channel written into it in place
  // have to be put back separately.
  EXPECT_EQ(current.get(), opened.get());
  EXPECT_EQ(opened->selection.layerIds, std::vector<uint32_t>{4});
  EXPECT_EQ(opened->activeChannel, 2u);
  EXPECT_FALSE(tree.TransactionOpen());
  EXPECT_EQ(tree.Pending().state.get(), nullptr);
}

// Protected entries are never removed: those among the removed entries of
// the root move in front of "Open".
TEST_F(History, PruningMovesProtectedEntriesBeforeOpen) {
  open();
  commit("a");
  commit("b");
  commit("ckpt", false, HistoryEntry::kCheckpoint);
  commit("d");
  UndoRedo& r = *tree.Working().root;
  // Undo back to "a", then commit a new step.
  r.current = 1;
  // Committing at "a" removes "b", "ckpt" and "d" as the redo tail. The checkpoint moves to the
  // front and shifts "Open" to 1 and "a" to 2, so the new step and the current index are at 3.
  commit("c");
  EXPECT_EQ(names(root()), (std::vector<std::string>{"ckpt", "Open", "a", "c"}));
  EXPECT_EQ(root().current, 3);
}

TEST_F(History, InitFromOpenNamesCheckpoints) {
  DocumentData::ptr_t s1 = doc(), s2 = doc(), s3 = doc();
  // The marker name becomes "Auto Save" with kind 3, another name is kept with kind 2, and the
  // unnamed version becomes "Open" with kind 1. The last one is where editing starts, so it is
  // both start and current.
  tree.InitFromOpen({{s1, QStringLiteral("$AUTO_SAVE$")}, {s2, QStringLiteral("v2")}, {s3, QString()}}, -1);
  ASSERT_EQ(names(root()), (std::vector<std::string>{"Auto Save", "v2", "Open"}));
  EXPECT_EQ(root().entries[0].kind, 3u);
  EXPECT_EQ(root().entries[0].state.get(), s1.get());
  EXPECT_EQ(root().entries[0].icon, QStringLiteral("components/checkpoint"));
  EXPECT_EQ(root().entries[1].kind, 2u);
  EXPECT_EQ(root().entries[2].kind, 1u);
  EXPECT_EQ(root().entries[2].state.get(), s3.get());
  EXPECT_TRUE(root().entries[2].icon.isEmpty());
  EXPECT_EQ(root().start.get(), s3.get());
  EXPECT_EQ(root().current, 2);
  EXPECT_EQ(tree.Working().label, QStringLiteral("Open"));
  // Both positions share one root list, not two equal ones.
  EXPECT_EQ(tree.Previous().root.get(), tree.Working().root.get());
}

TEST_F(History, GroupAcceptAndCancelByKind) {
  struct Case {
    uint32_t kind;
    bool keep;
    int steps;
    std::vector<std::string> expected;
    bool groupKept;
  };
  const Case cases[] = {
      {1, true, 2, {"Open", "F"}, true},   // kind 1 drops the group's current step
      {1, true, 0, {"Open"}, false},       // nothing done: the group disappears
      {2, true, 2, {"Open", "F"}, false},  // kind 2 drops the nested steps
      {4, true, 0, {"Open", "F"}, true},   // kind 4 keeps an empty group
      {0, false, 2, {"Open"}, false},      // cancel: the tree as at creation
      {3, false, 1, {"Open"}, false},
  };
  for (const Case& c : cases) {
    UndoRedoTree fresh;
    tree.Swap(fresh);
    open();
    commit("x");
    // Leaves "x" as an undone step. An accepted group replaces it like a normal commit would,
    // while a cancelled one must bring it back.
    tree.Working().root->current = 0;  // undo "x" first
    const int id = tree.CreateIsolationGroup(QStringLiteral("F"), QString(), "Filter", c.kind);
    // The new group becomes the working node at once, so the commits below land in its list and
    // not in the root.
    EXPECT_EQ(tree.Working().nodeId, id);
    DocumentData::ptr_t last;
    for (int i = 0; i < c.steps; ++i) last = commit("s");
    tree.EndIsolationGroup(id, c.keep);
    std::vector<std::string> expected = c.expected;
    if (!c.keep) expected.push_back("x");  // cancel restores the undone step too
    EXPECT_EQ(names(root()), expected) << "kind " << c.kind;
    EXPECT_EQ(tree.Working().nodeId, 0);
    if (!c.keep) {
      // Cancelling also restores the position, which was on "Open" with "x" undone.
      EXPECT_EQ(root().current, 0);
      continue;
    }
    if (expected.size() > 1) {
      EXPECT_EQ(bool(root().entries[1].group), c.groupKept) << "kind " << c.kind;
      if (c.steps > 0) {
        // The group's entry in the root carries the version of the last nested step, whether or
        // not the nested list is kept. Without steps there is no such version to compare.
        EXPECT_EQ(root().entries[1].state.get(), last.get());
      }
    }
  }
}

TEST_F(History, UnnamedGroupGetsNegativeIdAndKindTwo) {
  open();
  const int id = tree.CreateIsolationGroup(QStringLiteral("G"), QString(), "", 0);
  EXPECT_LT(id, 0);
  EXPECT_EQ(tree.FindNode(id)->kind, 2u);
  // Opened while the first group is still active. The node's name comes from the third argument,
  // so "H" is found as "Tag".
  const int named = tree.CreateIsolationGroup(QStringLiteral("H"), QString(), "Tag", 0);
  EXPECT_GT(named, 0);
  EXPECT_EQ(tree.FindNode(named)->name, QStringLiteral("Tag"));
}

// With "Open" as the sole entry, accepting a group of kind 3 adds no step: its result takes over
// the state of "Open", and start follows so that both still name the same version.
TEST_F(History, KindThreeOnFreshDocumentReplacesOpen) {
  open();
  const int id = tree.CreateIsolationGroup(QStringLiteral("F"), QString(), "Filter", 3);
  DocumentData::ptr_t result = commit("s");
  tree.EndIsolationGroup(id, true);
  EXPECT_EQ(names(root()), std::vector<std::string>{"Open"});
  EXPECT_EQ(root().entries[0].state.get(), result.get());
  EXPECT_EQ(root().start.get(), result.get());
  EXPECT_EQ(root().current, 0);
}

TEST_F(History, AcceptPurgesTemporarySections) {
  open();
  const int id = tree.CreateIsolationGroup(QStringLiteral("F"), QString(), "Filter", 0);
  HistoryEntry e;
  e.state = tree.CurrentState();
  e.name = QStringLiteral("s");
  tree.BeginStep(e, false);
  DocumentData::ptr_t next(new DocumentData);
  next->SetMetaData(MetaData::ptr_t(new MetaData));
  next->MetaSectionForWrite("/TMP/TOOL_brush");
  next->MetaSectionForWrite("/TMP/FILTER_x/inner");
  next->MetaSectionForWrite("/TMP/keep");
  next->MetaSectionForWrite("/STD");
  tree.CommitStep(next);
  tree.EndIsolationGroup(id, true);
  // Entry 0 is "Open" and entry 1 the accepted group.
  const DocumentData::ptr_t& state = root().entries[1].state;
  EXPECT_NE(state.get(), next.get());  // detached: the recorded step keeps its data
  EXPECT_EQ(state->MetaSection("/TMP/TOOL_brush").get(), nullptr);
  // The section was created through its child "inner"; the whole branch has to go, not just the
  // leaf.
  EXPECT_EQ(state->MetaSection("/TMP/FILTER_x").get(), nullptr);
  EXPECT_NE(state->MetaSection("/TMP/keep").get(), nullptr);
  // The same pointer on both sides: sections that are not purged are shared between the detached
  // state and the recorded step.
  EXPECT_EQ(state->MetaSection("/STD").get(), next->MetaSection("/STD").get());
  EXPECT_NE(next->MetaSection("/TMP/TOOL_brush").get(), nullptr);
}

TEST_F(History, EndingInactiveGroupIsFatal) {
  open();
  // EXPECT_DEATH runs the call in a child process, so the tree here is unchanged and the second
  // check starts from the same state.
  EXPECT_DEATH(tree.EndIsolationGroup(12345, true), "Attempt ending not active isolation group: 12345");
  // 0 is the id of the root node, which is not a group and cannot be ended.
  EXPECT_DEATH(tree.EndIsolationGroup(0, true), "Attempt ending not active isolation group: 0");
}

TEST_F(History, InvalidSavedPositionIsFatal) {
  open();
  const int id = tree.CreateIsolationGroup(QStringLiteral("F"), QString(), "Filter", 0);
  // The root has one entry, so both 9 here and 5 in the backup lie outside it. The message must
  // report the 9, the saved position.
  tree.FindNode(id)->savedPosition = 9;
  tree.FindNode(id)->backup->current = 5;
  EXPECT_DEATH(tree.EndIsolationGroup(id, false), "UndoRedoTree::EndIsolationGroup: Invalid position\\( 0\\[9\\] \\)");
}

TEST(UndoRedoTree, ParseLabelMarkup) {
  struct Case {
    const char* text;
    int number;
    bool result;
    const char* label;
    const char* context;
  };
  // Number 0 asks for the text before the first marker, and n asks for the text between {TTn} and
  // {/TTn}, with {TCn} splitting off its context. A context that is not given falls back to
  // "UndoRedo". A section that is not closed fails, as does a missing one.
  const Case cases[] = {
      {"", 0, false, "", "UndoRedo"},
      {"Plain", 0, true, "Plain", "UndoRedo"},
      {"Label{TC}Ctx{TT1}more{TC}x", 0, true, "Label", "Ctx"},
      {"%1{TT1}%2{TC1}LayerEffects{/TT1}", 0, true, "%1", "UndoRedo"},
      {"%1{TT1}%2{TC1}LayerEffects{/TT1}", 1, true, "%2", "LayerEffects"},
      {"%1{TT2}%2{/TT2}", 2, true, "%2", "UndoRedo"},
      {"%1{TT1}%2", 1, false, "", ""},
      {"no markers", 1, false, "", ""},
  };
  for (const Case& c : cases) {
    QString context, label;
    EXPECT_EQ(UndoRedoTree::ParseLabelMarkup(QString::fromUtf8(c.text), context, label, c.number), c.result) << c.text;
    // After a failed numbered lookup the output strings are not part of the contract tested here;
    // for number 0 they are compared even when the call returns false.
    if (!c.result && c.number >= 1) continue;
    EXPECT_EQ(label, QString::fromUtf8(c.label)) << c.text;
    EXPECT_EQ(context, QString::fromUtf8(c.context)) << c.text;
  }
}

TEST_F(History, StatesAfter) {
  open();
  DocumentData::ptr_t a = commit("a");
  DocumentData::ptr_t b = commit("b");
  DocumentData::ptr_t c = commit("c");
  std::vector<DocumentData::ptr_t> out;
  // The given version itself is left out, and the later ones come in the order they were
  // committed.
  tree.StatesAfter(out, a.get());
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].get(), b.get());
  EXPECT_EQ(out[1].get(), c.get());
  // Emptied first, so the next check sees only what the call with a null version adds.
  out.clear();
  tree.StatesAfter(out, nullptr);
  EXPECT_TRUE(out.empty());
}

}  // namespace
