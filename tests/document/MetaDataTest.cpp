#include "document/MetaData.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

using Tavro::Document::MetaData;
using Tavro::Document::MetaDataSection;
using Tavro::Test::LogCapture;

namespace {

struct PathCase {
  const char* path;
  bool root;
};

TEST(MetaData, RootSpellings) {
  MetaData md;
  for (const PathCase& c : {PathCase{nullptr, true}, PathCase{"", true}, PathCase{"/", true}, PathCase{" / ", true},
                            PathCase{"/STD", false}}) {
    const auto& slot = md.FindSection(c.path);
    EXPECT_EQ(&slot == &md.Root(), c.root) << (c.path ? c.path : "(null)");
  }
  LogCapture log;
  EXPECT_FALSE(md.RemoveSection("/"));
  EXPECT_TRUE(log.messages().isEmpty());
}

TEST(MetaData, PathFormsReachOneSection) {
  MetaData md;
  MetaDataSection* std_ = md.CreateSection("/STD").get();
  ASSERT_NE(std_, nullptr);
  EXPECT_EQ(std_->Path(), QByteArray("/STD"));
  EXPECT_EQ(std_->Name(), QByteArray("STD"));
  for (const char* p : {"/STD/", "STD", "  /STD//  ", "/std"}) EXPECT_EQ(md.CreateSection(p).get(), std_) << p;
  EXPECT_EQ(md.FindSection("/std").get(), std_);
  EXPECT_EQ(md.FindSection("/std")->Name(), QByteArray("STD"));
  EXPECT_EQ(md.Root()->Sections().size(), 1u);

  MetaDataSection* info = md.CreateSection("/STD/Info").get();
  EXPECT_EQ(info->Path(), QByteArray("/STD/Info"));
  // Inner blanks belong to the components.
  MetaDataSection* spaced = md.CreateSection("a / b").get();
  EXPECT_EQ(spaced->Path(), QByteArray("/a / b"));
  EXPECT_EQ(md.FindSection("a / b").get(), spaced);
  EXPECT_EQ(md.FindSection("/a/b").get(), nullptr);
  EXPECT_EQ(md.Root()->Sections().back()->Name(), QByteArray("a "));
}

TEST(MetaData, EmptyComponentIsInvalid) {
  MetaData md;
  LogCapture log;
  EXPECT_EQ(md.CreateSection("A//B").get(), nullptr);
  ASSERT_EQ(log.messages().size(), 2) << log.joined();
  EXPECT_EQ(log.messages()[0], QStringLiteral("Invalid section path /B"));
  EXPECT_EQ(log.messages()[1], QStringLiteral("Invalid subsection path: A//B"));
  // Sections made before the bad component stay.
  EXPECT_NE(md.FindSection("/A").get(), nullptr);

  LogCapture log2;
  EXPECT_EQ(md.FindSection("A//Info").get(), nullptr);
  EXPECT_FALSE(md.RemoveSection("A//B"));
  ASSERT_EQ(log2.messages().size(), 2);
  EXPECT_EQ(log2.messages()[0], QStringLiteral("Invalid section path /Info"));
  EXPECT_EQ(log2.messages()[1], QStringLiteral("Invalid section path /B"));
}

TEST(MetaData, OverlongPathIsInvalid) {
  MetaData md;
  LogCapture log;
  const std::string longPath(MetaData::kMaxPath + 10, 'x');
  EXPECT_EQ(md.CreateSection(longPath.c_str()).get(), nullptr);
  EXPECT_EQ(md.FindSection(longPath.c_str()).get(), nullptr);
  EXPECT_FALSE(md.RemoveSection(longPath.c_str()));
  EXPECT_TRUE(md.Root()->Sections().empty());
}

TEST(MetaData, RemoveTakesSubtree) {
  MetaData md;
  LogCapture log;
  EXPECT_FALSE(md.RemoveSection("/X"));
  md.CreateSection("/X/Y");
  md.CreateSection("/Z");
  EXPECT_TRUE(md.RemoveSection("/x"));
  EXPECT_EQ(md.FindSection("/X").get(), nullptr);
  EXPECT_EQ(md.FindSection("/X/Y").get(), nullptr);
  ASSERT_EQ(md.Root()->Sections().size(), 1u);
  EXPECT_EQ(md.Root()->Sections()[0]->Name(), QByteArray("Z"));
  EXPECT_TRUE(log.messages().isEmpty());
}

TEST(MetaData, CopyOnWriteKeepsUntouchedSectionsShared) {
  MetaData::ptr_t first(new MetaData);
  first->CreateSection("/STD")->SetValue("Author", QStringLiteral("A"));
  first->CreateSection("/TAVRO")->SetValue("Guidelines", QStringLiteral("1:2:0;"));
  first->CreateSection("/STD/Deep");

  MetaData::ptr_t second = first;
  second.detach();
  ASSERT_NE(first.get(), second.get());
  EXPECT_EQ(first->Root().get(), second->Root().get());

  second->CreateSection("/TAVRO")->SetValue("Guidelines", QStringLiteral("5:6:90;"));
  EXPECT_NE(first->Root().get(), second->Root().get());
  EXPECT_EQ(first->FindSection("/STD").get(), second->FindSection("/STD").get());
  EXPECT_EQ(first->FindSection("/STD/Deep").get(), second->FindSection("/STD/Deep").get());
  EXPECT_NE(first->FindSection("/TAVRO").get(), second->FindSection("/TAVRO").get());
  EXPECT_EQ(first->FindSection("/TAVRO")->Value("Guidelines").toString(), QStringLiteral("1:2:0;"));
  EXPECT_EQ(second->FindSection("/TAVRO")->Value("Guidelines").toString(), QStringLiteral("5:6:90;"));

  // Removing deep in the copy detaches only the path to it.
  EXPECT_TRUE(second->RemoveSection("/STD/Deep"));
  EXPECT_NE(first->FindSection("/STD/Deep").get(), nullptr);
  EXPECT_EQ(second->FindSection("/STD/Deep").get(), nullptr);
  EXPECT_EQ(first->FindSection("/STD")->Value("Author").toString(), QStringLiteral("A"));
}

TEST(MetaDataSection, ValuesKeepCaseAndOrder) {
  MetaDataSection s(QByteArray("/TAVRO"));
  EXPECT_FALSE(s.SetValue("Guidelines", 1));
  EXPECT_FALSE(s.SetValue("Second", 2));
  EXPECT_FALSE(s.SetValue("Third", 3));
  EXPECT_TRUE(s.SetValue("guidelines", 7));
  EXPECT_EQ(s.Values()[0].first, QByteArray("Guidelines"));
  EXPECT_EQ(s.Value("GUIDELINES").toInt(), 7);
  EXPECT_FALSE(s.Value("missing").isValid());
  EXPECT_TRUE(s.RemoveValue("GuideLines"));
  EXPECT_FALSE(s.RemoveValue("GuideLines"));
  ASSERT_EQ(s.Values().size(), 2u);
  EXPECT_EQ(s.Values()[0].first, QByteArray("Second"));
  EXPECT_EQ(s.Values()[1].first, QByteArray("Third"));
  EXPECT_TRUE(s.HasValue("third"));
}

}  // namespace
