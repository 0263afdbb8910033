// The presets gallery over the panel's model: filter interlocks, the
// settings it keeps, view modes and grid sizes, the action buttons, and the
// item areas reached by mouse events on the list.

#include "presets/PresetsViewUI.h"

#include "PresetsUiSupport.h"
#include "core/ToolkitLayer.h"
#include "gui/TavroComboBox.h"
#include "presets/PresetsComboUI.h"
#include "presets/PresetsProxyModel.h"
#include "presets/PresetsViewDelegate.h"
#include "presets/PresetsViewPanel.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace PresetsUiTest;
namespace XT = Tavro::XmlTools;
using XT::PresetsViewDelegate;

const QString kGroup = QStringLiteral("Brisel/Presets");

// Loads three built-ins and three user presets into a panel model; tests put a view over it with
// makeView() and compare what the gallery shows with what the panel holds. The two count rows
// differently: in the panel A, B and C are rows 0 to 2 and u1, u2 and u3 start out as rows 4 to 6,
// while the unfiltered gallery lists the six without a gap. So u2 is panel row 5 but gallery row
// 4.
class PresetsViewUI : public ::testing::Test {
protected:
  void SetUp() override {
    const QStringList users = {"u1", "u2", "u3"};
    services.setValue(kGroup + "/UserPresetCount", users.size());
    for (int i = 0; i < users.size(); ++i) {
      QString text;
      preset(users[i]).toString(text);
      services.setValue(kGroup + QStringLiteral("/Preset%1").arg(i + 1), text);
    }
    services.setValue(kGroup + "/UserLikedPresets", QStringList({"B", "u2"}));
    combo.loadPresets(kGroup, builtIns({"A", "B", "C"}), nullptr);
  }
  // The caller owns the view, but the view works on the fixture's combo, so it must be destroyed
  // before the fixture is.
  std::unique_ptr<XT::PresetsViewUI> makeView() {
    auto view = std::make_unique<XT::PresetsViewUI>();
    view->setPresetsCombo(&combo);
    return view;
  }
  QStringList shown(const XT::PresetsViewUI& v) const {
    QStringList out;
    for (int r = 0; r < v.proxy()->rowCount(); ++r) out << v.proxy()->index(r, 0).data().toString();
    return out;
  }
  QToolButton* b(const XT::PresetsViewUI& v, const char* name) const { return v.button(name); }
  // Searches the filtered rows only: a preset the filter hides gives an invalid index, and of two
  // equal names the first row wins.
  QModelIndex rowOf(const XT::PresetsViewUI& v, const QString& name) const {
    for (int r = 0; r < v.proxy()->rowCount(); ++r)
      if (v.proxy()->index(r, 0).data().toString() == name) return v.proxy()->index(r, 0);
    return QModelIndex();
  }
  // Renders thumbnails in the tint of each preset's id, all at once.
  void giveThumbnails(QSize size = QSize(40, 30)) {
    for (int i = 0; i < combo.presets().size(); ++i) {
      if (combo.presets()[i].id < 1) continue;
      QImage image(size, QImage::Format_ARGB32);
      // A flat colour survives scaling unchanged, which lets the painting test compare single
      // pixels exactly.
      image.fill(tintOf(combo.presets()[i].id));
      combo.comboBox()->setItemData(i, image, XT::PresetsComboUI::kImageRole);
    }
  }

  // Declaration order matters: combo is built last and destroyed first, so the services and
  // prompts exist for its whole life.
  TestServices services;
  ScriptedPrompts prompts;
  XT::PresetsComboUI combo;
};

