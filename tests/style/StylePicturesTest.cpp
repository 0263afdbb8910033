// Every picture the product's widgets ask the styles for exists under each
// of them, each root holds its folders of pictures, and the split-view
// pictures show the layout they choose.
#include "style/DarkStyle.h"
#include "style/MidStyle.h"
#include "style/ModernGray.h"
#include "style/ModernStyle.h"
#include "style/StyleIcons.h"
#include "style/StylePalette.h"
#include "style/ExtendedRole.h"
#include "style/StyleResourceSizes.h"
#include "style/TavroStyle.h"

#include "StyleTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using namespace Tavro::Style;
using StyleTest::AppStyle;

// The prefixes the product window, its panel, gallery, navigator, split
// controls, dialogs and roll-ups request by name.
const char* const kRequested[] = {
    // top bar
    "topbar/click_me",
    "topbar/open",
    "topbar/save",
    "topbar/print",
    "topbar/load_preset",
    "topbar/save_preset",
    "topbar/batch",
    "topbar/undo",
    "topbar/redo",
    "topbar/run",
    "topbar/ok",
    "topbar/help",
    "topbar/info",
    "topbar/settings",
    // tools and the panel's run button
    "tools/ns_preview",
    "tools/brush_plus",
    "tools/brush_minus",
    "tools/erase",
    "tools/history_brush",
    "tools/spot_remover",
    "tools/tooth_brush",
    "tools/red_eye_rem",
    "tools/blur",
    "tools/healing_stamp",
    "tools/hand",
    "tools/zoom",
    "tools/run",
    // split controls
    "splitmodes/split_tabs",
    "splitmodes/split_vert1",
    "splitmodes/split_vert2",
    "splitmodes/split_hor1",
    "splitmodes/split_hor2",
    "splitmodes/split_swap",
    "splitmodes/split_back_white",
    "splitmodes/split_back_gray",
    "splitmodes/split_back_black",
    "splitmodes/split_back_custom",
    // presets gallery and box
    "components/gallery/filter_tavro",
    "components/gallery/filter_user",
    "components/gallery/filter_liked",
    "components/gallery/liked",
    "components/gallery/ren_preset",
    "components/gallery/move_up",
    "components/gallery/move_down",
    "components/gallery/preferens",
    "components/delete",
    "std/view_list",
    "std/view_detail",
    "std/view_thumb",
    // navigator, roll-ups, docks, dialogs
    "skin/palette-button-minus",
    "skin/palette-button-plus",
    "Docking/menu_c",
    "Docking/expander",
    "Docking/close",
    "png/expand_to_right",
    "png/expand_to_left",
    "png/expand_to_top",
    "png/expand_to_bottom",
    "skin/top-icon-closew",
    "skin/top-icon-maxw",
    "skin/top-icon-restoresize",
};

