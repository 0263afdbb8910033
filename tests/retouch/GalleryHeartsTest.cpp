// The presets gallery's cards while the pointer moves over them, in the
// image list and in the grid of the product window: the heart of the card
// under the pointer shows whether its preset is liked, the cards beside it
// paint their buttons where the live ones sit, a red heart shows on liked
// presets only, and a card looks the same once the pointer has left it.
// Everything is read from the list's pixels.

#include "gui/TavroComboBox.h"
#include "presets/PresetsComboUI.h"
#include "presets/PresetsProxyModel.h"
#include "presets/PresetsViewDelegate.h"
#include "presets/PresetsViewPanel.h"
#include "presets/PresetsViewUI.h"
#include "tests/retouch/ProductWindowFixture.h"
#include "tests/support/Screenshots.h"

#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

#include <set>

namespace gallery_hearts {

namespace XT = Tavro::XmlTools;

// The heart's red (222, 40, 70) and its darker outline, not the skin of the
// portrait's thumbnails nor the grey of the plates.
bool isHeartRed(QRgb p) {
  return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 120 && qRed(p) - qGreen(p) > 100;
}

// A red heart covers far more of its button than this.
constexpr int kHeartPixels = 40;

int redPixels(const QImage& image, const QRect& area, QRect* box = nullptr) {
  int n = 0;
  QRect found;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (isHeartRed(image.pixel(x, y))) {
        ++n;
        found |= QRect(x, y, 1, 1);
      }
  if (box) *box = found;
  return n;
}

// Pixels of two pictures of one area that differ clearly in some channel.
int differing(const QImage& a, const QImage& b, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40 ||
          std::abs(qBlue(p) - qBlue(q)) > 40)
        ++n;
    }
  return n;
}

class GalleryHearts : public Tavro::Test::ProductWindow {
protected:
  XT::PresetsViewUI& gallery() { return *window->pageGallery; }
  QListView& list() { return *gallery().listView(); }
  QWidget* viewport() { return list().viewport(); }
  XT::PresetsComboUI& combo() { return *filter().presetsCombo(); }
  XT::PresetsViewPanel* live() { return gallery().delegate()->hoverPanel(); }

  QModelIndex card(int row) { return gallery().proxy()->index(row, 0); }
  bool isLikedRow(int row) {
    return card(row).data(XT::PresetsComboUI::kFlagsRole).toInt() & XT::PresetsComboUI::LikedFlag;
  }
  QRect pictureOf(int row) {
    QStyleOptionViewItem option;
    option.font = list().font();
    option.rect = list().visualRect(card(row));
    return gallery().delegate()->pictureRect(option, card(row));
  }