// The steps share one view, each starting from the state the row before left. No row has all three
// filters off: clicking Users while it is the only source swaps to Tavro, Only Liked turns both
// sources off, and clicking either source turns Only Liked off again.
TEST_F(PresetsViewUI, FilterButtonsInterlock) {
  auto v = makeView();
  struct Step {
    const char* click;
    bool tavro, users, liked;
    QStringList rows;
  };
  const Step steps[] = {
      {nullptr, true, true, false, {"A", "B", "C", "u1", "u2", "u3"}},
      {"btnShowTavro", false, true, false, {"u1", "u2", "u3"}},
      {"btnShowUsers", true, false, false, {"A", "B", "C"}},  // the only shown source: the other comes on
      {"btnOnlyLiked", false, false, true, {"B", "u2"}},
      {"btnShowUsers", false, true, false, {"u1", "u2", "u3"}},
      {"btnOnlyLiked", false, false, true, {"B", "u2"}},
      {"btnShowTavro", true, false, false, {"A", "B", "C"}},
  };
  for (const Step& s : steps) {
    if (s.click) b(*v, s.click)->click();
    EXPECT_EQ(b(*v, "btnShowTavro")->isChecked(), s.tavro) << (s.click ? s.click : "start");
    EXPECT_EQ(b(*v, "btnShowUsers")->isChecked(), s.users);
    EXPECT_EQ(b(*v, "btnOnlyLiked")->isChecked(), s.liked);
    EXPECT_EQ(v->proxy()->showTavro, s.tavro);
    EXPECT_EQ(v->proxy()->showUsers, s.users);
    EXPECT_EQ(v->proxy()->onlyLiked, s.liked);
    EXPECT_EQ(shown(*v), s.rows);
  }
}

TEST_F(PresetsViewUI, FilterAndGridChoicesLiveInTheSettings) {
  {
    // The inner scope destroys the first view before the settings are read and the second view is
    // made, so no widget state can carry the choices over.
    auto v = makeView();
    EXPECT_FALSE(v->isGalleryMode());
    b(*v, "btnOnlyLiked")->click();
    b(*v, "btnViewThumb")->click();
    EXPECT_TRUE(v->isGalleryMode());
  }
  EXPECT_EQ(services.value("showTavro"), QVariant(false));
  EXPECT_EQ(services.value("showUsers"), QVariant(false));
  EXPECT_EQ(services.value("onlyLiked"), QVariant(true));
  EXPECT_EQ(services.value("showGrid"), QVariant(true));
  auto again = makeView();
  EXPECT_TRUE(again->isGalleryMode());
  EXPECT_TRUE(b(*again, "btnOnlyLiked")->isChecked());
  EXPECT_EQ(shown(*again), QStringList({"B", "u2"}));
}

TEST_F(PresetsViewUI, WithoutAnImageTheListShowsNamesAndTheButtonRow) {
  auto v = makeView();
  QSignalSpy expand(v.get(), &XT::PresetsViewUI::DoExpandView);
  EXPECT_EQ(v->delegate()->mode(), PresetsViewDelegate::NameList);
  EXPECT_FALSE(v->buttonsPanel()->isHidden());
  EXPECT_FALSE(v->buttonsLine()->isHidden());
  EXPECT_EQ(v->listView()->spacing(), 1);
  v->setImageSize(QSize(640, 480));
  EXPECT_EQ(v->delegate()->mode(), PresetsViewDelegate::ImageList);
  EXPECT_TRUE(v->buttonsPanel()->isHidden());
  EXPECT_EQ(v->listView()->spacing(), 0);
  EXPECT_TRUE(v->delegate()->imageLoaded());
  b(*v, "btnViewThumb")->click();
  EXPECT_EQ(v->delegate()->mode(), PresetsViewDelegate::Grid);
  EXPECT_EQ(v->listView()->viewMode(), QListView::IconMode);
  EXPECT_EQ(v->listView()->spacing(), 3);
  ASSERT_EQ(expand.count(), 2);
  EXPECT_FALSE(expand[0][0].toBool());
  EXPECT_TRUE(expand[1][0].toBool());
}

TEST_F(PresetsViewUI, AspectIsClampedForTheGrid) {
  auto v = makeView();
  struct Row {
    QSize image;
    double aspect;
  };
  // 640 x 480 gives 1.333 and passes unchanged, 3000 x 1000 gives 3 and is cut to 1.5, and 1000 x
  // 3000 gives 0.333 and is raised to 2/3.
  for (const Row& r : {Row{{640, 480}, 640.0 / 480}, Row{{3000, 1000}, 1.5}, Row{{1000, 3000}, 2.0 / 3}}) {
    v->setImageSize(r.image);
    EXPECT_DOUBLE_EQ(v->delegate()->aspect(), r.aspect) << r.image.width();
  }
}

