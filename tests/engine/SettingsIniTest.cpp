// The settings file's text against the toolkit's own settings store, which
// older engines read and wrote it with: the same bytes for the same
// settings, and the same keys and values out of the same bytes.

#include "engine/SettingsIni.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>

#include <string>
#include <vector>

using namespace Tavro;
using namespace Tavro::Test;

namespace SettingsIniCases {
namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void putBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// What the toolkit writes for the entries, set in their order into a new file.
QByteArray toolkitText(const TempDir& dir, const std::vector<SettingsIni::Entry>& entries) {
  static int writes = 0;
  const QString path = QString::fromStdString(dir.file("written" + std::to_string(++writes) + ".conf"));
  {
    QSettings s(path, QSettings::IniFormat);
    for (const SettingsIni::Entry& e : entries) s.setValue(e.key, e.value);
  }
  return fileBytes(path);
}

// The toolkit's reading of the bytes, key by key in its order. A new name
// each time: the toolkit keeps a file it read, and takes one of the same
// size and time for it.
std::vector<SettingsIni::Entry> toolkitRead(const TempDir& dir, const QByteArray& bytes) {
  static int reads = 0;
  const QString path = QString::fromStdString(dir.file("read" + std::to_string(++reads) + ".conf"));
  putBytes(path, bytes);
  QSettings s(path, QSettings::IniFormat);
  std::vector<SettingsIni::Entry> out;
  for (const QString& key : s.allKeys()) out.push_back({key, s.value(key)});
  return out;
}

std::vector<SettingsIni::Entry> sortedByKey(std::vector<SettingsIni::Entry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const SettingsIni::Entry& a, const SettingsIni::Entry& b) { return a.key < b.key; });
  return entries;
}

void expectSameSettings(const std::vector<SettingsIni::Entry>& ours, const std::vector<SettingsIni::Entry>& theirs) {
  const auto a = sortedByKey(ours), b = sortedByKey(theirs);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].key, b[i].key);
    EXPECT_EQ(a[i].value.userType(), b[i].value.userType()) << a[i].key.toStdString();
    EXPECT_EQ(a[i].value, b[i].value) << a[i].key.toStdString();
  }
}

}  // namespace

// Each value and key kind the engine stores, and those a hand or another
// program may have put there: the bytes are the toolkit's for each alone
// and for all together, and both readers get the same values from them.
TEST(SettingsIni, EachKindOfValueAndKeyIsWrittenAsTheToolkitWritesIt) {
  TempDir dir;
  const std::vector<SettingsIni::Entry> cases = {
      {"LangNo", QString("en")},
      {"Filters/TVB/Brisel/InitOK", true},
      {"Filters/TVB/Brisel/Tools/Size", 3},
      {"big", qint64(1) << 40},
      {"ratio", 0.1},
      {"huge", 1e300},
      {"empty", QString()},
      {"spaces", QString("  padded  ")},
      {"separators", QString("a;b,c=d")},
      {"quotes and escapes", QString("say \"hi\"\\\t\n\r\a\b\f\v")},
      {"controls then hex digits", QString::fromLatin1("a\x01"
                                                       "b1\x7f"
                                                       "f")},
      {"nul", QString::fromLatin1("x\0y", 3)},
      {"latin", QString::fromUtf8("caf\xc3\xa9 na\xc3\xafve")},
      {"wide", QString::fromUtf8("\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xe2\x98\x83")},
      {"at sign", QString("@Invalid()")},
      {"liked none", QStringList()},
      {"liked one", QStringList{"A look"}},
      {"liked many", QStringList{"TAVRO Default", "A, look", " x ", "@y", ""}},
      {"mixed list", QVariantList{1, QString("a"), 2.5}},
      {"geometry", QByteArray("\x01\xd9\xd0\xcb\x00\x03\x00\x00\xff", 9)},
      {"rect", QRect(1, -2, 30, 40)},
      {"size", QSize(640, 480)},
      {"point", QPoint(-3, 7)},
      {"colour", QColor(10, 20, 30)},
      {"when", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC)},
      {"nothing", QVariant()},
      {"General/first", 1},
      {"Unusual keys/k y%=;[]", 1},
      {QString::fromUtf8("Sch\xc3\xa4rfe/\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87"), 1},
  };
  for (const SettingsIni::Entry& e : cases) {
    SCOPED_TRACE(e.key.toStdString());
    const QByteArray expected = toolkitText(dir, {e});
    EXPECT_EQ(SettingsIni::write({e}), expected);
    expectSameSettings(SettingsIni::read(expected), toolkitRead(dir, expected));
  }
  // All at once, in any order: sections and keys sorted.
  EXPECT_EQ(SettingsIni::write(cases), toolkitText(dir, cases));
  expectSameSettings(SettingsIni::read(SettingsIni::write(cases)), toolkitRead(dir, toolkitText(dir, cases)));
}

