// The blend-mode table, the combiner's state, its settings form and the mode
// list of the blending panel.

#include "document/combiner/LayerCombiner.h"

#include "core/SettingsGroup.h"
#include "resources/CommonResources.h"
#include "core/SettingsMap.h"
#include "core/TSettings.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QSettings>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <map>
#include <string>
#include <vector>

using namespace Tavro::Document;

namespace {

// One expected line of the mode table. A null fn is a real value here: Pass Through has no combine
// function of its own.
struct Row {
  int id;
  const char* name;
  const char* hint;
  CombineFn fn;
};

// The order matters: the tests compare CombinerModes with this table index by index, and use a
// row's position here to find its counterpart there. The ids have gaps between the groups, such as
// 4 to 9, which the lookup tests rely on.
const Row kRows[] = {
    {1, "Pass Through", "PassThrough_HINT", nullptr},
    {2, "Normal", "Normal_HINT", &CombineNormal},
    {3, "Dissolve", "Dissolve_HINT", &CombineDissolve},
    {10, "Darken", "Darken_HINT", &CombineDarken},
    {11, "Multiply", "Multiply_HINT", &CombineMultiply},
    {12, "Color Burn", "ColorBurn_HINT", &CombineColorBurn},
    {13, "Linear Burn", "LinearBurn_HINT", &CombineLinearBurn},
    {14, "Darker Color", "DarkerColor_HINT", &CombineDarkerColor},
    {20, "Lighten", "Lighten_HINT", &CombineLighten},
    {21, "Screen", "Screen_HINT", &CombineScreen},
    {22, "Color Dodge", "ColorDodge_HINT", &CombineColorDodge},
    {23, "Linear Dodge", "LinearDodge_HINT", &CombineLinearDodge},
    {24, "Lighter Color", "LighterColor_HINT", &CombineLighterColor},
    {30, "Overlay", "Overlay_HINT", &CombineOverlay},
    {31, "Soft Light", "SoftLight_HINT", &CombineSoftLight},
    {32, "Hard Light", "HardLight_HINT", &CombineHardLight},
    {33, "Linear Light", "LinearLight_HINT", &CombineLinearLight},
    {34, "Vivid Light", "VividLight_HINT", &CombineVividLight},
    {35, "Pin Light", "PinLight_HINT", &CombinePinLight},
    {36, "Hard Mix", "HardMix_HINT", &CombineHardMix},
    {40, "Difference", "Difference_HINT", &CombineDifference},
    {41, "Exclusion", "Exclusion_HINT", &CombineExclusion},
    {42, "Subtract", "Subtract_HINT", &CombineSubtract},
    {43, "Divide", "Divide_HINT", &CombineDivide},
    {51, "Hue", "Hue_HINT", &CombineHue},
    {52, "Saturation", "Saturation_HINT", &CombineSaturation},
    {53, "Color", "Color_HINT", &CombineColor},
    {54, "Luminosity", "Luminosity_HINT", &CombineLuminosity},
};

// Null means that the id is a gap or out of range; the tests take that as "not a valid mode".
const Row* rowOf(int id) {
  for (const Row& r : kRows)
    if (r.id == id) return &r;
  return nullptr;
}

// Qt marks the separators of a combo box with this text under the accessible description role,
// which is how they can be told from modes.
bool isSeparator(const QComboBox& c, int i) {
  return c.itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

// The list as ids, 0 standing for a separator.
std::vector<int> listOf(const QComboBox& c) {
  std::vector<int> out;
  for (int i = 0; i < c.count(); ++i) out.push_back(isSeparator(c, i) ? 0 : c.itemData(i, Qt::UserRole).toInt());
  return out;
}

// The panel's order is not quite the table's: 34 comes before 33. Mode 1 is absent, because only
// the list with Pass Through offers it.
const std::vector<int> kRasterList = {2,  3,  0,  10, 11, 12, 13, 14, 0,  20, 21, 22, 23, 24, 0,  30,
                                      31, 32, 34, 33, 35, 36, 0,  40, 41, 42, 43, 0,  51, 52, 53, 54};

// Takes the list by value, so kRasterList itself stays as it is. The result starts 1, 0, 2, 3: the
// new item brings its own separator.
std::vector<int> withPassThrough(std::vector<int> list) {
  list.insert(list.begin(), {1, 0});
  return list;
}

// Only the item goes, not the separator behind it, so the raster list then starts 2, 0, 10.
std::vector<int> withoutDissolve(std::vector<int> list) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == 3) {
      list.erase(it);
      break;
    }
  return list;
}

}  // namespace

