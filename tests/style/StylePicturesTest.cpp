// Every picture the product's widgets ask the modern styles for exists under
// both of them, and the split-view pictures show the layout they choose.
#include "style/ModernGray.h"
#include "style/ModernStyle.h"
#include "style/StyleIcons.h"
#include "style/StylePalette.h"
#include "style/ExtendedRole.h"

#include "StyleTestSupport.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using namespace Tavro::Style;
using StyleTest::AppStyle;

// The prefixes the product window, its panel, gallery, navigator, split
// controls, dialogs and roll-ups request by name.
const char* const kRequested[] = {
    // top bar
    "topbar/click_me", "topbar/open", "topbar/save", "topbar/print", "topbar/load_preset", "topbar/save_preset",
    "topbar/batch", "topbar/undo", "topbar/redo", "topbar/run", "topbar/ok", "topbar/help", "topbar/info",
    "topbar/settings",
    // tools and the panel's run button
    "tools/ns_preview", "tools/brush_plus", "tools/brush_minus", "tools/erase", "tools/history_brush",
    "tools/spot_remover", "tools/tooth_brush", "tools/red_eye_rem", "tools/blur", "tools/healing_stamp", "tools/hand",
    "tools/zoom", "tools/run",
    // split controls
    "splitmodes/split_tabs", "splitmodes/split_vert1", "splitmodes/split_vert2", "splitmodes/split_hor1",
    "splitmodes/split_hor2", "splitmodes/split_swap", "splitmodes/split_back_white", "splitmodes/split_back_gray",
    "splitmodes/split_back_black", "splitmodes/split_back_custom",
    // presets gallery and box
    "components/gallery/filter_tavro", "components/gallery/filter_user", "components/gallery/filter_liked",
    "components/gallery/liked", "components/gallery/ren_preset", "components/gallery/move_up",
    "components/gallery/move_down", "components/gallery/preferens", "components/delete", "std/view_list",
    "std/view_detail", "std/view_thumb",
    // navigator, roll-ups, docks, dialogs
    "skin/palette-button-minus", "skin/palette-button-plus", "Docking/menu_c", "Docking/expander", "Docking/close",
    "png/expand_to_right", "png/expand_to_left", "png/expand_to_top", "png/expand_to_bottom",
    "skin/top-icon-closew", "skin/top-icon-maxw", "skin/top-icon-restoresize",
};

// Pictures looked up by their full name.
const char* const kAbsolute[] = {
    ":/png/gallery/liked", ":/png/gallery/warning", ":/png/gallery/settings", ":/png/gallery/delete",
};
const char* const kFiles[] = {":/png/gallery/heart.svg", ":/png/gallery/back_user-normal.svg"};

struct StyleRow {
  const char* name;
  std::function<QStyle*()> make;
};

const StyleRow kStyles[] = {
    {"ModernGray", [] { return new ModernGray; }},
    {"ModernStyle", [] { return new ModernStyle; }},
};

QImage render(const QIcon& icon, int side = 24) {
  return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// How much ink lies along the middle line, away from the frame: a divider
// along it covers it, one across it crosses it once.
int inkAlong(const QImage& image, bool vertical) {
  int ink = 0;
  const int mid = image.width() / 2;
  for (int i = image.width() / 3; i < image.width() * 2 / 3; ++i) {
    const QRgb p = vertical ? image.pixel(mid, i) : image.pixel(i, mid);
    ink += qAlpha(p) > 128 ? 1 : 0;
  }
  return ink;
}

TEST(StylePictures, EveryRequestedPictureExistsUnderBothModernStyles) {
  for (const StyleRow& row : kStyles) {
    SCOPED_TRACE(row.name);
    AppStyle style(row.make());
    StyleTest::MessageCatcher log;
    for (const char* name : kRequested) {
      const QIcon icon = loadIconForEngine(QString::fromLatin1(name), QSize(24, 24));
      EXPECT_FALSE(icon.isNull()) << name;
      EXPECT_FALSE(render(icon).isNull()) << name;
    }
    for (const char* name : kAbsolute)
      EXPECT_FALSE(iconByPrefixAbs(QString::fromLatin1(name), QSize(24, 24), true).isNull()) << name;
    for (const char* name : kFiles) {
      QPixmap p;
      EXPECT_TRUE(loadPixmap(&p, QString::fromLatin1(name), QSize(48, 48))) << name;
    }
    for (const QString& m : log.messages) {
      EXPECT_FALSE(m.contains(QLatin1String("is failed"))) << m.toStdString();
      EXPECT_FALSE(m.contains(QLatin1String("Cannot open file"))) << m.toStdString();
    }
  }
}

TEST(StylePictures, SplitPicturesShowTheLayoutTheyChoose) {
  for (const StyleRow& row : kStyles) {
    SCOPED_TRACE(row.name);
    AppStyle style(row.make());
    // "vert" picks Before and After side by side: a vertical divider.
    for (const char* name : {"splitmodes/split_vert1", "splitmodes/split_vert2"}) {
      const QImage image = render(loadIconForEngine(QString::fromLatin1(name), QSize(24, 24)));
      EXPECT_GT(inkAlong(image, true), inkAlong(image, false) + 1) << name;
    }
    // "hor" picks one above the other: a horizontal divider.
    for (const char* name : {"splitmodes/split_hor1", "splitmodes/split_hor2"}) {
      const QImage image = render(loadIconForEngine(QString::fromLatin1(name), QSize(24, 24)));
      EXPECT_GT(inkAlong(image, false), inkAlong(image, true) + 1) << name;
    }
    // The black background is black in the light and the dark style alike.
    const QImage black = render(loadIconForEngine(QStringLiteral("splitmodes/split_back_black"), QSize(24, 24)));
    const QRgb centre = black.pixel(12, 12);
    EXPECT_LT(qGray(centre), 40) << std::hex << centre;
    const QImage white = render(loadIconForEngine(QStringLiteral("splitmodes/split_back_white"), QSize(24, 24)));
    EXPECT_GT(qGray(white.pixel(12, 12)), 215);
  }
}

// The section headers of the panels ("Navigator", "Run Options") read
// clearly on their strip in both styles.
TEST(StylePictures, SectionHeadersAreReadable) {
  for (const StyleRow& row : kStyles) {
    SCOPED_TRACE(row.name);
    AppStyle style(row.make());
    const QColor text = extendedColor(RollupHeaderTextColor, QColor());
    const QColor strip = extendedColor(RollupHeaderColor, QColor());
    ASSERT_TRUE(text.isValid());
    ASSERT_TRUE(strip.isValid());
    EXPECT_GT(std::abs(qGray(text.rgb()) - qGray(strip.rgb())), 100)
        << text.name().toStdString() << " on " << strip.name().toStdString();
  }
}

}  // namespace
