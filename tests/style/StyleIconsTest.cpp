// Icons by prefix and state suffix, the fallback roots of the family, skin
// pictures through the cache, pictures at the interface scale, cursors, the
// application icon and the icon slots of the classic style.
#include "style/DarkStyle.h"
#include "style/MidStyle.h"
#include "style/StyleIcons.h"
#include "style/TavroStyle.h"

#include "StyleTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCommonStyle>
#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QStyleOption>

#include <gtest/gtest.h>

namespace {

using namespace Tavro::Style;
using StyleTest::AppStyle;

// A style of the family under another name and root, as the modern styles
// of the next issue will be.
class NamedStyle : public TavroStyle {
public:
  // Both values are set after the TavroStyle constructor has run, so they replace anything it
  // stored under the same names. The root is joined directly to relative picture names, so it must
  // end with a slash.
  NamedStyle(const char* name, const char* root) {
    setObjectName(QString::fromLatin1(name));
    setProperty("ResourcePath", QString::fromLatin1(root));
  }
};

// Writes one icon family into a temporary directory. All its files share the prefix "<dir>/P", so
// the suffix "-normal.svg" yields "P-normal.svg". A test can add files between two loads to see
// how the fallback changes.
class IconFiles {
public:
  // m_root is built from m_dir, which works because members are initialised in the order of their
  // declaration. Moving m_root above m_dir would read a directory that does not exist yet.
  IconFiles() : m_root(QString::fromStdString(m_dir.path()) + "/P") {}
  void svg(const char* suffix, const char* color) {
    // The rectangle covers the whole 8 by 8 picture in one colour, so a single pixel is enough to
    // tell which file an icon used.
    write(suffix, QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                                 "<rect width=\"8\" height=\"8\" fill=\"%1\"/></svg>")
                      .arg(QLatin1String(color))
                      .toUtf8());
  }
  void png(const char* suffix, const QColor& color) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    // A fatal assertion leaves just this helper, not the test that called it, and it needs a
    // function returning void. After a failed save the test goes on and fails again at its own
    // checks.
    ASSERT_TRUE(image.save(m_root + QLatin1String(suffix), "PNG"));
  }
  const QString& prefix() const { return m_root; }

private:
  // The file is closed when f goes out of scope, so the bytes are on disk before the caller loads
  // the icon.
  void write(const char* suffix, const QByteArray& bytes) {
    QFile f(m_root + QLatin1String(suffix));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  Tavro::Test::TempDir m_dir;
  QString m_root;
};

// Converting to ARGB32 gives a pixel whose colour is not premultiplied with alpha. An opaque
// picture can therefore be compared with qRgb(), and a faded one can be judged by qAlpha().
QRgb centre(const QIcon& icon, QIcon::Mode mode, QIcon::State state) {
  return icon.pixmap(QSize(8, 8), mode, state).toImage().convertToFormat(QImage::Format_ARGB32).pixel(4, 4);
}