  // A move without buttons through the application, which turns it into
  // the hover events the list follows.
  void pointTo(const QPoint& pos) {
    QMouseEvent move(QEvent::MouseMove, pos, viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &move);
    Tavro::Test::settle(30);
  }
  void hover(int row) {
    pointTo(pictureOf(row).center());
    ASSERT_TRUE(Tavro::Test::waitUntil([&] { return live()->isVisible() && live()->index() == card(row); }, 5000))
        << row;
    Tavro::Test::settle(30);
  }
  // The pointer leaves the list, as it does towards the top bar.
  void leave() {
    QEvent leaving(QEvent::Leave);
    QApplication::sendEvent(viewport(), &leaving);
    ASSERT_TRUE(Tavro::Test::waitUntil([&] { return !live()->isVisible(); }, 5000));
    Tavro::Test::settle(30);
  }
  // The list as the screen shows it: what the window's painting put there.
  QImage shot() {
    Tavro::Test::settle(60);
    const QPoint at = viewport()->mapTo(window.get(), QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), viewport()->width(), viewport()->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // Opens the window with every built-in rendered and two of them liked.
  void openWithLikes(const std::set<int>& liked) {
    open();
    const int builtIns = combo().firstUserIndex() - 1;
    ASSERT_TRUE(Tavro::Test::waitUntil([&] {
      for (int i = 0; i < builtIns; ++i)
        if (!combo().comboBox()->itemData(i, XT::PresetsComboUI::kImageRole).isValid()) return false;
      return !combo().isRendering();
    }));
    for (int i : liked) {
      combo().selectPreset(i, false);
      combo().OnLikeBtnClicked(true);
    }
    combo().selectPreset(0, false);
    idle();
    window->btnGallery->click();
    Tavro::Test::settle(100);
  }

  // Every card that fits the list whole: hovered, then left; the hearts
  // and the buttons read from both pictures.
  void walkCards(const QString& mode, const std::set<int>& liked) {
    const QString dir = Tavro::Test::screenshotDir(QStringLiteral("gallery-hearts"));
    QDir().mkpath(dir);
    int seen = 0, likedSeen = 0;
    // The cards as they come up, before the pointer has been on any.
    const QImage untouched = shot();
    Tavro::Test::savePicture(untouched, dir + QStringLiteral("/%1-untouched.png").arg(mode));
    for (int row = 0; row < gallery().proxy()->rowCount(); ++row) {
      SCOPED_TRACE((mode + QStringLiteral(" card %1").arg(row)).toStdString());
      const QRect cardRect = list().visualRect(card(row));
      if (!viewport()->rect().contains(cardRect)) continue;
      ++seen;
      ASSERT_EQ(isLikedRow(row), liked.count(row) == 1);
      hover(row);
      const QImage hovered = shot();
      const QRect likeArea(live()->pos() + live()->button(XT::PresetsViewPanel::Like)->geometry().topLeft(),
                           live()->button(XT::PresetsViewPanel::Like)->size());
      ASSERT_TRUE(cardRect.contains(likeArea));
      leave();
      const QImage left = shot();
      if (row == 0 || liked.count(row)) {
        Tavro::Test::savePicture(hovered, dir + QStringLiteral("/%1-card%2-hovered.png").arg(mode).arg(row));
        Tavro::Test::savePicture(left, dir + QStringLiteral("/%1-card%2-left.png").arg(mode).arg(row));
      }

      QRect liveBox, firstBox, stampBox;
      const int liveRed = redPixels(hovered, likeArea, &liveBox);
      const int firstRed = redPixels(untouched, likeArea, &firstBox);
      const int stampRed = redPixels(left, likeArea, &stampBox);
      if (liked.count(row)) {
        ++likedSeen;
        EXPECT_GT(liveRed, kHeartPixels) << "the live heart does not show the like";
        EXPECT_GT(firstRed, kHeartPixels) << "the painted heart does not show the like";
        EXPECT_GT(stampRed, kHeartPixels) << "the painted heart does not show the like";
        EXPECT_EQ(firstBox, liveBox) << "the painted heart is not where the live one is";
        EXPECT_EQ(stampBox, liveBox) << "the heart moved when the pointer left";
      } else {
        EXPECT_EQ(liveRed, 0) << "the live heart shows a like the preset does not have";
        EXPECT_EQ(firstRed, 0) << "a painted heart shows a like the preset does not have";
        EXPECT_EQ(stampRed, 0) << "a painted heart shows a like the preset does not have";
      }
      // A card without the pointer is the card with the pointer on its
      // picture: the buttons are painted where the live ones are.
      const int tolerance = cardRect.width() * cardRect.height() / 200;
      EXPECT_LT(differing(hovered, untouched, cardRect), tolerance) << "the painted buttons are not the live ones";
      EXPECT_LT(differing(hovered, left, cardRect), tolerance) << "the card changed when the pointer left";
    }
    EXPECT_GE(seen, 2);
    EXPECT_GE(likedSeen, 1);
    Tavro::Test::savePicture(shot(), dir + QStringLiteral("/%1-after-walk.png").arg(mode));
  }
};

TEST_F(GalleryHearts, TheImageListShowsEachCardsLikeWhereverThePointerIs) {
  const std::set<int> liked = {1, 3};
  openWithLikes(liked);
  gallery().button("btnViewIcons")->click();
  Tavro::Test::settle(150);
  ASSERT_FALSE(gallery().isGalleryMode());
  walkCards(QStringLiteral("list"), liked);
  // Further down the list too.
  list().scrollTo(card(3), QAbstractItemView::PositionAtTop);
  Tavro::Test::settle(100);
  walkCards(QStringLiteral("list-scrolled"), liked);
}

TEST_F(GalleryHearts, TheGridShowsEachCardsLikeWhereverThePointerIs) {
  const std::set<int> liked = {1, 3, 6};
  openWithLikes(liked);
  gallery().button("btnViewThumb")->click();
  Tavro::Test::settle(200);
  ASSERT_TRUE(gallery().isGalleryMode());
  walkCards(QStringLiteral("grid"), liked);
}

// The heart beside the presets box is red exactly while the chosen preset
// is liked.
TEST_F(GalleryHearts, ThePresetsBoxHeartShowsTheLikeOfTheChosenPreset) {
  open();
  QToolButton* heart = combo().likeButton();
  auto heartRed = [&] {
    Tavro::Test::settle(60);
    const QPoint at = heart->mapTo(window.get(), QPoint(0, 0));
    const QImage image =
        window->screen()->grabWindow(window->winId(), at.x(), at.y(), heart->width(), heart->height()).toImage();
    return redPixels(image.convertToFormat(QImage::Format_RGB32), image.rect());
  };
  combo().selectPreset(2, false);
  combo().OnLikeBtnClicked(true);
  for (int i : {0, 2, 1}) {
    SCOPED_TRACE(i);
    combo().selectPreset(i, false);
    idle();
    ASSERT_TRUE(heart->isVisible());
    if (i == 2)
      EXPECT_GT(heartRed(), kHeartPixels / 4);
    else
      EXPECT_EQ(heartRed(), 0);
  }
}

}  // namespace gallery_hearts
