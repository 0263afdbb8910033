// Two windows of one account, each with its presets panel and its own
// store on the one settings file, their steps interleaved as two engines'
// would be: each one's saves, overwrites, renames, moves, deletes and
// favourites are in the file and in a window opened afterwards, whatever
// the other did and in whichever order they close; a window left alone
// writes nothing of the presets.

#include "core/AppServices.h"
#include "engine/SettingsFile.h"
#include "gui/TavroComboBox.h"
#include "presets/ParamTree.h"
#include "presets/PresetsComboUI.h"
#include "retouch/filter/BriselPresetGlue.h"
#include "tests/presets/PresetsUiSupport.h"
#include "tests/retouch/ToolTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolkitSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QSettings>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shared_preset_store {
namespace {

using Tavro::SettingsFile;
using Tavro::Document::Filters::kSSm;
using Tavro::XmlTools::Preset;
using Tavro::XmlTools::PresetsComboUI;

const QString kPrefix = QStringLiteral("Filters/TVB/Brisel");
const QString kGroup = QStringLiteral("Brisel/Presets");
const QString kStored = kPrefix + QLatin1Char('/') + kGroup + QLatin1Char('/');

// One engine's window: its settings over the file, made the application's
// while it acts, and its presets panel saving on every change as the
// filter's does.
class Window : public Tavro::AppServices {
public:
  explicit Window(const QString& path) : store(path) {
    QObject::connect(&panel, &PresetsComboUI::PresetListChanged, [this] { save(); });
  }
  ~Window() override { withdrawServices(this); }
  double styleScale() const override { return 1.0; }
  const QIcon& applicationIcon() const override { return m_icon; }
  Tavro::SettingsGroupRW settings(const QString& sub = QString()) override {
    return Tavro::SettingsGroupRW(&store, sub.isEmpty() ? kPrefix : kPrefix + QLatin1Char('/') + sub);
  }
  void act() { registerServices(this); }

  void open() {
    act();
    const QMap<int, QString> keys = Tavro::Document::Filters::userPresetKeyNames();
    panel.loadPresets(kGroup, PresetsUiTest::builtIns({"TAVRO Default", "TAVRO Satin"}), &keys);
  }
  void save() {
    act();
    const QMap<int, QString> keys = Tavro::Document::Filters::userPresetKeyNames();
    panel.savePresets(kGroup, &keys);
  }
  // The values changed on the screen and saved under the name typed, or
  // under the one the panel proposes.
  void savePreset(const QString& typed, int smoothing) {
    act();
    panel.setModified();
    if (!typed.isEmpty()) panel.comboBox()->lineEdit()->setText(typed);
    Preset p = PresetsUiTest::preset(QStringLiteral("screen"));
    p.options = {{kSSm, QString::number(smoothing)}};
    panel.savePreset(p);
  }
  int indexOf(const QString& name) const {
    for (int i = 0; i < panel.presets().size(); ++i)
      if (panel.presets().at(i).name == name) return i;
    ADD_FAILURE() << "no preset " << name.toStdString();
    return 0;
  }
  void select(const QString& name) {
    act();
    panel.selectPreset(indexOf(name), true);
  }
  // The window closes: the panel's save of the filter's options, then the
  // run's one write of the rest.
  void close() {
    save();
    store.save();
  }
  QString shownName() const { return panel.comboBox()->currentText(); }

  SettingsFile store;
  PresetsComboUI panel;

private:
  QIcon m_icon;
};

struct Stored {
  QString name;
  int smoothing;
};

// The user presets and favourites in the file, as the toolkit reads it.
std::vector<Stored> storedPresets(const QString& path) {
  Tavro::Test::ToolkitSettings disk(path);
  std::vector<Stored> out;
  const int count = disk.value(kStored + "UserPresetCount", 0).toInt();
  for (int i = 1; i <= count; ++i) {
    Preset p;
    if (!p.fromString(disk.value(kStored + QStringLiteral("UserPreset%1").arg(i)).toString())) {
      out.push_back({QStringLiteral("<unreadable>"), -1});
      continue;
    }
    out.push_back({p.name, p.intValue(kSSm, -1)});
  }
  return out;
}

QStringList names(const std::vector<Stored>& presets) {
  QStringList out;
  for (const Stored& p : presets) out << p.name;
  return out;
}

}  // namespace

