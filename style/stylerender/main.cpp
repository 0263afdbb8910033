// Build tool: writes the compiled-in style resources into a directory with
// the resource collection file that lists them. Pictures are our own SVG
// templates, filled in per style and state; pictures that must be raster
// images are rendered at the sizes of StyleResourceSizes.h, and the two grip
// pictures are written as indexed images with four colours.
#include "style/StyleResourceSizes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <vector>

namespace {

namespace RS = Tavro::Style::ResourceSize;

QString g_src, g_out;
// The first bundle holds what every style needs at once; the second the tool,
// top-bar, split-mode and component pictures.
QStringList g_files, g_moreFiles;

bool inSecondBundle(const QString& relative) {
  if (relative.contains(QLatin1String("/components/arrow_down-"))) return false;
  return relative.contains(QLatin1String("/components/")) || relative.contains(QLatin1String("/tools/")) ||
         relative.contains(QLatin1String("/topbar/")) || relative.contains(QLatin1String("/red_topbar/")) ||
         relative.contains(QLatin1String("/splitmodes/"));
}

QString readTemplate(const QString& name) {
  QFile f(g_src + "/templates/" + name);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "missing template %s\n", qPrintable(name));
    std::exit(1);
  }
  return QString::fromUtf8(f.readAll());
}

QString fill(QString text, const std::map<QString, QString>& values) {
  for (const auto& [key, value] : values) text.replace("{{" + key + "}}", value);
  return text;
}

void writeFile(const QString& relative, const QByteArray& bytes) {
  const QString path = g_out + "/" + relative;
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
  (inSecondBundle(relative) ? g_moreFiles : g_files) << relative;
}

void copyFile(const QString& from, const QString& relative) {
  QFile f(from);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "missing %s\n", qPrintable(from));
    std::exit(1);
  }
  writeFile(relative, f.readAll());
}

void writePng(const QString& relative, const QImage& image) {
  const QString path = g_out + "/" + relative;
  QDir().mkpath(QFileInfo(path).path());
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
  g_files << relative;
}

QImage renderSvg(const QString& svg, int w, int h) {
  QSvgRenderer renderer(svg.toUtf8());
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return image;
}

QString sized(const QString& svg, int w, int h) {
  return fill(svg, {{"W", QString::number(w)}, {"H", QString::number(h)}});
}

// The classic roots keep raster pictures in png/ and skin/win/.
bool isRasterFolder(const QString& relative) {
  return (relative.contains(QLatin1String("/png/")) || relative.contains(QLatin1String("/skin/win/"))) &&
         !relative.startsWith(QLatin1String("Styles/Modern"));
}

// One picture without its extension: an SVG, or in a raster folder the SVG
// rendered at its own size as a PNG.
void writePicture(const QString& relative, const QString& svg) {
  if (!isRasterFolder(relative)) {
    writeFile(relative + ".svg", svg.toUtf8());
    return;
  }
  const QSize size = QSvgRenderer(svg.toUtf8()).defaultSize();
  writePng(relative + ".png", renderSvg(svg, size.width(), size.height()));
}

struct IndicatorColours {
  const char* border;
  const char* fill;
  const char* hovered;
  const char* clicked;
  const char* ink;
  const char* disabledBorder;
  const char* disabledFill;
  const char* disabledInk;
};

const std::map<QString, IndicatorColours> kIndicators = {
    {"TavroStyle", {"#7d7d7d", "#f6f6f6", "#ffffff", "#dcdcdc", "#0a0a0a", "#b4b4b4", "#e6e6e6", "#8c8c8c"}},
    {"DarkStyle", {"#818284", "#424242", "#505050", "#2d2d2d", "#ffffff", "#47484a", "#2d2d2d", "#6e6e6e"}},
    {"MidStyle", {"#767676", "#6a6a6a", "#787878", "#5a5a5a", "#ffffff", "#575757", "#4a4a4a", "#828282"}},
    {"ModernStyle", {"#969696", "#e4e4e4", "#f2f2f2", "#bcbcbc", "#333333", "#bcbcbc", "#d7d7d7", "#9a9a9a"}},
    {"ModernGray", {"#979797", "#767676", "#848484", "#5d5d5d", "#f0f0f0", "#606060", "#4a4a4a", "#8a8a8a"}},
};