TEST(StyleIcons, SvgFamilyFallsBackToTheNormalPictureAndA25PercentCopy) {
  IconFiles files;
  files.svg("-normal.svg", "#ff0000");
  const QIcon icon = iconByPrefixAbs(files.prefix(), QSize(8, 8), true);
  ASSERT_FALSE(icon.isNull());
  // Just the normal picture exists here, so hover, click and the active "on" state must all show
  // its red.
  for (auto [mode, state] : {std::pair{QIcon::Normal, QIcon::Off},
                             {QIcon::Active, QIcon::Off},
                             {QIcon::Selected, QIcon::Off},
                             {QIcon::Active, QIcon::On}})
    EXPECT_EQ(centre(icon, mode, state), qRgb(255, 0, 0)) << mode << state;
  // No disabled file was written, so the picture is the faded copy: 25 percent of 255 is 63.75,
  // hence 64 with a tolerance of 1 for rounding.
  const QRgb disabled = centre(icon, QIcon::Disabled, QIcon::Off);
  EXPECT_NEAR(qAlpha(disabled), 64, 1);

  files.svg("-checked.svg", "#0000ff");
  files.svg("-normal-hovered.svg", "#00ff00");
  // The icon is built anew because the two files were added after the first one was made.
  const QIcon checked = iconByPrefixAbs(files.prefix(), QSize(8, 8), true);
  EXPECT_EQ(centre(checked, QIcon::Active, QIcon::Off), qRgb(0, 255, 0));
  EXPECT_EQ(centre(checked, QIcon::Selected, QIcon::Off), qRgb(0, 255, 0));  // clicked falls back to hovered
  // The checked picture wins over the hovered one: with state On even Active is blue, although a
  // green hover file exists.
  for (auto mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
    EXPECT_EQ(centre(checked, mode, QIcon::On), qRgb(0, 0, 255)) << mode;
  // The disabled "on" picture is faded in the same way as the "off" one. Its alpha is checked, not
  // its colour.
  EXPECT_NEAR(qAlpha(centre(checked, QIcon::Disabled, QIcon::On)), 64, 1);
}

TEST(StyleIcons, PlainPngFamilyUsesTheHoverPictureWhenPresent) {
  IconFiles files;
  files.png(".png", Qt::red);
  // This load happens before the hover file exists, so Active still shows the plain red picture.
  EXPECT_EQ(centre(iconByPrefixAbs(files.prefix(), QSize(), true), QIcon::Active, QIcon::Off), qRgb(255, 0, 0));
  files.png("-hover.png", Qt::green);
  files.png("-clicked.png", Qt::blue);
  const QIcon icon = iconByPrefixAbs(files.prefix(), QSize(), true);
  EXPECT_EQ(centre(icon, QIcon::Active, QIcon::Off), qRgb(0, 255, 0));
  // In this family the clicked picture is found under Active with state On, whereas the svg family
  // above is asked for its clicked look through Selected with state Off.
  EXPECT_EQ(centre(icon, QIcon::Active, QIcon::On), qRgb(0, 0, 255));
}

TEST(StyleIcons, PngFamilyAddsNoDisabledPictureOfItsOwnWhenTheFileIsMissing) {
  IconFiles files;
  files.png("-normal.png", Qt::red);
  const QIcon icon = iconByPrefixAbs(files.prefix(), QSize(), true);
  ASSERT_FALSE(icon.isNull());
  // availableSizes() reports what was put into the icon. Asking for a pixmap would prove nothing,
  // since QIcon generates a disabled picture from another one when none was added.
  EXPECT_TRUE(icon.availableSizes(QIcon::Disabled, QIcon::Off).isEmpty());
  // Selected does get an entry of its own, though the normal file is the sole one present.
  EXPECT_FALSE(icon.availableSizes(QIcon::Selected, QIcon::Off).isEmpty());
  files.png("-checked.png", Qt::blue);
  EXPECT_EQ(centre(iconByPrefixAbs(files.prefix(), QSize(), true), QIcon::Normal, QIcon::On), qRgb(0, 0, 255));
}

TEST(StyleIcons, MissingIconsWarnOnceWithTheirOwnTexts) {
  AppStyle scope(new TavroStyle);
  {
    // Each block has its own catcher, so its message count covers just the load made in that
    // block.
    StyleTest::MessageCatcher log;
    EXPECT_TRUE(iconByPrefix(QStringLiteral(":/nothing/here"), QSize()).isNull());
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0], QStringLiteral("Style::iconByPrefixAbs(':/nothing/here-normal.*') is failed\n"));
    EXPECT_EQ(log.types[0], QtWarningMsg);
  }
  {
    IconFiles files;
    // This file exists but cannot be parsed, which leads to another warning than a missing file:
    // it names the full svg path instead of the "-normal.*" pattern.
    QFile broken(files.prefix() + "-normal.svg");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an svg");
    // Closing flushes the bytes. Without it the loader could meet an empty file while this one is
    // still open.
    broken.close();
    StyleTest::MessageCatcher log;
    EXPECT_TRUE(iconByPrefix(files.prefix(), QSize()).isNull());
    // The last message alone is compared, which leaves room for messages the svg parser may log
    // before it.
    ASSERT_FALSE(log.messages.isEmpty());
    EXPECT_EQ(log.messages.last(),
              QStringLiteral("Style::iconByPrefixAbsSvg('%1-normal.svg') is failed\n").arg(files.prefix()));
  }
  StyleTest::MessageCatcher log;
  // A prefix that is neither a resource path nor an absolute one is resolved through the roots of
  // the style, so the warning comes from loadIconForEngine and carries the prefix without a
  // suffix.
  EXPECT_TRUE(iconByPrefix(QStringLiteral("nothing/here"), QSize()).isNull());
  ASSERT_EQ(log.messages.size(), 1);
  EXPECT_EQ(log.messages[0], QStringLiteral("Style::loadIconForEngine('nothing/here') is failed\n"));
}