TEST(SharedPresetStore, EachWindowsChangesSurviveTheOthersInEveryOrder) {
  Tavro::Test::EnsureApplication();
  PresetsUiTest::ScriptedPrompts prompts;  // every question answered Yes
  using Step = std::function<void(Window & a, Window & b)>;
  struct Case {
    const char* what;
    std::vector<std::pair<QString, int>> before;  // user presets in the file at the start
    std::vector<Step> steps;
    std::vector<std::pair<QString, int>> expected;
    QStringList liked;
  };
  const Step openBoth = [](Window& a, Window& b) {
    a.open();
    b.open();
  };
  const Case cases[] = {
      {"A saves and likes, A closes, untouched B closes",
       {},
       {openBoth, [](Window& a, Window&) { a.savePreset("A look", 21); },
        [](Window& a, Window&) { a.panel.OnLikeBtnClicked(true); }, [](Window& a, Window&) { a.close(); },
        [](Window&, Window& b) { b.close(); }},
       {{"A look", 21}},
       {"A look"}},
      {"A saves and likes, untouched B closes, A closes",
       {},
       {openBoth, [](Window& a, Window&) { a.savePreset("A look", 21); },
        [](Window& a, Window&) { a.panel.OnLikeBtnClicked(true); }, [](Window&, Window& b) { b.close(); },
        [](Window& a, Window&) { a.close(); }},
       {{"A look", 21}},
       {"A look"}},
      {"both save the proposed name",
       {},
       {openBoth, [](Window& a, Window&) { a.savePreset(QString(), 11); },
        [](Window&, Window& b) { b.savePreset(QString(), 22); },
        [](Window&, Window& b) {
          // B shows the name its preset got, and A's beside it.
          EXPECT_EQ(b.shownName(), "TAVRO Default (2)");
          EXPECT_EQ(b.panel.presets().mid(3).size(), 2);
        },
        [](Window& a, Window&) { a.close(); }, [](Window&, Window& b) { b.close(); }},
       {{"TAVRO Default (1)", 11}, {"TAVRO Default (2)", 22}},
       {}},
      {"A deletes one, B likes the other",
       {{"u1", 1}, {"u2", 2}},
       {openBoth, [](Window& a, Window&) { a.panel.deletePreset(a.indexOf("u1")); },
        [](Window&, Window& b) {
          b.select("u2");
          b.panel.OnLikeBtnClicked(true);
        },
        [](Window&, Window& b) { b.close(); }, [](Window& a, Window&) { a.close(); }},
       {{"u2", 2}},
       {"u2"}},
      {"B renames one while A saves a new one",
       {{"u1", 1}},
       {openBoth, [](Window& a, Window&) { a.savePreset("A look", 5); },
        [](Window&, Window& b) { b.panel.renamePreset(b.indexOf("u1"), "Renamed"); },
        [](Window& a, Window&) { a.close(); }, [](Window&, Window& b) { b.close(); }},
       {{"Renamed", 1}, {"A look", 5}},
       {}},
      {"B overwrites one A deleted",
       {{"u1", 1}, {"u2", 2}},
       {openBoth, [](Window& a, Window&) { a.panel.deletePreset(a.indexOf("u1")); },
        [](Window&, Window& b) {
          b.select("u1");
          b.savePreset("u1", 9);
        },
        [](Window&, Window& b) { b.close(); }, [](Window& a, Window&) { a.close(); }},
       {{"u2", 2}, {"u1", 9}},
       {}},
      {"A moves, B saves, A unlikes what B liked before",
       {{"u1", 1}, {"u2", 2}},
       {[](Window& a, Window& b) {
          b.open();
          b.select("u1");
          b.panel.OnLikeBtnClicked(true);
          a.open();
        },
        [](Window& a, Window&) { a.panel.movePreset(a.indexOf("u2"), a.indexOf("u1")); },
        [](Window&, Window& b) { b.savePreset("B look", 7); },
        [](Window& a, Window&) {
          a.select("u1");
          a.panel.OnLikeBtnClicked(false);
        },
        [](Window& a, Window&) { a.close(); }, [](Window&, Window& b) { b.close(); }},
       {{"u2", 2}, {"u1", 1}, {"B look", 7}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tavro::Test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("Quenwick.conf"));
    {
      QSettings first(path, QSettings::IniFormat);
      first.setValue(kStored + "UserPresetCount", int(c.before.size()));
      for (size_t i = 0; i < c.before.size(); ++i) {
        Preset p = PresetsUiTest::preset(c.before[i].first);
        p.options = {{kSSm, QString::number(c.before[i].second)}};
        QString text;
        p.toString(text);
        first.setValue(kStored + QStringLiteral("UserPreset%1").arg(i + 1), text);
      }
    }
    {
      Window a(path), b(path);
      for (const Step& step : c.steps) step(a, b);
    }
    const std::vector<Stored> stored = storedPresets(path);
    EXPECT_EQ(stored.size(), c.expected.size()) << names(stored).join(", ").toStdString();
    for (size_t i = 0; i < stored.size() && i < c.expected.size(); ++i) {
      EXPECT_EQ(stored[i].name, c.expected[i].first);
      EXPECT_EQ(stored[i].smoothing, c.expected[i].second) << c.expected[i].first.toStdString();
    }
    EXPECT_EQ(Tavro::Test::ToolkitSettings(path).value(kStored + "UserLikedPresets").toStringList(), c.liked);

    // A window opened afterwards (a restart) shows them, favourites marked.
    Window later(path);
    later.open();
    QStringList shown, hearts;
    for (int i = later.panel.firstUserIndex(); i < later.panel.presets().size(); ++i)
      shown << later.panel.presets().at(i).name;
    for (int i = 0; i < later.panel.comboBox()->count(); ++i)
      if (later.panel.comboBox()->itemData(i, PresetsComboUI::kFlagsRole).toInt() & PresetsComboUI::LikedFlag)
        hearts << later.panel.comboBox()->itemText(i);
    EXPECT_EQ(shown, names(stored));
    EXPECT_EQ(hearts, c.liked);
  }
}

// A window that opens, looks and closes leaves the file as it found it:
// not one write, whatever another window wrote meanwhile.
TEST(SharedPresetStore, AWindowLeftAloneWritesNothing) {
  Tavro::Test::EnsureApplication();
  Tavro::Test::TempDir dir;
  const QString path = QString::fromStdString(dir.file("Quenwick.conf"));
  Window a(path), b(path);
  a.open();
  b.open();
  a.savePreset("A look", 3);
  a.close();
  struct stat before {};
  ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &before), 0);
  b.close();
  struct stat after {};
  ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the untouched window wrote the file";
  EXPECT_EQ(names(storedPresets(path)), QStringList({"A look"}));
}

