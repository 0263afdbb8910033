// The presets gallery's filters in the product window: the favourites
// filter turned off gives back the sources shown before it went on, and the
// filters and the favourites reach the disk when they change, not only when
// the window closes.

#include "presets/PresetsComboUI.h"
#include "presets/PresetsProxyModel.h"
#include "presets/PresetsViewUI.h"
#include "retouch/window/PluginUIForm.h"
#include "tests/retouch/ProductWindowFixture.h"

#include <QToolButton>

namespace gallery_filters {

namespace XT = Tavro::XmlTools;

class GalleryFilters : public Tavro::Test::ProductWindow {
protected:
  XT::PresetsViewUI& gallery() { return *window->pageGallery; }
  XT::PresetsComboUI& combo() { return *filter().presetsCombo(); }
  QToolButton* tavro() { return gallery().button("btnShowTavro"); }
  QToolButton* users() { return gallery().button("btnShowUsers"); }
  QToolButton* liked() { return gallery().button("btnOnlyLiked"); }
  QStringList shown() {
    QStringList out;
    const auto* proxy = gallery().proxy();
    for (int r = 0; r < proxy->rowCount(); ++r) out << proxy->index(r, 0).data().toString();
    return out;
  }
};

TEST_F(GalleryFilters, TheFavouritesFilterOffGivesBackTheSourcesShownBefore) {
  // Two user presets, one of them liked, and one liked built-in.
  services.set("Brisel/Presets/UserPresetCount", 2);
  for (int i = 1; i <= 2; ++i) {
    XT::Preset p;
    p.name = QStringLiteral("Mine %1").arg(i);
    p.version = QStringLiteral("1.1");
    QString text;
    p.toString(text);
    services.set(qPrintable(QStringLiteral("Brisel/Presets/UserPreset%1").arg(i)), text);
  }
  services.set("Brisel/Presets/UserLikedPresets", QStringList{"TAVRO Satin", "Mine 2"});
  open();
  struct Case {
    const char* name;
    const char* click;  // the source button clicked off first, if any
    bool tavro, users;
  };
  const Case cases[] = {
      {"both sources", nullptr, true, true},
      {"built-ins only", "btnShowUsers", true, false},
      {"the user's only", "btnShowTavro", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!tavro()->isChecked()) tavro()->click();
    if (!users()->isChecked()) users()->click();
    if (c.click) gallery().button(c.click)->click();
    ASSERT_EQ(tavro()->isChecked(), c.tavro);
    ASSERT_EQ(users()->isChecked(), c.users);
    const QStringList before = shown();
    ASSERT_FALSE(before.isEmpty());

    liked()->click();
    EXPECT_EQ(shown(), QStringList({"TAVRO Satin", "Mine 2"}));
    EXPECT_EQ(services.value("onlyLiked"), QVariant(true));

    services.writtenNow.clear();
    liked()->click();
    EXPECT_FALSE(liked()->isChecked());
    EXPECT_EQ(tavro()->isChecked(), c.tavro);
    EXPECT_EQ(users()->isChecked(), c.users);
    EXPECT_EQ(shown(), before) << "the gallery after the favourites filter went off";
    // Stored as they are now, and written at once.
    EXPECT_EQ(services.value("showTavro"), QVariant(c.tavro));
    EXPECT_EQ(services.value("showUsers"), QVariant(c.users));
    EXPECT_EQ(services.value("onlyLiked"), QVariant(false));
    for (const char* key : {"showTavro", "showUsers", "onlyLiked"})
      EXPECT_TRUE(services.writtenNow.contains(QLatin1String(key))) << key;
  }
}

TEST_F(GalleryFilters, AFavouriteMarkedInTheGalleryIsWrittenAtOnce) {
  open();
  services.writtenNow.clear();
  const QModelIndex first = gallery().proxy()->index(0, 0);
  ASSERT_TRUE(first.isValid());
  const QString name = first.data().toString();
  gallery().toggleLike(first);
  EXPECT_TRUE(services.writtenNow.contains(QStringLiteral("Brisel/Presets")));
  EXPECT_TRUE(services.value("Brisel/Presets/UserLikedPresets").toStringList().contains(name));
}

}  // namespace gallery_filters