// The interior colour of the picture: the check boxes of the three roots
// differ in their fill.
QRgb interior(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32).pixel(2, 2);
}

// qRgb() sets alpha to 255, so a match with one of these fills also requires an opaque pixel.
const QRgb kTavroFill = qRgb(0xf6, 0xf6, 0xf6);
const QRgb kDarkFill = qRgb(0x42, 0x42, 0x42);
const QRgb kMidFill = qRgb(0x6a, 0x6a, 0x6a);
const QRgb kModernFill = qRgb(0xe4, 0xe4, 0xe4);
const QRgb kGreyFill = qRgb(0x76, 0x76, 0x76);

TEST(StyleIcons, IconPrefixesFallBackThroughTheRootsOfTheApplicationStyle) {
  const struct {
    const char* name;
    const char* root;
    QRgb expected;
  } rows[] = {
      {"TavroStyle", ":/Styles/TavroStyle/", kTavroFill},    {"DarkStyle", ":/Styles/DarkStyle/", kDarkFill},
      {"MidStyle", ":/Styles/MidStyle/", kMidFill},          {"ModernGray", ":/Styles/ModernGray/", kGreyFill},
      {"ModernStyle", ":/Styles/ModernStyle/", kModernFill}, {"SomeStyle", ":/Styles/SomeStyle/", kTavroFill},
  };
  for (const auto& row : rows) {
    // A new style is installed for each row and its scope ends with the row. "SomeStyle" stands
    // for a name without rules or pictures of its own, and its check box must come from the
    // classic root.
    AppStyle scope(new NamedStyle(row.name, row.root));
    const QIcon icon = loadIconForEngine(QStringLiteral("skin/checkbox"), QSize(13, 13));
    ASSERT_FALSE(icon.isNull()) << row.name;
    EXPECT_EQ(interior(icon.pixmap(QSize(13, 13))), row.expected) << row.name;
    // A picture only the dark root holds: the grey and mid styles search the
    // dark root after their own, the modern style only its own and the
    // classic one.
    const QIcon grip = loadIconForEngine(QStringLiteral("skin/panel-grip"), QSize(12, 12));
    const QString name = QString::fromLatin1(row.name);
    // Comparing two booleans checks both directions: the grip must load for the three named styles
    // and must be null for the other three.
    EXPECT_EQ(!grip.isNull(), name == QLatin1String("DarkStyle") || name == QLatin1String("ModernGray") ||
                                  name == QLatin1String("MidStyle"))
        << row.name;
  }
}

TEST(StyleIcons, SkinPicturesFallBackAndAreCachedUnderTheStylesOwnKey) {
  {
    auto* style = new NamedStyle("ModernGray", ":/Styles/ModernGray/");
    AppStyle scope(style);
    QPixmap picture;
    ASSERT_TRUE(style->resourcePixmap("skin/checkbox-checked.svg", &picture));
    EXPECT_EQ(interior(picture), kGreyFill);
    ASSERT_TRUE(style->resourcePixmap("skin/panel-grip-normal.svg", &picture));  // from the dark root
    QPixmap cached;
    // The picture was read from the dark root, yet its key holds the root of the style that asked.
    // The key therefore depends on the asking style, not on where the search ended.
    EXPECT_TRUE(QPixmapCache::find(QStringLiteral(":/Styles/ModernGray/skin/panel-grip-normal.svg"), &cached));
    EXPECT_FALSE(style->resourcePixmap("skin/no-such-picture.png", &picture));
  }
  auto* style = new NamedStyle("ModernStyle", ":/Styles/ModernStyle/");
  AppStyle scope(style);
  QPixmap picture;
  ASSERT_TRUE(style->resourcePixmap("skin/checkbox-checked.svg", &picture));
  EXPECT_EQ(interior(picture), kModernFill);
  // The block above has just cached this very name for ModernGray. A key made of the name alone
  // would find that picture and return true here.
  EXPECT_FALSE(style->resourcePixmap("skin/panel-grip-normal.svg", &picture));
  ASSERT_TRUE(style->resourcePixmap("skin/statusbar-resizeico.png", &picture));  // from the classic root
}