// A name another window took meanwhile: the preset is stored under a
// numbered one, and the window says which, without holding the user up;
// the window that took the name first hears nothing.
TEST(SharedPresetStore, ANameAnotherWindowTookIsSaidWithTheNameTheEntryGot) {
  Tavro::Test::EnsureApplication();
  using Tavro::XmlTools::PresetsPrompts;
  struct Case {
    const char* what;
    std::function<void(Window& b)> give;  // B gives the name "A look"
  };
  const Case cases[] = {
      {"a new preset saved under it", [](Window& b) { b.savePreset("A look", 7); }},
      {"a preset renamed to it", [](Window& b) { b.panel.renamePreset(b.indexOf("u1"), "A look"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tavro::Test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("Quenwick.conf"));
    {
      QSettings first(path, QSettings::IniFormat);
      Preset p = PresetsUiTest::preset("u1");
      QString text;
      p.toString(text);
      first.setValue(kStored + "UserPresetCount", 1);
      first.setValue(kStored + "UserPreset1", text);
    }
    PresetsUiTest::ScriptedPrompts prompts;
    Window a(path), b(path);
    a.open();
    b.open();
    a.savePreset("A look", 5);
    EXPECT_TRUE(prompts.asked.empty());
    c.give(b);
    EXPECT_TRUE(names(storedPresets(path)).contains("A look (1)"))
        << names(storedPresets(path)).join(", ").toStdString();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].kind, PresetsPrompts::Kind::Information);
    EXPECT_TRUE(prompts.asked[0].text.contains("\"A look\"")) << prompts.asked[0].text.toStdString();
    EXPECT_TRUE(prompts.asked[0].text.contains("\"A look (1)\"")) << prompts.asked[0].text.toStdString();
    a.close();
    b.close();
    EXPECT_EQ(prompts.asked.size(), 1u) << "said again at the close";
  }
}

// A settings file the user made read-only is left as it is: the window
// saves its presets all the same and goes on showing them, the store
// keeps them for the session and says why they are not stored.
TEST(SharedPresetStore, PresetsOfAReadOnlyFileLiveOnInTheSession) {
  Tavro::Test::EnsureApplication();
  PresetsUiTest::ScriptedPrompts prompts;
  Tavro::Test::TempDir dir;
  const QString path = QString::fromStdString(dir.file("Quenwick.conf"));
  QSettings(path, QSettings::IniFormat).setValue("LangNo", "en");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0444), 0);
  Window a(path);
  a.open();
  a.savePreset("A look", 5);
  a.savePreset("B look", 6);
  EXPECT_FALSE(a.panel.storeError().isEmpty());
  EXPECT_TRUE(a.panel.storeError().contains("read-only")) << a.panel.storeError().toStdString();
  a.close();
  QStringList shown;
  for (int i = a.panel.firstUserIndex(); i < a.panel.presets().size(); ++i) shown << a.panel.presets().at(i).name;
  EXPECT_EQ(shown, QStringList({"A look", "B look"}));
  EXPECT_EQ(a.store.value(kStored + "UserPresetCount").toInt(), 2);
  ::chmod(path.toLocal8Bit().constData(), 0644);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

}  // namespace shared_preset_store