// Text as hands and other programs leave it: each reads as the toolkit
// reads it, with nothing but settings in the result.
TEST(SettingsIni, HandWrittenTextReadsAsTheToolkitReadsIt) {
  TempDir dir;
  const std::vector<std::pair<const char*, QByteArray>> texts = {
      {"comments and blank lines", "; top\n\n[General]\n; inside\na=1 ; after\n  b = 2  \n"},
      {"Windows line ends", "[General]\r\na=1\r\n[s]\r\nb=2\r\n"},
      {"a byte order mark", "\xEF\xBB\xBF[General]\nfirst=1\n"},
      {"a line continued", "[General]\nlong=one\\\n two\n"},
      {"quotes over a line end", "[General]\nq=\"a\nb\"\nnext=3\n"},
      {"a key twice", "[General]\nk=1\nother=2\nk=3\n"},
      {"a section twice", "[s]\na=1\n[t]\nb=2\n[s]\nc=3\n"},
      {"keys before any section", "loose=1\n[s]\nx=2\n"},
      {"a line without =", "[General]\njunk line\na=1\n"},
      {"a section without ]", "[broken\na=1\n[ok]\nb=2\n"},
      {"%General and spaces in a header", "[ %General ]\nk=1\n[ general ]\nr=2\n"},
      {"escapes", "[General]\ne=\\x41\\101\\q\\x\\\"\\\\end\nh=\\x4142\n"},
      {"lists", "[General]\nl=a, \"b, c\" ,d\nt=1, @Invalid(), @@x\none=@@only\n"},
      {"typed values", "[General]\nr=@Rect(1 2 3 4)\nbad=@Rect(1 2)\nb=@ByteArray(ab)\ns=@String(x)\n"},
      {"escaped keys", "[a%20b]\nc\\d=1\n%U00E9=2\n%zz=3\n%4=4\n"},
      {"raw latin-1 bytes", "[General]\nname=caf\xe9\n"},
      {"empty", ""},
      {"nothing but noise", "\n\n;;;\n   \n[]\n"},
  };
  for (const auto& [what, text] : texts) {
    SCOPED_TRACE(what);
    expectSameSettings(SettingsIni::read(text), toolkitRead(dir, text));
  }
}

// A key with empty parts (a stray "\\" in a line) reads as the key the
// store asks for, and is written so: the toolkit finds it there, and a
// second reading and writing gives the same text.
TEST(SettingsIni, AKeyWithEmptyPartsIsTheKeyTheStoreAsksFor) {
  TempDir dir;
  const std::vector<SettingsIni::Entry> read = SettingsIni::read("[General]\n\\a\\\\b=1\n[c]\n\\d\\\\=2\n");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].key, "a/b");
  EXPECT_EQ(read[1].key, "c/d");
  const QByteArray written = SettingsIni::write(read);
  EXPECT_EQ(written, "[a]\nb=1\n\n[c]\nd=2\n");
  EXPECT_EQ(SettingsIni::write(SettingsIni::read(written)), written);
  const std::vector<SettingsIni::Entry> toolkit = toolkitRead(dir, written);
  ASSERT_EQ(toolkit.size(), 2u);
  EXPECT_EQ(toolkit[0].key, "a/b");
  EXPECT_EQ(toolkit[0].value.toString(), "1");
}

// Sections named like the section of no section: "General" as the
// toolkit writes it, another case kept (the toolkit's "[%General]" would
// make both one section on reading).
TEST(SettingsIni, SectionsNamedGeneralInAnyCaseStayApart) {
  TempDir dir;
  const std::vector<SettingsIni::Entry> entries = {{"General/k", 1}, {"general/k", 2}, {"GENERAL/k", 3}, {"root", 4}};
  const QByteArray written = SettingsIni::write(entries);
  EXPECT_EQ(written, "[General]\nroot=4\n\n[%47ENERAL]\nk=3\n\n[%General]\nk=1\n\n[%67eneral]\nk=2\n");
  std::vector<SettingsIni::Entry> asText;
  for (const SettingsIni::Entry& e : entries) asText.push_back({e.key, e.value.toString()});
  expectSameSettings(toolkitRead(dir, written), asText);
  EXPECT_EQ(SettingsIni::write(SettingsIni::read(written)), written);
}

// A value ending with a tab keeps it: written quoted, as the toolkit
// reads an unquoted one without its trailing blanks.
TEST(SettingsIni, AValueEndingWithATabKeepsIt) {
  TempDir dir;
  const std::vector<SettingsIni::Entry> tab = {{"tab", QString("a\t")}};
  const QByteArray written = SettingsIni::write(tab);
  EXPECT_EQ(written, "[General]\ntab=\"a\\t\"\n");
  expectSameSettings(toolkitRead(dir, written), tab);
  EXPECT_EQ(SettingsIni::write(SettingsIni::read(written)), written);
}

// A typed value of a kind whose stream gives its own counts (a list, a
// polygon) is not read into memory from a damaged file, whatever count it
// claims: it stays the file's text and is written back as it came.
TEST(SettingsIni, ATypedListIsKeptAsItsTextNotRead) {
  // The toolkit's own text of a list of one is written the same way here.
  TempDir dir;
  const std::vector<SettingsIni::Entry> one = {{"one", QVariantList{5}}};
  const QByteArray toolkit = toolkitText(dir, one);
  EXPECT_EQ(SettingsIni::write(one), toolkit);
  EXPECT_EQ(SettingsIni::write(SettingsIni::read(toolkit)), toolkit);
  EXPECT_EQ(SettingsIni::write(SettingsIni::read("[General]\nv=@Variant(junk)\n")), "[General]\nv=@Variant(junk)\n");

  const QByteArray text = "[General]\nalone=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)\n"
                          "listed=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff), a\n";
  const std::vector<SettingsIni::Entry> read = SettingsIni::read(text);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_NE(read[0].value.userType(), QMetaType::QVariantList);
  EXPECT_EQ(SettingsIni::write(read), text);
}

}  // namespace SettingsIniCases
