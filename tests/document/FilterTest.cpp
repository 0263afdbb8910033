/*
 * Tests filters attached to a workspace: how they name themselves from their class info, when they
 * may run, and which hooks are called in which order. Small filter classes cover the naming cases,
 * and Trace writes every hook into a log that the tests compare as a whole. A filter belongs to
 * one workspace at a time, and its window and navigator hooks depend on what that workspace has
 * attached. The classes use Q_OBJECT in a source file, so the moc output must be included at the
 * end.
 */
#include "document/WorkSpace.h"
#include "document/WorkSpaceFilter.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tavro::Document::Filters {

// Carries all three class infos. The short name is the last part of the qualified class name and
// also forms the settings group, so renaming the class changes both.
class Brisel : public WorkSpaceFilter {
  Q_OBJECT
  Q_CLASSINFO("FilterName", "Brisel")
  Q_CLASSINFO("FilterIcon", ":/filter/Brisel")
  Q_CLASSINFO("FilterDescription", "Brisel_HINT")
};

// The name "HostFilter" is a special case: FilterName() then answers from the dynamic property
// HostFilterName and is empty until that is set.
class Host : public WorkSpaceFilter {
  Q_OBJECT
  Q_CLASSINFO("FilterName", "HostFilter")
};

// Only the text before the first brace marker counts as the name, here "Label".
class Marked : public WorkSpaceFilter {
  Q_OBJECT
  Q_CLASSINFO("FilterName", "Label{TC}Ctx{TT1}rest")
};

// Without class info, icon, name and description must come back empty.
class Bare : public WorkSpaceFilter {
  Q_OBJECT
};

// Records every hook, prefixed with its name.
class Trace : public WorkSpaceFilter {
  Q_OBJECT
public:
  // The log is borrowed, not owned. Tests declare it first, so that it is still there if a hook
  // runs while the workspace is being destroyed.
  Trace(const char* name, std::vector<std::string>* log) : m_name(name), m_log(log) {}
  void OnConnectWorkSpace() override { add("OnConnectWorkSpace"); }
  void OnDisconnectWorkSpace() override { add("OnDisconnectWorkSpace"); }
  void OnAttachImageWindow() override { add("OnAttachImageWindow"); }
  void OnDetachImageWindow() override { add("OnDetachImageWindow"); }
  void OnAttachNavigator(Tavro::DataView::Navigator*) override { add("OnAttachNavigator"); }
  void OnDetachNavigator() override { add("OnDetachNavigator"); }
  QWidget* PropertyUI() override {
    add("PropertyUI");
    return nullptr;
  }
  QWidget* MakePropertyUI() override {
    add("MakePropertyUI");
    return nullptr;
  }
  // Change masks go into their own list, so they don't disturb the comparisons of hook order.
  void OnWorkSpaceChanges(int w) override { changes.push_back(w); }
  std::vector<int> changes;

private:
  void add(const char* hook) { m_log->push_back(m_name + "." + hook); }
  std::string m_name;
  std::vector<std::string>* m_log;
};

}  // namespace Tavro::Document::Filters