bool isModernRoot(const QString& style) {
  return style.startsWith(QLatin1String("Modern"));
}

void writeIndicators(const QString& style, const IndicatorColours& c) {
  const int side = RS::kIndicatorSide;
  const QString checkbox =
      sized(readTemplate(isModernRoot(style) ? "modern_checkbox.svg" : "checkbox.svg"), side, side);
  const QString radio = sized(readTemplate("radiobutton.svg"), side, side);
  const char* states[] = {"", "-hovered", "-clicked", "-disabled"};
  for (const char* state : states) {
    const QString s = state;
    const bool disabled = s == "-disabled";
    const QString border = disabled ? c.disabledBorder : c.border;
    const QString fillColour = disabled          ? c.disabledFill
                               : s == "-hovered" ? c.hovered
                               : s == "-clicked" ? c.clicked
                                                 : c.fill;
    const QString ink = disabled ? c.disabledInk : c.ink;
    const std::map<QString, QString> marks = {
        {"normal", ""},
        {"checked", "<path d=\"M3 6.5 L5.5 9 L10 3.5\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"1.8\"/>"},
        {"partial", "<rect x=\"3\" y=\"5.5\" width=\"7\" height=\"2\" fill=\"" + ink + "\"/>"}};
    for (const auto& [value, mark] : marks) {
      writeFile("Styles/" + style + "/skin/checkbox-" + value + s + ".svg",
                fill(checkbox, {{"FILL", fillColour}, {"BORDER", border}, {"MARK", mark}}).toUtf8());
      if (value == "partial") continue;
      const QString dot = value == "checked" ? "<circle cx=\"6.5\" cy=\"6.5\" r=\"2.5\" fill=\"" + ink + "\"/>" : "";
      writeFile("Styles/" + style + "/skin/radiobutton-" + value + s + ".svg",
                fill(radio, {{"FILL", fillColour}, {"BORDER", border}, {"MARK", dot}}).toUtf8());
    }
  }
}

// An icon prefix with its normal and hovered pictures.
void writeIcon(const QString& templ, const QString& prefix, int side, const char* ink) {
  const QString svg = sized(readTemplate(templ), side, side);
  writeFile(prefix + "-normal.svg", fill(svg, {{"HI", "0"}, {"INK", ink}}).toUtf8());
  writeFile(prefix + "-normal-hovered.svg", fill(svg, {{"HI", "0.35"}, {"INK", ink}}).toUtf8());
}

// The roll-up arrows, one picture per side the arrow points to; the hovered
// picture is a shade stronger.
void writeExpandArrows(const QString& root, const char* ink) {
  const std::pair<const char*, const char*> sides[] = {
      {"right", "0"}, {"bottom", "90"}, {"left", "180"}, {"top", "270"}};
  const QString arrow = sized(readTemplate("expand_to.svg"), RS::kExpandArrowSide, RS::kExpandArrowSide);
  for (const auto& [word, angle] : sides) {
    const QString prefix = root + "png/expand_to_" + word;
    writePicture(prefix + "-normal", fill(arrow, {{"ANGLE", angle}, {"INK", ink}, {"OPACITY", "0.75"}}));
    writePicture(prefix + "-normal-hovered", fill(arrow, {{"ANGLE", angle}, {"INK", ink}, {"OPACITY", "1"}}));
  }
}

// The state pictures of one prefix. codes names them: n h c d for normal,
// hovered, clicked and disabled, N H C D for the same in the checked state.
// The plate behind the glyph grows stronger with hover, press and check; a
// glyph that shows its check itself (a liked heart) has a picture of its own
// for the checked states.
void writeStates(const QString& svg, const QString& checkedSvg, const QString& prefix, const QString& codes,
                 const char* ink, const char* disabledInk) {
  struct State {
    QChar code;
    const char* suffix;
    const char* plate;
    bool disabled;
  };
  static const State kStates[] = {
      {'n', "-normal", "0", false},
      {'h', "-normal-hovered", "0.35", false},
      {'c', "-normal-clicked", "0.6", false},
      {'d', "-normal-disabled", "0", true},
      {'N', "-checked", "0.5", false},
      {'H', "-checked-hovered", "0.7", false},
      {'C', "-checked-clicked", "0.85", false},
      {'D', "-checked-disabled", "0.5", true},
  };
  for (const State& s : kStates)
    if (codes.contains(s.code))
      writePicture(prefix + s.suffix, fill(s.code.isUpper() ? checkedSvg : svg,
                                           {{"HI", s.plate}, {"INK", s.disabled ? disabledInk : ink}}));
}