TEST(CombinerModes, TableHoldsTheTwentyEightRowsInOrder) {
  // Has to be an ASSERT: the loop below uses the count as the bound for both tables.
  ASSERT_EQ(kCombinerModeCount, 28);
  for (int i = 0; i < kCombinerModeCount; ++i) {
    EXPECT_EQ(CombinerModes[i].id, kRows[i].id) << i;
    EXPECT_STREQ(CombinerModes[i].name, kRows[i].name) << i;
    EXPECT_STREQ(CombinerModes[i].hint, kRows[i].hint) << i;
  }
}

// The lookup arrays are indexed by id - 1 and have an entry for gaps too. Id 10 must lead to row 3
// of the table; id 4 is a gap and must lead to row 0 and to CombineNormal.
TEST(CombinerModes, LookupArraysCoverEveryId) {
  for (int id = 1; id <= kCombinerMaxId; ++id) {
    const Row* row = rowOf(id);
    EXPECT_EQ(isValidCombinerMode(id), row != nullptr) << id;
    // Compares addresses, so the entry has to point into CombinerModes and not at an equal copy.
    // The position of the row in kRows gives the index.
    EXPECT_EQ(CombinerModeById[id - 1], row ? &CombinerModes[row - kRows] : &CombinerModes[0]) << id;
    EXPECT_EQ(CombineFunctions[id - 1], row ? row->fn : &CombineNormal) << id;
  }
  EXPECT_FALSE(isValidCombinerMode(0));
  EXPECT_FALSE(isValidCombinerMode(55));
}

TEST(LayerCombiner, CombineFunctionOfEveryId) {
  int gaps = 0;
  // Starts below the first id and ends above the last, so that out-of-range ids are seen to get
  // CombineNormal as the gaps do.
  for (int id = -1; id <= 56; ++id) {
    const Row* row = rowOf(id);
    const CombineFn expected = row ? row->fn : &CombineNormal;
    EXPECT_EQ(LayerCombiner::CombineFunction(id), expected) << id;
    if (!row && id >= 1 && id <= 54) ++gaps;
  }
  // Ids 1 to 54 less the 28 rows leave 26 gaps, which shows that the fallback was really
  // exercised.
  EXPECT_EQ(gaps, 26);
  // A null function belongs to a valid mode, so null cannot be read as "unknown id"; callers have
  // to handle it.
  EXPECT_EQ(LayerCombiner::CombineFunction(1), nullptr);
}

// ModeName is the table name without its blanks, "Color Burn" giving "ColorBurn", and it is empty
// for an id without a row. ModeFromName goes the other way.
TEST(LayerCombiner, NamesTitlesAndHints) {
  EXPECT_EQ(LayerCombiner::ModeName(12), "ColorBurn");
  EXPECT_EQ(LayerCombiner::ModeName(1), "PassThrough");
  EXPECT_EQ(LayerCombiner::ModeName(4), "");
  EXPECT_EQ(LayerCombiner::ModeName(0), "");
  EXPECT_EQ(LayerCombiner::ModeName(99), "");
  for (const Row& r : kRows) {
    EXPECT_EQ(LayerCombiner::ModeFromName(LayerCombiner::ModeName(r.id)), r.id) << r.name;
    // Without a catalogue the title is the name itself.
    EXPECT_EQ(LayerCombiner::ModeTitle(r.id), QString::fromLatin1(r.name));
  }
  EXPECT_EQ(LayerCombiner::ModeFromName("LinearDodge"), 23);
  // The match is exact in blanks and in case. Whatever does not match, the empty name included,
  // falls back to 2, Normal.
  EXPECT_EQ(LayerCombiner::ModeFromName("Linear Dodge"), 2);
  EXPECT_EQ(LayerCombiner::ModeFromName("lineardodge"), 2);
  EXPECT_EQ(LayerCombiner::ModeFromName(""), 2);
  EXPECT_EQ(LayerCombiner::ModeTitle(4), "");
  EXPECT_EQ(LayerCombiner::ModeHint(4), "");
  EXPECT_EQ(LayerCombiner::ModeTitle(-3), "");
}