TEST(StyleIcons, EngineIconsFollowAStyleChange) {
  // The scope is held by pointer so that it can be ended in the middle of the test, before the
  // dark style is installed.
  auto scope = std::make_unique<AppStyle>(new TavroStyle);
  const QIcon icon = iconByPrefix(QStringLiteral("skin/checkbox"), QSize(13, 13));
  EXPECT_EQ(interior(icon.pixmap(QSize(13, 13))), kTavroFill);
  scope.reset();
  AppStyle dark(new DarkStyle);
  // This is the same QIcon object, not a reloaded one. It has to look up its prefix under the
  // current style when it paints, and it must not hand out the pixmap made for the previous style.
  EXPECT_EQ(interior(icon.pixmap(QSize(13, 13))), kDarkFill);
}

TEST(StyleIcons, PicturesLoadAtTheInterfaceScaleAndSvgSuffixesIgnoreCase) {
  Tavro::Test::TempDir dir;
  const QString svg = QString::fromStdString(dir.file("x.SVG"));
  QFile f(svg);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"6\"><rect width=\"10\" height=\"6\"/></svg>");
  // The file must be closed, and so flushed, before loadPixmap reads it.
  f.close();
  auto* style = new TavroStyle;
  style->setScale(1.5);
  AppStyle scope(style);
  QPixmap out;
  ASSERT_TRUE(loadPixmap(&out, svg));
  // Without a requested size the svg takes its own size times the scale: 10 by 6 at 1.5 gives 15
  // by 9.
  EXPECT_EQ(out.size(), QSize(15, 9));
  ASSERT_TRUE(loadPixmap(&out, svg, QSize(20, 20)));
  // A requested size is final for an svg: it is not multiplied by 1.5, and the proportions of 10
  // by 6 are not kept.
  EXPECT_EQ(out.size(), QSize(20, 20));

  const QString png = QString::fromStdString(dir.file("y.png"));
  QImage(10, 6, QImage::Format_ARGB32).save(png);
  // A png is not enlarged to a bigger requested size, so 40 by 40 still gives 10 by 6. A smaller
  // request is multiplied by the scale, as the 4 by 4 at 1.5 below gives 6 by 6.
  EXPECT_EQ(loadScaledPixmap(png, QSize(40, 40), 1.0).size(), QSize(10, 6));
  EXPECT_EQ(loadScaledPixmap(png, QSize(), 1.5).size(), QSize(15, 9));
  EXPECT_EQ(loadScaledPixmap(png, QSize(4, 4), 1.5).size(), QSize(6, 6));
  EXPECT_FALSE(loadPixmap(&out, QString::fromStdString(dir.file("missing.png"))));
}

TEST(StyleIcons, CursorsComeFromTheirPicturesOrAreTheArrow) {
  AppStyle scope(new TavroStyle);
  const QCursor split = loadCursor("split_hor_cursor.svg", 3, 4);
  EXPECT_EQ(split.pixmap().size(), QSize(24, 24));
  EXPECT_EQ(split.hotSpot(), QPoint(3, 4));
  // A missing picture yields a usable arrow cursor instead of an empty one.
  EXPECT_EQ(loadCursor("missing.svg").shape(), Qt::ArrowCursor);
}

// Builds an icon of square pictures, each in its own colour, so the colour of a result tells which
// width was picked.
QIcon iconOfWidths(std::initializer_list<std::pair<int, QColor>> sizes) {
  QIcon icon;
  for (const auto& [w, color] : sizes) {
    QPixmap p(w, w);
    p.fill(color);
    icon.addPixmap(p);
  }
  return icon;
}

