// What one window changed in its presets list put on the list another
// window left in the store: a table of (the list the window read, the
// window's list now, the store's list now) and the merged list, with
// which parts the window has to write.

#include "presets/PresetListMerge.h"

#include <gtest/gtest.h>

#include <vector>

namespace preset_list_merge {
namespace {

using Tavro::XmlTools::MergedPresets;
using Tavro::XmlTools::mergePresets;
using Tavro::XmlTools::Preset;
using Tavro::XmlTools::StoredPreset;
using Tavro::XmlTools::StoredPresets;

// "name" or "name=value"; the id is the window's entry (0: not the window's).
StoredPreset entry(const QString& spec, int id = 0) {
  // Splitting gives at least one part, so parts[0] exists for any spec, and a spec without '='
  // gets the value "0" below. "u1=1" becomes a preset named u1 whose single option has code 1 and
  // value "1".
  const QStringList parts = spec.split('=');
  Preset p;
  p.name = parts[0];
  p.version = QStringLiteral("1.1");
  p.id = id;
  p.options.append({1, parts.value(1, QStringLiteral("0"))});
  StoredPreset e{p, QString()};
  // The text is made last, from the finished preset, because it must agree with what toString
  // gives for that preset later.
  p.toString(e.text);
  return e;
}

// Undoes entry(): name and first option value are joined again in list order, so comparing the
// result with a row also checks the order of the presets.
QStringList specs(const QList<StoredPreset>& users) {
  QStringList out;
  for (const StoredPreset& e : users) out << e.preset.name + '=' + e.preset.options.value(0).value;
  return out;
}

}  // namespace

TEST(mergePresets, TheWindowsChangesGoOnTheStoresList) {
  const QStringList builtIns = {"TAVRO Default", "TAVRO Satin"};
  struct Case {
    const char* what;
    StoredPresets base, mine, theirs;
    QStringList users, liked;
    bool listChanged, likesChanged;
  };
  // The same two presets as the window holds them, with ids 1 and 2, and as the store holds them,
  // with id 0.
  const StoredPresets u12{{entry("u1=1", 1), entry("u2=2", 2)}, {}};
  const StoredPresets stored12{{entry("u1=1"), entry("u2=2")}, {}};
  // The two flags tell whether the window itself changed something since it read its base, not
  // whether the merged list differs from the store's. In the row where both windows renamed u1 to
  // "same", the result equals the store's list and listChanged is still true; in the first row the
  // result gains x=9 and both flags stay false.
  const Case cases[] = {
      {"nothing changed here, another window added one",
       u12,
       u12,
       {{entry("u1=1"), entry("u2=2"), entry("x=9")}, {"x"}},
       {"u1=1", "u2=2", "x=9"},
       {"x"},
       false,
       false},
      {"another window deleted one left alone here: it stays deleted",
       u12,
       u12,
       {{entry("u2=2")}, {}},
       {"u2=2"},
       {},
       false,
       false},
      {"another window deleted one renamed here: the renamed one stays",
       u12,
       {{entry("u1=1", 1), entry("r=2", 2)}, {}},
       {{entry("u1=1")}, {}},
       {"u1=1", "r=2"},
       {},
       true,
       false},
      {"another window overwrote one deleted here: its version stays",
       u12,
       {{entry("u2=2", 2)}, {}},
       {{entry("u1=5"), entry("u2=2")}, {}},
       {"u1=5", "u2=2"},
       {},
       true,
       false},
      {"overwritten here: in its place, with the new values",
       u12,
       {{entry("u1=7", 3), entry("u2=2", 2)}, {}},
       {{entry("u1=1"), entry("u2=2"), entry("x=9")}, {}},
       {"u1=7", "u2=2", "x=9"},
       {},
       true,
       false},
      {"both renamed one alike: one entry",
       u12,
       {{entry("same=1", 1), entry("u2=2", 2)}, {}},
       {{entry("same=1"), entry("u2=2")}, {}},
       {"same=1", "u2=2"},
       {},
       true,
       false},
      {"renamed here to a name another window gave another one: numbered",
       u12,
       {{entry("u1=1", 1), entry("taken=2", 2)}, {}},
       {{entry("taken=1"), entry("u2=2")}, {}},
       {"taken=1", "taken (1)=2"},
       {},
       true,
       false},
      {"a new one under a name the store's list has since",
       u12,
       {{entry("u1=1", 1), entry("u2=2", 2), entry("TAVRO Default (1)=22", 3)}, {"TAVRO Default (1)"}},
       {{entry("u1=1"), entry("u2=2"), entry("TAVRO Default (1)=11")}, {}},
       {"u1=1", "u2=2", "TAVRO Default (1)=11", "TAVRO Default (2)=22"},
       {"TAVRO Default (2)"},
       true,
       true},
      {"a new one under a built-in's name",
       {},
       {{entry("TAVRO Satin=4", 1)}, {}},
       {},
       {"TAVRO Satin (1)=4"},
       {},
       true,
       false},
      {"moved here, another window added one between",
       u12,
       {{entry("u2=2", 2), entry("u1=1", 1)}, {}},
       {{entry("u1=1"), entry("x=9"), entry("u2=2")}, {}},
       {"u2=2", "x=9", "u1=1"},
       {},
       true,
       false},
      {"moved by another window, a new one here",
       u12,
       {{entry("u1=1", 1), entry("u2=2", 2), entry("n=3", 3)}, {}},
       {{entry("u2=2"), entry("u1=1")}, {}},
       {"u2=2", "u1=1", "n=3"},
       {},
       true,
       false},
      {"favourites: set and cleared here, set there, a name the list lacks kept",
       {u12.users, {"u2"}},
       {u12.users, {"TAVRO Satin", "u1"}},
       {stored12.users, {"gone", "u2", "x"}},
       {"u1=1", "u2=2"},
       {"TAVRO Satin", "u1", "gone", "x"},
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MergedPresets merged = mergePresets(c.base, c.mine, c.theirs, builtIns);
    EXPECT_EQ(specs(merged.stored.users), c.users);
    // A like follows its preset through a renumbering: "TAVRO Default (1)" turns into "(2)" in
    // both lists. In the favourites row u2 was cleared here and leaves the store's {gone, u2, x},
    // while "TAVRO Satin" and u1 are put in front.
    EXPECT_EQ(merged.stored.liked, c.liked);
    EXPECT_EQ(merged.listChanged, c.listChanged);
    EXPECT_EQ(merged.likesChanged, c.likesChanged);
    // The window's entries keep their ids, the store's others have none.
    for (const StoredPreset& e : merged.stored.users) {
      // A preset renumbered by the merge needs a new text as well. For "taken (1)=2" a text still
      // carrying the name "taken" would differ here.
      QString text;
      e.preset.toString(text);
      EXPECT_EQ(e.text, text);
      bool mine = false;
      for (const StoredPreset& m : c.mine.users) mine = mine || m.preset.id == e.preset.id;
      EXPECT_TRUE(e.preset.id == 0 || mine) << e.preset.name.toStdString();
    }
  }
}

// An entry the window did not change goes back as the store holds it, in
// an older form too: merging never rewrites what another window wrote.
TEST(mergePresets, EntriesLeftAloneKeepTheStoresText) {
  StoredPreset old = entry("legacy=3", 1);
  // The text is replaced by hand with a 1.0 form while the preset keeps version 1.1, so a merge
  // that made the text anew would give a different string.
  old.text = QStringLiteral("name=legacy;version=1.0;1=3");
  StoredPreset theirs = old;
  theirs.preset.id = 0;
  // The window adds "new", so its list did change; the untouched "legacy" must come through that
  // without being rewritten.
  const MergedPresets merged = mergePresets({{old}, {}}, {{old, entry("new=1", 2)}, {}}, {{theirs}, {}}, {});
  ASSERT_EQ(merged.stored.users.size(), 2);
  EXPECT_EQ(merged.stored.users[0].text, old.text);
  // The window's id is put on the entry, although the store's copy has id 0.
  EXPECT_EQ(merged.stored.users[0].preset.id, 1);
}

}  // namespace preset_list_merge