TEST(LayerCombiner, NewCopyAndSetters) {
  LayerCombiner c;
  EXPECT_EQ(c.opacity, 1.0f);
  EXPECT_EQ(c.mode, 2);
  EXPECT_EQ(c.function(), &CombineNormal);

  c.SetMode(1);
  EXPECT_EQ(c.mode, 1);
  EXPECT_EQ(c.function(), nullptr);
  // An id without a row is stored as given; only the function falls back to CombineNormal. So mode
  // alone does not tell whether the id is valid.
  c.SetMode(5);
  EXPECT_EQ(c.mode, 5);
  EXPECT_EQ(c.function(), &CombineNormal);
  c.SetMode(32);
  EXPECT_EQ(c.function(), &CombineHardLight);

  // SetOpacity clamps to 0..1: -0.5 becomes 0 and 2 becomes 1, with both ends kept.
  struct {
    float in, out;
  } const opacities[] = {{-0.5f, 0.0f}, {2.0f, 1.0f}, {0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  for (const auto& o : opacities) {
    c.SetOpacity(o.in);
    EXPECT_EQ(c.opacity, o.out) << o.in;
  }

  c.SetOpacity(0.25f);
  // Clone hands over a bare pointer that the caller owns, hence the unique_ptr.
  std::unique_ptr<LayerCombiner> copy(c.Clone());
  EXPECT_EQ(copy->mode, 32);
  EXPECT_EQ(copy->function(), &CombineHardLight);
  EXPECT_EQ(copy->opacity, 0.25f);
  EXPECT_TRUE(*copy == c);
  // The tag differs although the two compare equal, so equality looks at the settings and not at
  // the identity of the object.
  EXPECT_NE(copy->tag(), c.tag());
  copy->SetMode(31);
  EXPECT_FALSE(*copy == c);
  // Puts the mode back first, so that the opacity is the only difference left for the next
  // comparison.
  copy->SetMode(32);
  copy->SetOpacity(0.5f);
  EXPECT_FALSE(*copy == c);
  EXPECT_STREQ(c.metaObject()->className(), "Tavro::Document::LayerCombiner");
}

namespace {

// A combiner saved into and loaded from an INI file of a temporary folder.
struct IniStore {
  // The order of the members matters: each one is initialised from the one before it, the file
  // path from dir, the store from qs and the root group from store. They are destroyed in the
  // reverse order, so no member outlives what it points to.
  Tavro::Test::TempDir dir;
  QSettings qs{QString::fromStdString(dir.file("combiner.ini")), QSettings::IniFormat};
  Tavro::TSettings<QSettings> store{&qs};
  Tavro::SettingsGroupRW root{&store, QStringLiteral("Layer")};
};

}  // namespace

TEST(LayerCombiner, SaveWritesModeNameAndOpacity) {
  IniStore s;
  LayerCombiner c;
  c.SetMode(12);
  c.SetOpacity(0.75f);
  c.Save(s.root);
  s.qs.sync();
  // The mode is stored by its name and not by its id, below a "Combiner" group that Save adds to
  // the group it is given.
  EXPECT_EQ(s.qs.value("Layer/Combiner/Mode").toString(), "ColorBurn");
  EXPECT_FLOAT_EQ(s.qs.value("Layer/Combiner/OpacityCoeff").toFloat(), 0.75f);
}

TEST(LayerCombiner, SaveLoadRoundTrips) {
  // Mode 4 has no name to be saved under, so it comes back as 2; the others return unchanged.
  struct Case {
    int mode;
    float opacity;
    int loadedMode;
  } const cases[] = {{1, 0.5f, 1}, {4, 0.3f, 2}, {2, 1.0f, 2}, {54, 0.0f, 54}, {32, 0.125f, 32}};
  for (const Case& k : cases) {
    IniStore s;
    LayerCombiner saved;
    saved.SetMode(k.mode);
    saved.SetOpacity(k.opacity);
    saved.Save(s.root);
    // Writes the pending values to the file before a second QSettings object is opened on it.
    s.qs.sync();
    QSettings reread(s.qs.fileName(), QSettings::IniFormat);
    Tavro::TSettings<QSettings> store(&reread);
    LayerCombiner loaded;
    // Starts from a mode that no case expects, so a Load that left the mode alone would be
    // noticed.
    loaded.SetMode(20);
    loaded.Load(Tavro::SettingsGroupRO(&store, QStringLiteral("Layer")));
    EXPECT_EQ(loaded.mode, k.loadedMode) << k.mode;
    EXPECT_EQ(loaded.function(), LayerCombiner::CombineFunction(k.loadedMode)) << k.mode;
    EXPECT_EQ(loaded.opacity, k.opacity) << k.mode;
  }
}

TEST(LayerCombiner, LoadDefaultsAndOddValues) {
  // Load does not clamp as SetOpacity does: a finite 1.5 or -0.25 is kept as stored. A missing,
  // non-finite or non-numeric opacity reads as 1, and a missing or unknown mode name as 2.
  struct Case {
    const char* what;
    QVariant mode;  // invalid: key absent
    QVariant opacity;
    int expectedMode;
    float expectedOpacity;
  } const cases[] = {
      {"missing keys", QVariant(), QVariant(), 2, 1.0f},
      {"unknown name", QVariant("Sparkle"), QVariant(0.5), 2, 0.5f},
      {"name with blank", QVariant("Hard Light"), QVariant(0.5), 2, 0.5f},
      {"above one stays", QVariant("Screen"), QVariant(1.5), 21, 1.5f},
      {"below zero stays", QVariant("Screen"), QVariant(-0.25), 21, -0.25f},
      {"NaN reads as opaque", QVariant("Hue"), QVariant(std::numeric_limits<double>::quiet_NaN()), 51, 1.0f},
      {"infinity reads as opaque", QVariant("Hue"), QVariant(std::numeric_limits<double>::infinity()), 51, 1.0f},
      {"text reads as opaque", QVariant("Hue"), QVariant("half"), 51, 1.0f},
  };
  for (const Case& k : cases) {
    Tavro::SettingsMap map;
    // An invalid variant stands for an absent key, so nothing is written for it.
    if (k.mode.isValid()) map.setValue("L/Combiner/Mode", k.mode);
    if (k.opacity.isValid()) map.setValue("L/Combiner/OpacityCoeff", k.opacity);
    LayerCombiner c;
    // Neither value is expected by a case, so the defaults must be set by Load and cannot be left
    // over from the constructor.
    c.SetMode(40);
    c.SetOpacity(0.1f);
    c.Load(Tavro::SettingsGroupRO(&map, QStringLiteral("L")));
    EXPECT_EQ(c.mode, k.expectedMode) << k.what;
    EXPECT_EQ(c.function(), LayerCombiner::CombineFunction(k.expectedMode)) << k.what;
    EXPECT_EQ(c.opacity, k.expectedOpacity) << k.what;
  }
}

// Builds each of the four lists in a new combo box and checks the order, the selection and the
// data stored with the items.
TEST(LayerCombiner, FillModeComboBuildsTheGroupedList) {
  struct Case {
    bool passThrough, noDissolve;
    std::vector<int> list;
  } const cases[] = {
      {false, false, kRasterList},
      {true, false, withPassThrough(kRasterList)},
      {false, true, withoutDissolve(kRasterList)},
      {true, true, withPassThrough(withoutDissolve(kRasterList))},
  };
  for (const Case& k : cases) {
    QComboBox combo;
    LayerCombiner::FillModeCombo(&combo, k.passThrough, k.noDissolve, 32);
    EXPECT_EQ(listOf(combo), k.list) << k.passThrough << k.noDissolve;
    // As many visible items as there are entries, separators counted, so that the popup need not
    // scroll.
    EXPECT_EQ(combo.maxVisibleItems(), combo.count());
    EXPECT_EQ(combo.currentData().toInt(), 32);
    // The tag tells the four lists apart: 1 for the raster list, 3 with Pass Through, 5 without
    // Dissolve, 7 for both. It is never 0, which is what a combo box without the property would
    // give.
    EXPECT_EQ(combo.property("typeTag").toInt(), 1 + 2 * k.passThrough + 4 * k.noDissolve);
    for (int i = 0; i < combo.count(); ++i) {
      // Separators carry neither an id nor a title to compare.
      if (isSeparator(combo, i)) continue;
      const int id = combo.itemData(i).toInt();
      EXPECT_EQ(combo.itemText(i), LayerCombiner::ModeTitle(id));
      EXPECT_EQ(combo.itemData(i, Qt::UserRole + 1).toString(), LayerCombiner::ModeHint(id));
    }
  }
}

TEST(LayerCombiner, FillModeComboAdjustsInsteadOfRebuilding) {
  QComboBox combo;
  // This shorter form leaves Dissolve in the list, as the comparisons with kRasterList below show.
  LayerCombiner::FillModeCombo(&combo, false, 11);
  // A mark that a rebuild would lose.
  const int multiply = combo.findData(11);
  combo.setItemData(multiply, "kept", Qt::UserRole + 7);

  // The mark on Multiply has to survive each switch, so the items common to both lists must stay
  // in place while Pass Through and its separator are added or removed.
  LayerCombiner::FillModeCombo(&combo, true, 1);  // raster (tag 1) to group (tag 3)
  EXPECT_EQ(listOf(combo), withPassThrough(kRasterList));
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.itemData(combo.findData(11), Qt::UserRole + 7).toString(), "kept");
  EXPECT_EQ(combo.itemData(0, Qt::UserRole + 1).toString(), LayerCombiner::ModeHint(1));

  LayerCombiner::FillModeCombo(&combo, false, 2);  // and back
  EXPECT_EQ(listOf(combo), kRasterList);
  EXPECT_EQ(combo.itemData(combo.findData(11), Qt::UserRole + 7).toString(), "kept");

  // Dissolve alone is taken out here and put back by the next call, again at its old place between
  // Normal and the first separator.
  LayerCombiner::FillModeCombo(&combo, false, true, 2);
  EXPECT_EQ(listOf(combo), withoutDissolve(kRasterList));
  LayerCombiner::FillModeCombo(&combo, false, false, 3);
  EXPECT_EQ(listOf(combo), kRasterList);
  EXPECT_EQ(combo.currentData().toInt(), 3);
  EXPECT_EQ(combo.itemData(combo.findData(11), Qt::UserRole + 7).toString(), "kept");
}

TEST(LayerCombiner, FillModeComboReselectsAndFallsBackToTheFirstItem) {
  QComboBox combo;
  // The wanted mode is missing from this list, so the first item, Normal, is selected instead of
  // leaving the box without a selection.
  LayerCombiner::FillModeCombo(&combo, false, 1);  // not in a raster list
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.currentData().toInt(), 2);

  // The string form of SIGNAL names the overload that carries the index as an int.
  QSignalSpy changed(&combo, SIGNAL(currentIndexChanged(int)));
  const int count = combo.count();
  // Asking again for what is already shown must be silent, or whoever listens would take it for a
  // choice by the user.
  LayerCombiner::FillModeCombo(&combo, false, 2);  // same list, same selection
  EXPECT_EQ(changed.count(), 0);
  LayerCombiner::FillModeCombo(&combo, false, 43);  // same list, another mode
  EXPECT_EQ(combo.count(), count);
  EXPECT_EQ(combo.currentData().toInt(), 43);
  EXPECT_EQ(changed.count(), 1);
  LayerCombiner::FillModeCombo(&combo, false, 7);  // absent id
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(LayerCombiner, FillModeComboSignalsOnlyTheFinalSelection) {
  QComboBox combo;
  QSignalSpy changed(&combo, SIGNAL(currentIndexChanged(int)));
  // A combo box selects its first item by itself once it is filled. That step must not be heard:
  // the one signal allowed carries the index of mode 21.
  LayerCombiner::FillModeCombo(&combo, true, 21);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toInt(), combo.findData(21));
  EXPECT_FALSE(combo.signalsBlocked());

  changed.clear();
  // Pass Through and its separator go with signals blocked; the index
  // follows its item, so the final selection changes nothing.
  LayerCombiner::FillModeCombo(&combo, false, 21);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(combo.currentData().toInt(), 21);
}