TEST(StyleIcons, ApplicationIconPixmapTakesTheFirstWideEnoughPicture) {
  StyleTest::FakeHost host;
  // The host has no icon yet, and the result is then a null pixmap.
  EXPECT_TRUE(appIconPixmap(48, false).isNull());
  host.icon = iconOfWidths({{16, Qt::red}, {32, Qt::green}, {64, Qt::blue}});
  // Widths 16 and 32 are too narrow for 48, so the blue 64 is taken and shrunk. In the next call
  // an exact match counts as wide enough, so 32 gives green.
  QPixmap p = appIconPixmap(48, false);
  EXPECT_EQ(p.width(), 48);
  EXPECT_EQ(p.toImage().pixel(24, 24), qRgb(0, 0, 255));
  EXPECT_EQ(appIconPixmap(32, false).toImage().pixel(5, 5), qRgb(0, 255, 0));
  host.icon = iconOfWidths({{16, Qt::red}, {32, Qt::green}});
  // When no picture is wide enough, the red 16 is stretched to 48, and not the nearer green 32.
  p = appIconPixmap(48, false);
  EXPECT_EQ(p.width(), 48);
  EXPECT_EQ(p.toImage().pixel(24, 24), qRgb(255, 0, 0));
  auto* style = new TavroStyle;
  style->setScale(1.5);
  AppStyle scope(style);
  EXPECT_EQ(appIconPixmap(21, true).width(), 32);  // 31.5 rounds away from zero
}

TEST(StyleIcons, StandardIconsComeFromStdAndMarkTheButton) {
  auto* style = new TavroStyle;
  AppStyle scope(style);
  QPushButton button;
  const QIcon warning = style->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &button);
  EXPECT_FALSE(warning.isNull());
  // The property holds the enumerator name with "std/" in place of "SP_".
  EXPECT_EQ(button.property("tavroIcon").toString(), QStringLiteral("std/MessageBoxWarning"));
  QCommonStyle common;
  // For this icon the style must draw the same as a plain QCommonStyle. The images are compared
  // because two QIcon objects have no equality.
  const QImage own = style->standardIcon(QStyle::SP_TrashIcon).pixmap(16).toImage();
  EXPECT_EQ(own, common.standardIcon(QStyle::SP_TrashIcon).pixmap(16).toImage());
}

TEST(StyleIcons, DisabledPixmapsOfFakeDisabledPalettesKeepTheActiveLook) {
  TavroStyle style;
  QPixmap red(8, 8);
  red.fill(Qt::red);
  QStyleOption option;
  // With equal Active and Disabled text colours the palette counts as not really disabled, so the
  // picture must not be dimmed. Any other disabled colour, like the one set further down, brings
  // the dimmed look back.
  option.palette.setColor(QPalette::Disabled, QPalette::WindowText,
                          option.palette.color(QPalette::Active, QPalette::WindowText));
  EXPECT_EQ(style.generatedIconPixmap(QIcon::Disabled, red, &option).toImage(),
            style.generatedIconPixmap(QIcon::Active, red, &option).toImage());
  option.palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(1, 2, 3));
  EXPECT_NE(style.generatedIconPixmap(QIcon::Disabled, red, &option).toImage(),
            style.generatedIconPixmap(QIcon::Active, red, &option).toImage());
}

TEST(StyleIcons, ButtonShapeAndIconSetTheirProperties) {
  AppStyle scope(new TavroStyle);
  QPushButton button;
  setButtonIcon(&button, "Docking/close", "None", QSize(-1, -1));
  EXPECT_EQ(button.property("tavroShape").toString(), QStringLiteral("None"));
  EXPECT_EQ(button.property("tavroIcon").toString(), QStringLiteral("Docking/close"));
  EXPECT_FALSE(button.icon().isNull());
  setButtonShape(&button, "ToolButton");
  // The size comes from the "ToolButton" shape; the QSize(-1, -1) passed with the icon is not a
  // valid size.
  EXPECT_EQ(button.iconSize(), QSize(12, 12));
}

}  // namespace