TEST_F(PresetsViewUI, GridItemsShareTheLeftoverWidth) {
  auto v = makeView();
  v->setImageSize(QSize(600, 400));  // aspect 1.5
  v->setViewMode(XT::PresetsViewUI::Grid);
  v->resize(820, 600);
  v->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get(), 60000));
  const int vw = v->listView()->viewport()->width();
  // Base 200 at scale 1: width sqrt(200^2 * 1.5); the columns that fit in
  // the viewport (less one pixel and the spacing) share what is left.
  const int base = int(std::lround(std::sqrt(200.0 * 200.0 * 1.5)));
  // base is round(244.95) = 245 and cell 248. With a viewport 800 wide, avail is 796, n is 3, the
  // remainder 52 gives each column 52 / 3 = 17 more, and w is 262.
  const int avail = vw - 1 - 3, cell = base + 3;
  // Guards the divisions below: with avail smaller than a cell, n would be 0.
  ASSERT_GE(avail, cell);
  const int n = avail / cell;
  const int w = base + (avail % cell) / n;
  QStyleOptionViewItem option;
  option.font = v->listView()->font();
  option.rect = QRect(0, 0, w, 10);
  const QModelIndex first = v->proxy()->index(0, 0);
  const QSize hint = v->delegate()->sizeHint(option, first);
  EXPECT_EQ(hint.width(), w);
  // Holds only when the remainder is at least n, so a different window width above can break this
  // without any change in the delegate.
  EXPECT_GT(w, base);
  // What is left after the picture and 3 more pixels is the name's height. It depends on the font,
  // hence a range. For w = 262 the picture takes round(174.67) = 175.
  const int th = hint.height() - int(std::lround(w / 1.5)) - 3;
  EXPECT_GT(th, 5);
  EXPECT_LT(th, 40);
  // Without an image the grid item is 98 high.
  v->delegate()->setImageLoaded(false);
  EXPECT_EQ(v->delegate()->sizeHint(option, first).height(), 98);
}

TEST_F(PresetsViewUI, ButtonsFollowTheCurrentItem) {
  auto v = makeView();
  struct Row {
    QString name;
    bool like, ren, del, up, down;
    QString tip;
  };
  // B and u2 get the Remove tip because SetUp() lists them as liked. Moving needs another user
  // preset on that side, so u3 cannot go down.
  const Row rows[] = {
      {"A", true, false, false, false, false, "Add to Favorites"},
      {"B", true, false, false, false, false, "Remove from Favorites"},
      {"u1", true, true, true, false, true, "Add to Favorites"},  // the row above is a built-in
      {"u2", true, true, true, true, true, "Remove from Favorites"},
      {"u3", true, true, true, true, false, "Add to Favorites"},
  };
  for (const Row& r : rows) {
    v->listView()->setCurrentIndex(rowOf(*v, r.name));
    EXPECT_EQ(b(*v, "btnPresetLike")->isEnabled(), r.like) << r.name.toStdString();
    EXPECT_EQ(b(*v, "btnPresetRen")->isEnabled(), r.ren) << r.name.toStdString();
    EXPECT_EQ(b(*v, "btnPresetDel")->isEnabled(), r.del) << r.name.toStdString();
    EXPECT_EQ(b(*v, "btnPresetUp")->isEnabled(), r.up) << r.name.toStdString();
    EXPECT_EQ(b(*v, "btnPresetDown")->isEnabled(), r.down) << r.name.toStdString();
    EXPECT_EQ(b(*v, "btnPresetLike")->toolTip(), r.tip) << r.name.toStdString();
  }
}