void writeStates(const QString& svg, const QString& prefix, const QString& codes, const char* ink,
                 const char* disabledInk) {
  writeStates(svg, svg, prefix, codes, ink, disabledInk);
}

// An icon prefix in the four states the modern roots carry.
void writeStateIcon(const QString& svg, const QString& prefix, const char* ink, const char* disabledInk) {
  writeStates(svg, prefix, QStringLiteral("nhcd"), ink, disabledInk);
}

// One line of a glyph list: the prefix and the glyph's body in the ink.
struct GlyphLine {
  QString path;
  QString states;
  QString roots;
  QString body;
};

// "path|states|roots|body" lines of picture_tree.txt; '#' starts a comment.
// A body may hold a second body after "||", drawn for the checked states.
std::vector<GlyphLine> readGlyphs(const QString& name) {
  std::vector<GlyphLine> lines;
  for (const QString& line : readTemplate(name).split('\n', Qt::SkipEmptyParts)) {
    if (line.startsWith('#')) continue;
    const QStringList parts = line.split('|');
    if (parts.size() < 4) {
      std::fprintf(stderr, "%s: malformed line: %s\n", qPrintable(name), qPrintable(line));
      std::exit(1);
    }
    lines.push_back({parts[0], parts[1], parts[2], parts.mid(3).join('|')});
  }
  return lines;
}

// Standard icons are drawn larger than the other glyphs, dock buttons smaller.
int glyphSide(const QString& path) {
  if (path.startsWith(QLatin1String("std/"))) return RS::kStdIconSide;
  return path.startsWith(QLatin1String("Docking/")) ? RS::kDockingIconSide : RS::kGlyphSide;
}

void writeGlyph(const QString& root, const GlyphLine& g, const char* ink, const char* disabledInk) {
  const int side = glyphSide(g.path);
  const QStringList bodies = g.body.split(QLatin1String("||"));
  const QString frame = fill(sized(readTemplate("glyph.svg"), side, side), {{"BODY", bodies.front()}});
  const QString checked = fill(sized(readTemplate("glyph.svg"), side, side), {{"BODY", bodies.back()}});
  if (g.states == QLatin1String("-")) {
    QString file = root + g.path;
    file.chop(4);  // the extension comes from the folder
    writePicture(file, fill(frame, {{"HI", "0"}, {"INK", ink}}));
  } else {
    writeStates(frame, checked, root + g.path, g.states, ink, disabledInk);
  }
}

// The root letters of the tree list: M ModernStyle, G ModernGray, T
// TavroStyle, D DarkStyle, I MidStyle; C stands for the three classic ones.
QChar rootLetter(const QString& style) {
  static const std::map<QString, QChar> kLetters = {
      {"ModernStyle", 'M'}, {"ModernGray", 'G'}, {"TavroStyle", 'T'}, {"DarkStyle", 'D'}, {"MidStyle", 'I'}};
  return kLetters.at(style);
}

bool inRoot(const GlyphLine& g, QChar letter) {
  return g.roots.contains(letter) || (g.roots.contains('C') && QStringLiteral("TDI").contains(letter));
}

// The pictures of the tree list for one root.
void writeTree(const QString& root, QChar letter, const char* ink, const char* disabledInk) {
  for (const GlyphLine& g : readGlyphs("picture_tree.txt"))
    if (inRoot(g, letter)) writeGlyph(root, g, ink, disabledInk);
}

// A picture with fixed colours: its disabled state is the picture faded.
QString faded(QString svg) {
  const int open = svg.indexOf('>', svg.indexOf(QLatin1String("<svg")));
  svg.insert(open + 1, QLatin1String("<g opacity=\"0.4\">"));
  svg.insert(svg.lastIndexOf(QLatin1String("</svg>")), QLatin1String("</g>"));
  return svg;
}