// The English catalogue gives every title as its name and every hint as an
// HTML fragment: the title in bold in the hint colour, two breaks, one
// paragraph.
TEST(LayerCombiner, EnglishCatalogueHoldsTitlesAndHints) {
  Tavro::initCommonTranslations();
  QTranslator translator;
  ASSERT_TRUE(translator.load(QStringLiteral(":/translate/Translations/tavrolib_en.qm")));
  // Titles and hints are looked up at each call, so the installed catalogue takes effect at once
  // and its removal below does too.
  QCoreApplication::installTranslator(&translator);
  for (const Row& r : kRows) {
    const QString name = QString::fromLatin1(r.name);
    EXPECT_EQ(LayerCombiner::ModeTitle(r.id), name);
    const QString hint = LayerCombiner::ModeHint(r.id);
    const QString head = QStringLiteral("<font color=\"#18115A\"><b>%1</b></font><br><br><p>").arg(name);
    EXPECT_TRUE(hint.startsWith(head)) << hint.toStdString();
    EXPECT_TRUE(hint.endsWith("</p>")) << hint.toStdString();
    // The closing tag takes 4 of these characters, so a hint must hold at least 17 characters of
    // its own text.
    EXPECT_GT(hint.size(), head.size() + 20) << r.hint;
  }
  // The translator is installed for the whole application, and NamesTitlesAndHints expects to run
  // without a catalogue.
  QCoreApplication::removeTranslator(&translator);
  EXPECT_EQ(LayerCombiner::ModeHint(2), "Normal_HINT");
}