TEST_F(PresetsViewUI, MovingKeepsTheCurrentItemAndTheButtons) {
  auto v = makeView();
  // The gallery's current item follows the panel's selection.
  combo.selectPreset(4, false);
  v->listView()->setCurrentIndex(rowOf(*v, "u1"));
  b(*v, "btnPresetDown")->click();
  EXPECT_EQ(shown(*v), QStringList({"A", "B", "C", "u2", "u1", "u3"}));
  EXPECT_EQ(v->listView()->currentIndex().data().toString(), "u1");
  EXPECT_TRUE(b(*v, "btnPresetUp")->isEnabled());
  b(*v, "btnPresetDown")->click();
  EXPECT_EQ(shown(*v), QStringList({"A", "B", "C", "u2", "u3", "u1"}));
  EXPECT_FALSE(b(*v, "btnPresetDown")->isEnabled());
  // The button is disabled by now, and click() on a disabled button does nothing, so the order has
  // to stay.
  b(*v, "btnPresetDown")->click();  // refused at the end
  EXPECT_EQ(shown(*v), QStringList({"A", "B", "C", "u2", "u3", "u1"}));
  // After the two moves panel row 4 holds u2, not u1.
  combo.selectPreset(4, false);
  v->listView()->setCurrentIndex(rowOf(*v, "u2"));
  b(*v, "btnPresetUp")->click();  // refused: a built-in above
  EXPECT_EQ(shown(*v), QStringList({"A", "B", "C", "u2", "u3", "u1"}));
  XT::PresetsViewUI orphan;
  EXPECT_FALSE(orphan.movePresetRow(QModelIndex(), QModelIndex()));
}

TEST_F(PresetsViewUI, UnlikingTheCurrentItemWithOnlyFavouritesClearsIt) {
  auto v = makeView();
  b(*v, "btnOnlyLiked")->click();
  v->listView()->setCurrentIndex(rowOf(*v, "u2"));
  // Dropping the like takes u2 out of the filtered rows, so there is no row left to be current.
  b(*v, "btnPresetLike")->click();
  EXPECT_FALSE(v->listView()->currentIndex().isValid());
  EXPECT_EQ(shown(*v), QStringList({"B"}));
  // u2 is panel row 5. In its flags 8 marks the like, so removing that leaves 0.
  EXPECT_EQ(combo.comboBox()->itemData(5, XT::PresetsComboUI::kFlagsRole).toInt(), 0);
  EXPECT_TRUE(combo.comboBox()->itemIcon(5).isNull());
  // Liking from the gallery shows in the panel's model.
  b(*v, "btnShowUsers")->click();
  // u3 can be found because the Users click switched Only Liked off; under that filter rowOf()
  // would give an invalid index.
  v->listView()->setCurrentIndex(rowOf(*v, "u3"));
  b(*v, "btnPresetLike")->click();
  EXPECT_EQ(combo.comboBox()->itemData(6, XT::PresetsComboUI::kFlagsRole).toInt(), 8);
  EXPECT_TRUE(b(*v, "btnPresetLike")->isChecked());
}

TEST_F(PresetsViewUI, ContextMenuOffersWhatTheItemAllows) {
  auto v = makeView();
  v->setContextMenuShown(false);
  struct Row {
    QString name;
    QStringList actions;
  };
  const Row rows[] = {
      {"A", {"Add to Favorites", "Show parameters"}},
      {"u1", {"Add to Favorites", "Rename preset", "Move down", "Delete preset", "Show parameters"}},
      {"u2", {"Remove from Favorites", "Rename preset", "Move up", "Move down", "Delete preset", "Show parameters"}},
  };
  for (const Row& r : rows) {
    v->listView()->setCurrentIndex(rowOf(*v, r.name));
    // The point is the same each time while the expected actions differ: the menu goes by the
    // current item, not by the item under the point.
    v->presetListContextRequested(QPoint(5, 5));
    ASSERT_NE(v->lastContextMenu(), nullptr);
    QStringList texts;
    for (QAction* a : v->lastContextMenu()->actions()) texts << a->text();
    EXPECT_EQ(texts, r.actions) << r.name.toStdString();
    // The action is checked the opposite way to the like button: for A the button is off and the
    // action on, for u2 the reverse.
    EXPECT_EQ(v->lastContextMenu()->actions()[0]->isChecked(), !b(*v, "btnPresetLike")->isChecked());
  }
}