// The inks of a root: glyphs, disabled glyphs and the drop-down arrows.
struct RootInks {
  const char* glyph;
  const char* disabled;
  const char* arrowNormal;
  const char* arrowChecked;
  const char* arrowDisabled;
};

// The dark and mid roots hold light glyphs of their own.
const std::map<QString, RootInks> kRootInks = {
    {"TavroStyle", {"#505050", "#9a9a9a", "#505050", "#202020", "#a8a8a8"}},
    {"DarkStyle", {"#d2d2d2", "#9a9a9a", "#c8c8c8", "#ffffff", "#707070"}},
    {"MidStyle", {"#e0e0e0", "#9a9a9a", "#d0d0d0", "#ffffff", "#808080"}},
    {"ModernStyle", {"#404040", "#a0a0a0", "#505050", "#ffffff", "#a8a8a8"}},
    {"ModernGray", {"#dcdcdc", "#808080", "#b4b4b4", "#ffffff", "#7a7a7a"}},
};

bool isClassicRoot(const QString& style) {
  return !isModernRoot(style);
}

// A grip picture: four colour entries, 0 transparent; the style replaces
// entries 1 to 3 with palette colours when it draws.
QImage gripImage(int side) {
  QImage image(side, side, QImage::Format_Indexed8);
  image.setColorCount(4);
  image.setColor(0, qRgba(0, 0, 0, 0));
  image.setColor(1, qRgb(90, 90, 90));
  image.setColor(2, qRgb(160, 160, 160));
  image.setColor(3, qRgb(245, 245, 245));
  image.fill(0);
  // A raised dot: dark lower right, light upper left.
  const int last = side - 1;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      if (side == RS::kToolBarHandleSide && (x >= side / 2 || y >= side / 2))
        continue;  // one dot in the upper left quarter of the 6 x 6 tile
      const int lx = side == RS::kToolBarHandleSide ? last / 2 : last;
      if (x == lx || y == lx)
        image.setPixel(x, y, 1);
      else if (x == 0 || y == 0)
        image.setPixel(x, y, 3);
      else
        image.setPixel(x, y, 2);
    }
  return image;
}

