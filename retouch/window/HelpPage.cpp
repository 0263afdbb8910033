/*
 * Assembles a whole HTML page as one string, section by section, from translated sentences whose
 * numbered places are filled with button, tab and command names. helpPageHtml does the appending;
 * the small helpers before it turn keys, names and hints into HTML fragments. Tool rows come from
 * toolNames() and command rows from productHotKeys(), so an entry added to either table appears
 * here without an edit. No state is kept between calls: the words depend on the translators
 * installed at the time of the call. Plain text is escaped exactly once, while sentences and hints
 * that carry their own tags go in as they are.
 */
#include "retouch/window/HelpPage.h"

#include "core/Product.h"
#include "retouch/tools/BriselToolTable.h"
#include "retouch/window/HotKeys.h"
#include "retouch/tools/StampTool.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace Tavro::Document::Filters {

namespace {

// Must stay equal to the context literal in the QT_TRANSLATE_NOOP lines below. Those only mark the
// strings for extraction; the lookup at run time uses this constant, and a difference would leave
// the page in English.
constexpr const char* kHelpContext = "HelpPage";
// These codes also become folder names through helpPagePath, so "de" leads to "de/index.html".
constexpr const char* kLanguages[] = {"en", "de", "fr", "es", "it", "pt", "jp", "cn", "ru"};

// QCoreApplication::translate returns the source itself when no translation is found, so a missing
// entry shows as English and not as a gap.
QString text(const char* source) {
  return QCoreApplication::translate(kHelpContext, source);
}
QString escaped(const QString& s) {
  return s.toHtmlEscaped();
}
// Escapes first and adds the tags afterwards. The result is HTML, so a caller must not escape it
// again or the tags would show as text.
QString bold(const QString& s) {
  return QStringLiteral("<b>") + escaped(s) + QStringLiteral("</b>");
}

// Native text follows the platform and the installed Qt translation, so the page writes keys as
// the system it is made on does.
QString keyText(const QKeySequence& key) {
  return key.toString(QKeySequence::NativeText);
}

// A modifier's name as the key texts write it ("Ctrl" of "Ctrl+A").
QString modifierName(Qt::KeyboardModifier modifier) {
  // The A is only a carrier, because the name is read off a full key text: "Alt+A" has its last
  // plus at 3, and the three characters before it are "Alt".
  const QString both = keyText(QKeySequence(int(modifier) | Qt::Key_A));
  return both.left(both.lastIndexOf(QLatin1Char('+')));
}

// Returns HTML with one kbd element for each key, parted by commas. A command without keys gives
// an empty cell.
QString keysCell(const QList<QKeySequence>& keys) {
  QStringList parts;
  for (const QKeySequence& k : keys) parts << QStringLiteral("<kbd>") + escaped(keyText(k)) + QStringLiteral("</kbd>");
  return parts.join(QStringLiteral(", "));
}

// Takes the untranslated command name as the hot key table spells it. A name the table lacks gives
// an empty string, and the sentence around it then shows no key.
QString firstKey(const char* command) {
  const QList<QKeySequence> keys = productHotKeysOf(command);
  return keys.isEmpty() ? QString()
                        : QStringLiteral("<kbd>") + escaped(keyText(keys.first())) + QStringLiteral("</kbd>");
}

// The context has to match the one the names are marked with in HotKeys.cpp, or the page and the
// window would name a command differently.
QString commandName(const char* command) {
  return QCoreApplication::translate("HotkeysUI", command);
}

// The body of a status tip: what follows its bold title.
QString hintBody(const QString& tip) {
  // Only the first double break ends the title, so later paragraphs stay in the body. The 8 is the
  // length of that mark: "<b>Brush</b><br><br>Paints" becomes "Paints". A tip without the mark is
  // kept whole.
  const int i = tip.indexOf(QLatin1String("<br><br>"), 0, Qt::CaseInsensitive);
  return (i < 0 ? tip : tip.mid(i + 8)).trimmed();
}

// Puts both cells in as HTML; the callers escape plain text before they pass it.
QString row(const QString& first, const QString& second) {
  return QStringLiteral("<tr><td>") + first + QStringLiteral("</td><td>") + second + QStringLiteral("</td></tr>\n");
}

// Texts of the page; the window's own words (tools, commands, buttons,
// tabs, modes) are taken from where the window takes them.
const char* const kTitle = QT_TRANSLATE_NOOP("HelpPage", "%1 help");
// The English text is the key of its translation. Changing even one word here makes the lookup
// miss until the catalogues are updated as well.
const char* const kIntro = QT_TRANSLATE_NOOP(
    "HelpPage",
    "%1 retouches portraits: it smooths skin and keeps its texture, corrects tone and colour, adds glow and a "
    "vignette, and offers brushes for the small repairs a portrait needs. It runs inside the program that opened "
    "the picture, in a window of its own or as a batch run.");
const char* const kWindowHeading = QT_TRANSLATE_NOOP("HelpPage", "The window");
// Sentences with tags of their own, like this one, are added unescaped. Translations have to keep
// the tags and the numbered places, but may change the order of the places.
const char* const kTopBar = QT_TRANSLATE_NOOP(
    "HelpPage",
    "<b>Top bar</b>: import and export presets, undo and redo, the modes %1 and %2, run, apply, help and the "
    "options.");
const char* const kToolsLine =
    QT_TRANSLATE_NOOP("HelpPage", "<b>Tools</b> on the left edge, with the buttons of the split view below them.");
const char* const kViewLine = QT_TRANSLATE_NOOP(
    "HelpPage",
    "<b>Image view</b> in the middle: the picture before (%1) and after (%2) retouching, as two tabs, side by side "
    "or one above the other.");
const char* const kNavigatorLine = QT_TRANSLATE_NOOP(
    "HelpPage", "%1 at the top right: the whole picture with a frame around the part the view shows.");
const char* const kPanelLine = QT_TRANSLATE_NOOP(
    "HelpPage",
    "<b>Settings panel</b> below it: the presets box, the skin smoothing sliders, the tone mask and the run "
    "options.");
const char* const kHintsLine =
    QT_TRANSLATE_NOOP("HelpPage", "<b>Hints</b>: the text beside the panel explains the control under the pointer.");
// Places 1 and 3 take command names, 2 and 4 their first keys; the arguments in helpPageHtml
// follow that order.
const char* const kRunApply = QT_TRANSLATE_NOOP(
    "HelpPage",
    "Moving a slider recomputes the preview at once. %1 (%2) computes the whole picture; %3 (%4) sends the result "
    "back and closes the window.");
const char* const kToolsHeading = QT_TRANSLATE_NOOP("HelpPage", "Tools");
const char* const kToolColumn = QT_TRANSLATE_NOOP("HelpPage", "Tool");
const char* const kWhatColumn = QT_TRANSLATE_NOOP("HelpPage", "What it does");
const char* const kPreviewSizeIn =
    QT_TRANSLATE_NOOP("HelpPage", "The size of the quick preview area is set in the %1 dialog.");
const char* const kCloneSource =
    QT_TRANSLATE_NOOP("HelpPage", "To define the image source, hold down %1 and left-click on the area to clone.");
const char* const kToolOptions = QT_TRANSLATE_NOOP(
    "HelpPage",
    "The options of the chosen tool (its size, hardness, pressure and the like) open in a pop-up when you click "
    "the right mouse button in the picture. %1 and %2 make the brush smaller or larger.");
const char* const kPresetsHeading = QT_TRANSLATE_NOOP("HelpPage", "Presets");
const char* const kPresetsText = QT_TRANSLATE_NOOP(
    "HelpPage",
    "A preset holds the settings of the panel. The presets box above the sliders chooses one; once you move a "
    "slider, the box offers a name for a preset of your own: %1 stores it, %2 sets the sliders back to the chosen "
    "preset, %3 removes a preset of your own. The mode %4 shows every preset on your picture, as a list or as a "
    "grid; the heart marks your favourites.");
const char* const kKeysHeading = QT_TRANSLATE_NOOP("HelpPage", "Keys and mouse");
const char* const kKeyColumn = QT_TRANSLATE_NOOP("HelpPage", "Keys");
const char* const kCommandColumn = QT_TRANSLATE_NOOP("HelpPage", "Command");
const char* const kWheel = QT_TRANSLATE_NOOP("HelpPage", "Mouse wheel");
const char* const kWheelScrolls = QT_TRANSLATE_NOOP("HelpPage", "Scrolls the picture up and down");
// Shared by the two modifier rows, which differ only in the name put into the place.
const char* const kModifierWheel = QT_TRANSLATE_NOOP("HelpPage", "%1 + mouse wheel");
const char* const kWheelSideways = QT_TRANSLATE_NOOP("HelpPage", "Scrolls the picture sideways");
const char* const kWheelZooms = QT_TRANSLATE_NOOP("HelpPage", "Zooms in and out around the pointer");
const char* const kHeld = QT_TRANSLATE_NOOP("HelpPage", "%1 (held)");
const char* const kSpaceMoves =
    QT_TRANSLATE_NOOP("HelpPage", "Moves the view with the mouse while another tool is chosen");
const char* const kUndoNote = QT_TRANSLATE_NOOP(
    "HelpPage",
    "%1 and %2 take back and repeat brush strokes and changes of the mask. Moves of the sliders are not undone: %3 "
    "in the presets box sets the sliders back to the chosen preset.");
const char* const kBatchHeading = QT_TRANSLATE_NOOP("HelpPage", "Batch mode");
// The product name appears twice under the same number, and a single arg() call fills both.
const char* const kBatchText = QT_TRANSLATE_NOOP(
    "HelpPage",
    "When the host runs %1 without its window, for example on many pictures in turn, %1 applies the settings it was "
    "given to the whole picture and shows only a progress window. Closing that window cancels the run and leaves "
    "the picture as it was.");

// Written into the head of each page, so a page needs no second file beside it.
const char* const kStyleSheet =
    "body { font-family: sans-serif; max-width: 52em; margin: 2em auto; padding: 0 1em; line-height: 1.45; "
    "color: #222; }\n"
    "h1, h2 { color: #333; }\n"
    "table { border-collapse: collapse; }\n"
    "td, th { border: 1px solid #bbb; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }\n"
    "kbd { background: #eee; padding: 0 0.2em; }\n";

// What the page says of a tool: its hint's body, as the window's hint panel
// shows it, but for two hints whose last line (after their last break) names
// the options by another word than the dialog's title and the source key of
// other systems: the page ends those with its own line, naming the dialog by
// its title and the key the clone tool reads.
QString toolText(const ToolName& tool) {
  // Takes the translated hint and, for two tools, swaps its last line for one built here. A body
  // "Paints.<br>Old line" becomes "Paints. <br>" followed by the new ending.
  const QString body = hintBody(QCoreApplication::translate(tool.hintContext, tool.hint));
  QString ending;
  if (tool.id == kToolPreviewBox)
    ending = text(kPreviewSizeIn).arg(bold(QCoreApplication::translate("OptionsUIClass", "Options")));
  else if (tool.id == kToolVexlar)
    ending = text(kCloneSource).arg(bold(modifierName(StampTool::kSourceModifier)));
  // The other tools leave here with their hint unchanged.
  if (ending.isEmpty()) return body;
  // Searches from the end, so earlier line breaks survive. If the hint has no break, nothing is
  // cut and the ending is added after the whole body.
  const int cut = body.lastIndexOf(QLatin1String("<br>"), -1, Qt::CaseInsensitive);
  return (cut < 0 ? body : body.left(cut).trimmed()) + QStringLiteral(" <br>") + ending;
}

}  // namespace