namespace {

using namespace Tavro::Document;
using Filters::Trace;
using Log = std::vector<std::string>;

TEST(WorkSpaceFilter, Identity) {
  Filters::Brisel b;
  EXPECT_EQ(b.ClassName(), QStringLiteral("Tavro::Document::Filters::Brisel"));
  EXPECT_EQ(b.ShortName(), QStringLiteral("Brisel"));
  EXPECT_EQ(b.ParametersGroup(), QStringLiteral("Filters/Parameters/Brisel"));
  EXPECT_EQ(b.FilterName(), QStringLiteral("Brisel"));
  EXPECT_EQ(b.FilterIcon(), QStringLiteral(":/filter/Brisel"));
  EXPECT_EQ(b.FilterDescription(), QStringLiteral("Brisel_HINT"));

  Filters::Host h;
  EXPECT_EQ(h.FilterName(), QString());
  h.setProperty("HostFilterName", QStringLiteral("Plug-in X"));
  EXPECT_EQ(h.FilterName(), QStringLiteral("Plug-in X"));

  EXPECT_EQ(Filters::Marked().FilterName(), QStringLiteral("Label"));
  Filters::Bare bare;
  EXPECT_TRUE(bare.FilterIcon().isNull());
  EXPECT_TRUE(bare.FilterName().isEmpty());
  EXPECT_TRUE(bare.FilterDescription().isEmpty());
}

TEST(WorkSpaceFilter, NotApplicableReason) {
  WorkSpace ws(3, false);
  DocumentData::ptr_t d(new DocumentData);
  ws.OpenDocument({{d, QString()}}, -1, QString(), 1);
  struct Case {
    const WorkSpace* space;
    bool inTransaction;
    const char* reason;
  };
  // The missing workspace is tested first: the second row reports it although a transaction is
  // open on ws. The last row gives no reason, so the filter may run.
  const Case cases[] = {{nullptr, false, "Work Space not defined"},
                        {nullptr, true, "Work Space not defined"},
                        {&ws, true, "Work Space in transaction"},
                        {&ws, false, ""}};
  Filters::Bare f;
  for (const Case& c : cases) {
    // The transaction runs on ws even in the row that passes null. It is rolled back after the
    // check, so the next row starts outside one.
    if (c.inTransaction) ws.TransactionBegin(QStringLiteral("t"), QString(), 0);
    EXPECT_EQ(f.NotApplicableReason(c.space), QString::fromLatin1(c.reason));
    if (c.inTransaction) ws.TransactionRollback();
  }
}

TEST(WorkSpaceFilter, HookOrderWhenReplacing) {
  Log log;
  WorkSpace ws(3, false);
  Tavro::DataView::ImageWindow window;
  Tavro::DataView::Navigator navigator;
  // Tools and filters get the navigator while it is shown.
  navigator.setAttribute(Qt::WA_DontShowOnScreen);
  navigator.show();
  // The workspace hands its navigator to the window it attaches.
  ws.SetViewWindow(&navigator);
  // The navigator must be set before this call, as it is handed over when the window is attached.
  ws.SetImageWindow(&window);
  EXPECT_EQ(window.GetNavigator(), &navigator);
  WorkSpaceFilter::ptr_t a(new Trace("A", &log));
  WorkSpaceFilter::ptr_t b(new Trace("B", &log));
  // Attaching goes from the outside in: workspace, property panel, window, navigator.
  ws.SetFilter(a);
  EXPECT_EQ(log, (Log{"A.OnConnectWorkSpace", "A.PropertyUI", "A.MakePropertyUI", "A.OnAttachImageWindow",
                      "A.OnAttachNavigator"}));
  log.clear();
  ws.SetFilter(a);  // already attached: nothing
  EXPECT_TRUE(log.empty());
  // The old filter is taken off completely, in reverse order, before the new one is connected, so
  // the two never hold the window at the same time.
  ws.SetFilter(b);
  EXPECT_EQ(log, (Log{"A.OnDetachNavigator", "A.OnDetachImageWindow", "A.OnDisconnectWorkSpace", "B.OnConnectWorkSpace",
                      "B.PropertyUI", "B.MakePropertyUI", "B.OnAttachImageWindow", "B.OnAttachNavigator"}));
  EXPECT_EQ(a->GetWorkSpace(), nullptr);
  EXPECT_EQ(b->GetWorkSpace(), &ws);
  EXPECT_EQ(b->ImageWindow(), &window);
  log.clear();
  ws.SetFilter(WorkSpaceFilter::ptr_t());
  EXPECT_EQ(log, (Log{"B.OnDetachNavigator", "B.OnDetachImageWindow", "B.OnDisconnectWorkSpace"}));
  // Locals are destroyed in reverse order, navigator and window before ws, so the workspace has to
  // let go of both first.
  ws.SetImageWindow(nullptr);
  ws.SetViewWindow(nullptr);
}

TEST(WorkSpaceFilter, WithoutWindowAndMovingBetweenWorkSpaces) {
  Log log;
  WorkSpace one(3, false), two(3, false);
  WorkSpaceFilter::ptr_t f(new Trace("F", &log));
  // With no image window, connecting calls the first hook only; the panel, window and navigator
  // hooks stay out.
  one.SetFilter(f);
  EXPECT_EQ(log, Log{"F.OnConnectWorkSpace"});
  log.clear();
  two.SetFilter(f);                             // detached from the first workspace first
  EXPECT_EQ(log, Log{"F.OnConnectWorkSpace"});  // no window: no disconnect hook
  EXPECT_EQ(one.Filter().get(), nullptr);
  EXPECT_EQ(f->GetWorkSpace(), &two);
  log.clear();
  two.SetFilter(WorkSpaceFilter::ptr_t());
  // Removing the filter from a workspace without a window logs nothing, so a filter can't count on
  // a disconnect hook for each connect hook.
  EXPECT_TRUE(log.empty());
}

TEST(WorkSpaceFilter, ChangesReachTheFilterMasked) {
  Log log;
  WorkSpace ws(3, false);
  // The raw pointer is kept to read the recorded masks; f owns the filter.
  auto* trace = new Trace("F", &log);
  WorkSpaceFilter::ptr_t f(trace);
  ws.SetFilter(f);
  DocumentData::ptr_t d(new DocumentData);
  ws.OpenDocument({{d, QString()}}, -1, QString(), 1);
  ws.CreateIsolationGroup(QStringLiteral("F"), QString(), "F", 1);
  // Without a window only the current-node bit is passed.
  ASSERT_EQ(trace->changes.size(), 1u);
  EXPECT_EQ(trace->changes[0], 0x8000);
  int removed = 0;
  // Counts only a mask of exactly 0x40000, so a notice with other bits doesn't add to the total.
  QObject::connect(&ws, &WorkSpace::WorkSpaceChanges, [&](int w) { removed += w == 0x40000; });
  ws.EmitRemove_NIG_Filter();
  EXPECT_EQ(removed, 1);
}

}  // namespace

#include "FilterTest.moc"