// The whole tree of a root beyond its palettes and indicators, alike for
// every style but for the classic roots' raster pieces.
void writeRoot(const QString& style, const RootInks& ink) {
  const QString root = "Styles/" + style + "/";
  for (const char* name : {"top-icon-closew", "top-icon-maxw", "top-icon-restoresize", "top-icon-minw"})
    writeStateIcon(sized(readTemplate(QString("%1.svg").arg(name)), RS::kTitleIconSide, RS::kTitleIconSide),
                   root + "skin/" + name, ink.glyph, ink.disabled);
  // Message-box icons are never pressed or disabled; the file-dialog and
  // navigation icons are buttons.
  for (const char* name : {"MessageBoxInformation", "MessageBoxWarning", "MessageBoxCritical", "MessageBoxQuestion"})
    writeIcon(QString("std_%1.svg").arg(name), root + "std/" + name, RS::kStdIconSide, ink.glyph);
  for (const char* name :
       {"to_parent", "new_folder", "view_detail", "view_thumb", "view_list", "arrow_back", "arrow_forward"}) {
    const QString svg = fill(sized(readTemplate(QString("std_%1.svg").arg(name)), RS::kStdIconSide, RS::kStdIconSide),
                             {{"INK", ink.glyph}});
    const QString prefix = root + "std/" + name;
    writeFile(prefix + "-normal.svg", fill(svg, {{"HI", "0"}}).toUtf8());
    writeFile(prefix + "-normal-hovered.svg", fill(svg, {{"HI", "0.35"}}).toUtf8());
    writeFile(prefix + "-normal-clicked.svg", fill(svg, {{"HI", "0.6"}}).toUtf8());
    writeFile(prefix + "-normal-disabled.svg", faded(fill(svg, {{"HI", "0"}})).toUtf8());
  }
  for (const char* name : {"close", "expander", "menu_c"})
    writeStateIcon(sized(readTemplate(QString("Docking_%1.svg").arg(name)), RS::kDockingIconSide, RS::kDockingIconSide),
                   root + "Docking/" + name, ink.glyph, ink.disabled);
  writeExpandArrows(root, ink.glyph);
  const QString arrow = sized(readTemplate("arrow_down.svg"), RS::kDropDownArrowWidth, RS::kDropDownArrowHeight);
  writeFile(root + "components/arrow_down-normal.svg", fill(arrow, {{"INK", ink.arrowNormal}}).toUtf8());
  writeFile(root + "components/arrow_down-checked.svg", fill(arrow, {{"INK", ink.arrowChecked}}).toUtf8());
  writeFile(root + "components/arrow_down-disabled.svg", fill(arrow, {{"INK", ink.arrowDisabled}}).toUtf8());
  if (isClassicRoot(style)) {
    // The size grip in both places the classic drawing and the window
    // frames look for it, and the toolbar and splitter grips.
    const QString grip = sized(readTemplate("statusbar-resizeico.svg"), RS::kSizeGripWidth, RS::kSizeGripHeight);
    const std::map<QString, QString> gripStates = {
        {"", "#7d7d7d"}, {"-hover", "#505050"}, {"-clicked", "#202020"}, {"-disabled", "#c0c0c0"}};
    for (const char* folder : {"skin/", "skin/win/"})
      for (const auto& [suffix, gripInk] : gripStates)
        writePng(root + folder + "statusbar-resizeico" + suffix + ".png",
                 renderSvg(fill(grip, {{"INK", gripInk}}), RS::kSizeGripWidth, RS::kSizeGripHeight));
    writePng(root + "skin/toolbar-handle.png", gripImage(RS::kToolBarHandleSide));
    writePng(root + "skin/toolbar-handle-simple.png", gripImage(RS::kSplitterGripSide));
  }
  writeTree(root, rootLetter(style), ink.glyph, ink.disabled);
}