QStringList helpLanguages() {
  QStringList out;
  for (const char* l : kLanguages) out << QLatin1String(l);
  return out;
}

// The code goes into the path unchecked, so pass one of helpLanguages(). The path is relative, and
// the caller puts the help folder in front.
QString helpPagePath(const QString& code) {
  return code + QStringLiteral("/index.html");
}

QString fallbackHelpPagePath() {
  return QStringLiteral("index.html");
}

QString helpPageHtml(const QString& code) {
  const QString product = QStringLiteral("TAVRO ") + QLatin1String(Tavro::productName);
  // These lookups name the contexts and source words of the window's own controls. When a label
  // there is renamed, its source text has to change here too, or the page keeps the old word. The
  // results are plain text and are escaped where they are used.
  const QString window = QCoreApplication::translate("PluginUIClass", "Parameters");
  const QString navigator = QCoreApplication::translate("Tavro::DataView::Navigator", "Navigator");
  // The third argument tells this "Presets" apart from other uses of the word in the same context;
  // without it the lookup could find a different translation.
  const QString gallery = QCoreApplication::translate("PluginUIClass", "Presets", "Top mode button");
  const QString before = QCoreApplication::translate("ImageWindow", "Before");
  const QString after = QCoreApplication::translate("ImageWindow", "After");
  const QString save = QCoreApplication::translate("PresetsComboUIClass", "Save");
  const QString reset = QCoreApplication::translate("PresetsComboUIClass", "Reset");
  const QString remove = QCoreApplication::translate("PresetsComboUIClass", "Delete");

  QString page;
  page += QStringLiteral("<!DOCTYPE html>\n<html lang=\"") + escaped(code) + QStringLiteral("\">\n<head>\n");
  // The charset is fixed here, so whoever writes the string to disk has to encode it as UTF-8. The
  // title is filled first and then escaped as a whole, which escapes the product name once.
  page += QStringLiteral("<meta charset=\"utf-8\">\n<title>") + escaped(text(kTitle).arg(product)) +
          QStringLiteral("</title>\n<style>\n") + QLatin1String(kStyleSheet) +
          QStringLiteral("</style>\n</head>\n<body>\n");
  page += QStringLiteral("<h1>") + escaped(product) + QStringLiteral("</h1>\n");
  // Here only the product name is escaped, because the sentence itself is inserted as HTML.
  page += QStringLiteral("<p>") + text(kIntro).arg(escaped(product)) + QStringLiteral("</p>\n");

  // The section ids are not translated, so a link to "#window" or "#keys" works in every language.
  page += QStringLiteral("<h2 id=\"window\">") + escaped(text(kWindowHeading)) + QStringLiteral("</h2>\n<ul>\n");
  // Two names are passed in one arg() call, which replaces both places in a single pass; a percent
  // sign and digit inside the first name would not be taken for a place.
  for (const QString& item : {text(kTopBar).arg(bold(window), bold(gallery)), text(kToolsLine),
                              text(kViewLine).arg(bold(before), bold(after)), text(kNavigatorLine).arg(bold(navigator)),
                              text(kPanelLine), text(kHintsLine)})
    page += QStringLiteral("<li>") + item + QStringLiteral("</li>\n");
  page += QStringLiteral("</ul>\n<p>") +
          text(kRunApply).arg(bold(commandName("Run")), firstKey("Run"), bold(commandName("Apply Image")),
                              firstKey("Apply Image")) +
          QStringLiteral("</p>\n");

  // The palette's tools, named and explained as the window does.
  page += QStringLiteral("<h2 id=\"tools\">") + escaped(text(kToolsHeading)) + QStringLiteral("</h2>\n<table>\n");
  page += QStringLiteral("<tr><th>") + escaped(text(kToolColumn)) + QStringLiteral("</th><th>") +
          escaped(text(kWhatColumn)) + QStringLiteral("</th></tr>\n");
  // The data-tool attribute carries the tool's id, which stays the same in every language. arg()
  // works on the opening literal alone, so a tool's name or hint is not searched for places. The
  // name is escaped, but the hint is not, since it holds markup.
  for (const ToolName& tool : toolNames())
    page += QStringLiteral("<tr data-tool=\"%1\"><td class=\"name\">").arg(tool.id) +
            escaped(QCoreApplication::translate(tool.textContext, tool.text)) + QStringLiteral("</td><td>") +
            toolText(tool) + QStringLiteral("</td></tr>\n");
  // firstKey already returns marked-up keys, so they go in as they are.
  page += QStringLiteral("</table>\n<p>") + text(kToolOptions).arg(firstKey("Size down"), firstKey("Size up")) +
          QStringLiteral("</p>\n");

  page += QStringLiteral("<h2 id=\"presets\">") + escaped(text(kPresetsHeading)) + QStringLiteral("</h2>\n<p>") +
          text(kPresetsText).arg(bold(save), bold(reset), bold(remove), bold(gallery)) + QStringLiteral("</p>\n");

  // Every command with keys, as the window's key list has them, then the mouse.
  page += QStringLiteral("<h2 id=\"keys\">") + escaped(text(kKeysHeading)) + QStringLiteral("</h2>\n<table>\n");
  page += QStringLiteral("<tr><th>") + escaped(text(kKeyColumn)) + QStringLiteral("</th><th>") +
          escaped(text(kCommandColumn)) + QStringLiteral("</th></tr>\n");
  // data-command holds the untranslated name as a fixed handle for the row, while the last cell
  // shows the translated one.
  for (const HotKeyDefault& command : productHotKeys())
    page += QStringLiteral("<tr data-command=\"") + escaped(QLatin1String(command.name)) +
            QStringLiteral("\"><td class=\"keys\">") + keysCell(command.keys) +
            QStringLiteral("</td><td class=\"name\">") + escaped(commandName(command.name)) +
            QStringLiteral("</td></tr>\n");
  const QString ctrl = modifierName(Qt::ControlModifier), alt = modifierName(Qt::AltModifier);
  // The wheel and Space rows are written by hand, as the hot key table has no entry for them. They
  // have to be kept in step with how the view handles the mouse.
  page += row(escaped(text(kWheel)), escaped(text(kWheelScrolls)));
  // The modifier name goes in as plain text because the filled sentence is escaped afterwards; a
  // bold() here would show its tags.
  page += row(escaped(text(kModifierWheel).arg(ctrl)), escaped(text(kWheelSideways)));
  page += row(escaped(text(kModifierWheel).arg(alt)), escaped(text(kWheelZooms)));
  page += row(escaped(text(kHeld).arg(keyText(QKeySequence(Qt::Key_Space)))), escaped(text(kSpaceMoves)));
  page += QStringLiteral("</table>\n<p>") +
          text(kUndoNote).arg(bold(commandName("Undo")), bold(commandName("Redo")), bold(reset)) +
          QStringLiteral("</p>\n");

  // This last piece also closes the body and the document, so a new section belongs above it.
  page += QStringLiteral("<h2 id=\"batch\">") + escaped(text(kBatchHeading)) + QStringLiteral("</h2>\n<p>") +
          text(kBatchText).arg(escaped(product)) + QStringLiteral("</p>\n</body>\n</html>\n");
  return page;
}

}  // namespace Tavro::Document::Filters