// The areas by mouse events on the list: a press selects, a double-click
// on the picture runs the filter, on a built-in's name warns, and the hover
// panel's buttons like, open the settings and delete.
class PresetsViewUIAreas : public PresetsViewUI {
protected:
  // The base SetUp() comes first because giveThumbnails() walks the presets it loads. The image
  // size puts the view in picture-list mode, so the items have a picture area to aim at. If the
  // window is never exposed, the fatal check skips the test body.
  void SetUp() override {
    PresetsViewUI::SetUp();
    giveThumbnails();
    v = makeView();
    v->setImageSize(QSize(400, 300));
    // Away from the pointer's resting place, so no real hover interferes.
    v->setGeometry(0, 0, 360, 700);
    v->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get(), 60000));
    QTest::qWait(50);
  }
  QWidget* viewport() const { return v->listView()->viewport(); }
  QRect itemRect(const QString& name) const { return v->listView()->visualRect(rowOf(*v, name)); }
  // Asks the delegate, with the view's font and item rectangle, so the tests need no pixel
  // positions of their own. Computed anew on each call because scrolling and mode changes move the
  // items.
  QRect pictureOf(const QString& name) const {
    QStyleOptionViewItem option;
    option.font = v->listView()->font();
    option.rect = itemRect(name);
    return v->delegate()->pictureRect(option, rowOf(*v, name));
  }
  QRect nameOf(const QString& name) const {
    QStyleOptionViewItem option;
    option.font = v->listView()->font();
    option.rect = itemRect(name);
    return v->delegate()->nameRect(option, rowOf(*v, name));
  }
  // A move without buttons through the application, which turns it into
  // the hover events the view follows.
  void moveTo(QWidget* w, const QPoint& pos) {
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  // What a user's double-click sends: press, release, double-click, release.
  void doubleClick(const QPoint& pos) {
    QTest::mousePress(viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, pos);
  }
  // Waits until the hover panel has taken up the item, which need not happen within the move
  // itself. A failed ASSERT here returns from this helper only; the calling test goes on.
  void hover(const QString& name) {
    moveTo(viewport(), pictureOf(name).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->delegate()->hoverPanel()->index() == rowOf(*v, name); }, 60000))
        << name.toStdString();
  }

  // Declared in the derived class and so destroyed before the base's combo, which the view works
  // on.
  std::unique_ptr<XT::PresetsViewUI> v;
};

TEST_F(PresetsViewUIAreas, PressAndDoubleClicksReachTheirAreas) {
  v->listView()->scrollTo(rowOf(*v, "C"));
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, pictureOf("C").center());
  EXPECT_EQ(combo.currentIndex(), 2) << "area 7 selects";
  QSignalSpy run(v.get(), &XT::PresetsViewUI::DoRunFilter);
  doubleClick(pictureOf("C").center());
  EXPECT_EQ(run.count(), 1) << "area 6";
  doubleClick(nameOf("C").center());
  ASSERT_EQ(prompts.asked.size(), 1u) << "area 5 on a built-in";
  EXPECT_EQ(prompts.asked[0].text, "TAVRO presets cannot be renamed.");
  EXPECT_EQ(prompts.asked[0].title, "Warning");
  EXPECT_EQ(prompts.asked[0].kind, XT::PresetsPrompts::Kind::Warning);
}