// Pictures looked up by their full name.
const char* const kAbsolute[] = {
    ":/png/gallery/liked",
    ":/png/gallery/warning",
    ":/png/gallery/settings",
    ":/png/gallery/delete",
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

// The classic styles, which show with the old styles and are the modern
// styles' fallback roots.
const StyleRow kClassicStyles[] = {
    {"TavroStyle", [] { return new TavroStyle; }},
    {"DarkStyle", [] { return new DarkStyle; }},
    {"MidStyle", [] { return new MidStyle; }},
};

std::vector<StyleRow> allStyles() {
  std::vector<StyleRow> rows(std::begin(kStyles), std::end(kStyles));
  rows.insert(rows.end(), std::begin(kClassicStyles), std::end(kClassicStyles));
  return rows;
}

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

TEST(StylePictures, EveryRequestedPictureExistsUnderEveryStyle) {
  for (const StyleRow& row : allStyles()) {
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

// The folders of the five roots and how many pictures each holds directly;
// 0 where a root has no such folder.
struct TreeRow {
  const char* folder;
  int tavro, dark, mid, modern, gray;
};

const TreeRow kTree[] = {
    {"", 2, 2, 2, 2, 2},
    {"skin", 90, 88, 88, 36, 37},
    {"skin/win", 4, 4, 4, 0, 0},
    {"std", 67, 67, 64, 66, 66},
    {"components", 188, 182, 182, 188, 179},
    {"components/ColorWheel", 36, 36, 36, 36, 36},
    {"components/NewDocument", 30, 30, 30, 30, 30},
    {"components/Print", 30, 30, 30, 0, 0},
    {"components/gallery", 33, 33, 0, 0, 0},
    {"Docking", 12, 13, 13, 12, 12},
    {"options", 9, 9, 9, 0, 0},
    {"other", 3, 3, 3, 11, 11},
    {"png", 75, 75, 75, -1, -1},
    {"red_topbar", 9, 9, 9, 9, 9},
    {"splitmodes", 57, 57, 57, 57, 57},
    {"texttab", 18, 18, 18, 18, 18},
    {"tools", 547, 526, 490, 575, 570},
    {"topbar", 131, 112, 112, 182, 175},
};

int filesIn(const QString& dir) {
  return int(QDir(dir).entryList(QDir::Files).size());
}

TEST(StylePictures, EachRootFolderHoldsItsPictures) {
  for (const TreeRow& row : kTree) {
    SCOPED_TRACE(row.folder);
    const std::pair<const char*, int> roots[] = {{"TavroStyle", row.tavro},
                                                 {"DarkStyle", row.dark},
                                                 {"MidStyle", row.mid},
                                                 {"ModernStyle", row.modern},
                                                 {"ModernGray", row.gray}};
    for (const auto& [root, count] : roots) {
      if (count < 0) continue;  // the roll-up arrows the modern roots keep there
      EXPECT_EQ(filesIn(QStringLiteral(":/Styles/%1/").arg(QLatin1String(root)) + row.folder), count) << root;
    }
  }
  // The classic roots' raster folders hold PNG pictures only.
  for (const char* root : {":/Styles/TavroStyle/", ":/Styles/DarkStyle/", ":/Styles/MidStyle/"})
    for (const char* folder : {"png", "skin/win"})
      for (const QString& name : QDir(QLatin1String(root) + folder).entryList(QDir::Files))
        EXPECT_TRUE(name.endsWith(QLatin1String(".png"))) << root << folder << "/" << name.toStdString();
  for (const char* root : {":/Styles/ModernStyle", ":/Styles/ModernGray"}) {
    int total = 0;
    for (QDirIterator it(QLatin1String(root), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
      ++total;
    EXPECT_GE(total, 1200) << root;
    EXPECT_LE(total, 1340) << root;
  }
}

// Pictures the widgets and the drawing know by their full name.
TEST(StylePictures, NamedPicturesExistWithTheirStates) {
  QStringList names;
  for (const char* p : {"texttab/bold", "texttab/italic", "texttab/underline"})
    for (const char* s :
         {"-normal", "-normal-hovered", "-normal-clicked", "-checked", "-checked-hovered", "-checked-clicked"})
      names << QLatin1String(p) + s + ".svg";
  for (const char* p : {"Docking/close", "Docking/expander", "Docking/menu_c", "skin/top-icon-closew",
                        "skin/top-icon-maxw", "skin/top-icon-minw", "skin/top-icon-restoresize"})
    for (const char* s : {"-normal", "-normal-hovered", "-normal-clicked", "-normal-disabled"})
      names << QLatin1String(p) + s + ".svg";
  for (const char* s : {"normal", "checked", "partial"})
    for (const char* state : {"", "-hovered", "-clicked", "-disabled"})
      names << QStringLiteral("skin/checkbox-%1%2.svg").arg(QLatin1String(s), QLatin1String(state));
  names << "components/arrow_down-normal.svg"
        << "components/arrow_down-checked.svg"
        << "components/arrow_down-disabled.svg"
        << "other/guides-normal.svg"
        << "other/snapshot-normal.svg"
        << "other/star-normal.svg"
        << "other/star-checked.svg"
        << "other/empty.svg"
        << "Standard.palette"
        << "Extended.palette";
  for (const char* root : {":/Styles/ModernStyle/", ":/Styles/ModernGray/"})
    for (const QString& name : names)
      EXPECT_TRUE(QFile::exists(QLatin1String(root) + name)) << root << name.toStdString();
}

// The size each picture is drawn at, by where it lives.
QSize designSize(const QString& relative) {
  namespace RS = Tavro::Style::ResourceSize;
  if (relative.startsWith(QLatin1String("std/"))) return {RS::kStdIconSide, RS::kStdIconSide};
  if (relative.startsWith(QLatin1String("Docking/")) || relative.startsWith(QLatin1String("skin/panel-grip")))
    return {RS::kDockingIconSide, RS::kDockingIconSide};
  if (relative.startsWith(QLatin1String("skin/top-icon-"))) return {RS::kTitleIconSide, RS::kTitleIconSide};
  if (relative.startsWith(QLatin1String("skin/checkbox-")) || relative.startsWith(QLatin1String("skin/radiobutton-")))
    return {RS::kIndicatorSide, RS::kIndicatorSide};
  if (relative.startsWith(QLatin1String("components/arrow_down-")))
    return {RS::kDropDownArrowWidth, RS::kDropDownArrowHeight};
  if (relative.startsWith(QLatin1String("png/expand_to_"))) return {RS::kExpandArrowSide, RS::kExpandArrowSide};
  return {RS::kGlyphSide, RS::kGlyphSide};
}

// The size of a raster picture of a classic root, by where it lives.
QSize rasterSize(const QString& relative) {
  namespace RS = Tavro::Style::ResourceSize;
  if (relative.contains(QLatin1String("statusbar-resizeico"))) return {RS::kSizeGripWidth, RS::kSizeGripHeight};
  if (relative.startsWith(QLatin1String("skin/toolbar-handle-simple")))
    return {RS::kSplitterGripSide, RS::kSplitterGripSide};
  if (relative.startsWith(QLatin1String("skin/toolbar-handle")))
    return {RS::kToolBarHandleSide, RS::kToolBarHandleSide};
  return designSize(relative);
}

// Every picture of the five trees loads, at its design size, without a
// warning, and shows something unless it is the empty picture. The normal
// pictures go into one sheet per style to be looked at.
TEST(StylePictures, EveryPictureOfTheTreesLoadsAtItsSize) {
  const QString dir = Tavro::Test::screenshotDir(QStringLiteral("style-tree"));
  ASSERT_TRUE(QDir().mkpath(dir));
  for (const StyleRow& row : allStyles()) {
    SCOPED_TRACE(row.name);
    AppStyle style(row.make());
    StyleTest::MessageCatcher log;
    const QString root = QStringLiteral(":/Styles/%1/").arg(QLatin1String(row.name));
    QStringList files;
    for (QDirIterator it(root, {QStringLiteral("*.svg"), QStringLiteral("*.png")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
      files << it.next();
    files.sort();
    ASSERT_GT(files.size(), 1000);
    QList<QImage> sheet;
    for (const QString& file : files) {
      const QString relative = file.mid(root.size());
      if (file.endsWith(QLatin1String(".png"))) {
        const QImage image(file);
        ASSERT_FALSE(image.isNull()) << relative.toStdString();
        EXPECT_EQ(image.size(), rasterSize(relative)) << relative.toStdString();
        if (!relative.contains(QLatin1String("-normal-")) && !relative.contains(QLatin1String("-checked-")))
          sheet << image.convertToFormat(QImage::Format_ARGB32);
        continue;
      }
      QSvgRenderer renderer(file);
      ASSERT_TRUE(renderer.isValid()) << relative.toStdString();
      EXPECT_EQ(renderer.defaultSize(), designSize(relative)) << relative.toStdString();
      QPixmap p;
      ASSERT_TRUE(loadPixmap(&p, file, QSize())) << relative.toStdString();
      const QImage image = p.toImage().convertToFormat(QImage::Format_ARGB32);
      int ink = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) > 64 ? 1 : 0;
      if (!relative.endsWith(QLatin1String("/empty.svg"))) {
        EXPECT_GT(ink, 0) << relative.toStdString();
      }
      if (!relative.contains(QLatin1String("-normal-")) && !relative.contains(QLatin1String("-checked-")))
        sheet << image;
    }
    for (const QString& m : log.messages) {
      EXPECT_FALSE(m.contains(QLatin1String("is failed"))) << m.toStdString();
      EXPECT_FALSE(m.contains(QLatin1String("Cannot open file"))) << m.toStdString();
    }
    // One cell per picture on the style's own window colour.
    const int cell = 36, columns = 24;
    QImage out(columns * cell, int((sheet.size() + columns - 1) / columns) * cell, QImage::Format_ARGB32);
    out.fill(QApplication::style()->standardPalette().color(QPalette::Window));
    QPainter painter(&out);
    for (int i = 0; i < sheet.size(); ++i) {
      const QImage& image = sheet[i];
      painter.drawImage((i % columns) * cell + (cell - image.width()) / 2,
                        (i / columns) * cell + (cell - image.height()) / 2, image);
    }
    painter.end();
    EXPECT_TRUE(Tavro::Test::savePicture(out, QStringLiteral("%1/%2.png").arg(dir, QLatin1String(row.name))));
  }
}

TEST(StylePictures, SplitPicturesShowTheLayoutTheyChoose) {
  for (const StyleRow& row : allStyles()) {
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