void writeQrc(const QString& name, const QStringList& files) {
  QString qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n";
  for (const QString& f : files) qrc += "    <file>" + f + "</file>\n";
  qrc += "  </qresource>\n</RCC>\n";
  QFile out(g_out + "/" + name);
  if (!out.open(QIODevice::WriteOnly) || out.write(qrc.toUtf8()) < 0) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <resource sources> <output directory>\n", argv[0]);
    return 2;
  }
  g_src = QString::fromLocal8Bit(argv[1]);
  g_out = QString::fromLocal8Bit(argv[2]);

  for (const auto& [style, colours] : kIndicators) {
    copyFile(g_src + "/palettes/" + style + "/Standard.palette", "Styles/" + style + "/Standard.palette");
    copyFile(g_src + "/palettes/" + style + "/Extended.palette", "Styles/" + style + "/Extended.palette");
    writeIndicators(style, colours);
  }

  for (const char* name : {"split_hor_cursor.svg", "split_ver_cursor.svg"})
    writeFile(QString("cursors/%1").arg(name), sized(readTemplate(name), RS::kCursorSide, RS::kCursorSide).toUtf8());
  // The view tools' cursors are raster pictures the tools load by name.
  for (const char* name : {"HandOpen", "HandClose", "ZoomIn", "ZoomOut", "ZoomNone"})
    writePng(QString("cursors/%1.png").arg(name),
             renderSvg(sized(readTemplate(QString("%1.svg").arg(name)), RS::kCursorSide, RS::kCursorSide),
                       RS::kCursorSide, RS::kCursorSide));
  writePng("cursors/move_select_16x16.png",
           renderSvg(sized(readTemplate("move_select.svg"), RS::kSmallCursorSide, RS::kSmallCursorSide),
                     RS::kSmallCursorSide, RS::kSmallCursorSide));

  struct OldPicture {
    const char* name;
    int w, h;
  };
  const OldPicture old[] = {
      {"slider_blue_brush", RS::kOldGrooveWidth, RS::kOldGrooveHeight},
      {"slider_grey_brush", RS::kOldGrooveWidth, RS::kOldGrooveHeight},
      {"slider_left_brush", RS::kOldCapWidth, RS::kOldGrooveHeight},
      {"slider_right_brush", RS::kOldCapWidth, RS::kOldGrooveHeight},
      {"slider_brush", RS::kOldHandleWidth, RS::kOldHandleHeight},
      {"progress_bar_bar", RS::kOldProgressWidth, RS::kOldProgressHeight},
      {"progress_bar_left", RS::kOldProgressWidth, RS::kOldProgressHeight},
      {"progress_bar_right", RS::kOldProgressWidth, RS::kOldProgressHeight},
      {"progress_bar_no_bar", RS::kOldProgressWidth, RS::kOldProgressHeight},
  };
  for (const OldPicture& p : old)
    writePng(QString("OldStyle/skin/%1.png").arg(p.name),
             renderSvg(sized(readTemplate(QString("%1.svg").arg(p.name)), p.w, p.h), p.w, p.h));

  for (const auto& [style, ink] : kRootInks) writeRoot(style, ink);
  // A dark-root skin the other classic roots lack; the grey style finds it
  // through its dark fallback.
  writeFile("Styles/DarkStyle/skin/panel-grip-normal.svg",
            fill(sized(readTemplate("Docking_menu_c.svg"), RS::kDockingIconSide, RS::kDockingIconSide),
                 {{"HI", "0"}, {"INK", "#c8c8c8"}})
                .toUtf8());

  // The presets gallery's own pictures, looked up by absolute name: the card
  // buttons, the liked heart and the user-preset picture.
  const QString galleryGlyph = sized(readTemplate("glyph.svg"), RS::kGlyphSide, RS::kGlyphSide);
  const QString plate = QStringLiteral("<rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" rx=\"5\" fill=\"#f4f4f4\" "
                                       "fill-opacity=\"0.85\" stroke=\"none\"/>");
  // The like button tells its state: an empty heart to click, a red one on
  // a liked preset.
  const QString heartPath =
      QStringLiteral("M12 18 C6 14 4.5 11 5.5 8.5 C6.7 6 10 6 12 9 C14 6 17.3 6 18.5 8.5 C19.5 11 18 14 12 18 Z");
  writeStates(
      fill(galleryGlyph, {{"BODY", plate + "<path d=\"" + heartPath + "\" stroke-width=\"1.8\"/>"}}),
      fill(galleryGlyph, {{"BODY", plate + "<path d=\"" + heartPath + "\" fill=\"#de2846\" stroke=\"#8c1428\"/>"}}),
      QStringLiteral("png/gallery/liked"), QStringLiteral("nhcdNHCD"), "#303030", "#9a9a9a");
  const std::pair<const char*, const char*> cardButtons[] = {
      {"warning",
       "<path d=\"M12 4 L21 19 H3 Z\" fill=\"#f0b000\" stroke=\"#303030\"/><path d=\"M12 9 V13 M12 16 V16.2\" "
       "stroke=\"#303030\"/>"},
      {"settings", "<path d=\"M5 8 H19 M5 12 H19 M5 16 H19\"/><circle cx=\"9\" cy=\"8\" r=\"1.6\" fill=\"#303030\"/>"
                   "<circle cx=\"15\" cy=\"12\" r=\"1.6\" fill=\"#303030\"/><circle cx=\"11\" cy=\"16\" r=\"1.6\" "
                   "fill=\"#303030\"/>"},
      {"delete", "<path d=\"M6 7 H18 M9 7 V5 H15 V7 M8 7 L9 19 H15 L16 7\"/>"},
  };
  // Drawn over thumbnails of any colour: a light plate under a dark glyph.
  for (const auto& [name, body] : cardButtons)
    writeStateIcon(fill(galleryGlyph, {{"BODY", plate + fill(body, {{"INK", "#303030"}})}}),
                   QString("png/gallery/%1").arg(name), "#303030", "#9a9a9a");
  writeFile("png/gallery/heart.svg", readTemplate("heart.svg").toUtf8());
  writeFile("png/gallery/back_user-normal.svg", readTemplate("back_user.svg").toUtf8());

  writeQrc("tavrostyles.qrc", g_files);
  writeQrc("tavrostyles_more.qrc", g_moreFiles);
  return 0;
}