TEST_F(PresetsViewUIAreas, GridDoubleClickOnAPictureGoesBackToTheList) {
  b(*v, "btnViewThumb")->click();
  // Gives the list time to lay the items out as a grid; pictureOf() could otherwise aim at a stale
  // position.
  QTest::qWait(30);
  QSignalSpy run(v.get(), &XT::PresetsViewUI::DoRunFilter);
  doubleClick(pictureOf("B").center());
  EXPECT_EQ(run.count(), 1);
  EXPECT_FALSE(v->isGalleryMode());
  EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(PresetsViewUIAreas, HoverPanelButtonsAndTheirVisibility) {
  hover("A");
  XT::PresetsViewPanel* panel = v->delegate()->hoverPanel();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->geometry(), pictureOf("A"));
  EXPECT_TRUE(panel->button(XT::PresetsViewPanel::Delete)->isHidden()) << "no delete on a built-in";
  EXPECT_TRUE(panel->button(XT::PresetsViewPanel::Warning)->isHidden());
  EXPECT_FALSE(panel->button(XT::PresetsViewPanel::Like)->isChecked());

  v->listView()->scrollTo(rowOf(*v, "u2"));
  QTest::qWait(30);
  // 8 is the like u2 already has; 32 is what makes the Warning button appear. Both are set before
  // the hover, so the panel finds them when it comes to the item.
  combo.comboBox()->setItemData(5, 8 | 32, XT::PresetsComboUI::kFlagsRole);
  hover("u2");
  EXPECT_FALSE(panel->button(XT::PresetsViewPanel::Delete)->isHidden());
  EXPECT_FALSE(panel->button(XT::PresetsViewPanel::Warning)->isHidden());
  EXPECT_TRUE(panel->button(XT::PresetsViewPanel::Like)->isChecked());

  QSignalSpy warn(v.get(), &XT::PresetsViewUI::DoWarningShow);
  QSignalSpy close(v.get(), &XT::PresetsViewUI::DoCloseView);
  panel->button(XT::PresetsViewPanel::Warning)->click();
  ASSERT_EQ(warn.count(), 1);
  // The signal carries the panel's row, 5 for u2; the gallery's own row would be 4.
  EXPECT_EQ(warn[0][0].toInt(), 5);
  panel->button(XT::PresetsViewPanel::Like)->click();
  // Only the like goes: 40 less 8 leaves 32, so the warning stays.
  EXPECT_EQ(combo.comboBox()->itemData(5, XT::PresetsComboUI::kFlagsRole).toInt(), 32);
  panel->button(XT::PresetsViewPanel::Settings)->click();
  EXPECT_EQ(close.count(), 1);
  EXPECT_EQ(combo.currentIndex(), 5);
  // The answer has to be queued before the click, because the question is asked while the click is
  // handled.
  prompts.answers = {QMessageBox::Yes};
  panel->button(XT::PresetsViewPanel::Delete)->click();
  EXPECT_EQ(combo.presets().size(), 6);
  ASSERT_FALSE(prompts.asked.empty());
  EXPECT_EQ(prompts.asked.back().text, "Delete this preset?");
}

TEST_F(PresetsViewUIAreas, LeavingTheListDropsTheHoverPanel) {
  hover("B");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(viewport(), &leave);
  // The hover index is cleared at once, while the panel may hide later, so only the second check
  // waits.
  EXPECT_FALSE(tavro_hover(v->listView()).index().isValid());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !v->delegate()->hoverPanel()->isVisible(); }, 60000));
  EXPECT_FALSE(v->delegate()->hoverPanel()->index().isValid());
}

TEST_F(PresetsViewUIAreas, SmallThumbnailsAreCentredAndLargeOnesCover) {
  // B is neither current (no highlight frame) nor hovered.
  const QRect p = pictureOf("B");
  const QColor tint = tintOf(combo.presets()[1].id);
  const QImage shot = viewport()->grab().toImage();
  // 40 x 30 at its own size, centred.
  EXPECT_EQ(shot.pixelColor(p.center()), tint);
  // Just inside the left edge but outside a 40 pixel wide picture in the middle: a small thumbnail
  // must not be enlarged to fill the area.
  EXPECT_NE(shot.pixelColor(p.left() + 2, p.center().y()), tint);
  // 18 and 13 lie just within the half sizes 20 and 15, so the picture cannot have been shrunk
  // either.
  EXPECT_EQ(shot.pixelColor(p.center() + QPoint(-18, -13)), tint);

  giveThumbnails(QSize(2000, 1500));
  QTest::qWait(30);
  const QImage cover = viewport()->grab().toImage();
  EXPECT_EQ(cover.pixelColor(p.left() + 1, p.center().y()), tint);
  EXPECT_EQ(cover.pixelColor(p.right() - 1, p.center().y()), tint);
}

}  // namespace
