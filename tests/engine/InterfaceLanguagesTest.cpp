// Every interface language reads in that language: the compiled catalogues
// translate every English message, and the product window, its options
// dialog, the batch progress window and the run's message boxes show no
// English text and no bare translation key, whether the language came from
// the environment or was switched in the options dialog.
#include "engine/BatchRun.h"
#include "engine/CalcStages.h"
#include "engine/CalcThread.h"
#include "engine/TavroApplication.h"
#include "gui/SplitPanel.h"
#include "gui/TavroProgressWindow.h"
#include "resources/CommonResources.h"
#include "retouch/window/OptionsUI.h"
#include "tests/retouch/ProductWindowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QSettings>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>

#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// code is the suffix of the catalogue files and the name the application uses for the language. It
// is not always the language part of the locale: "jp" goes with ja_JP and "cn" with zh_CN.
struct Language {
  const char* code;
  const char* locale;  // what LANG holds for a user of that language
  // Texts spelt as in English because that language says them so.
  std::set<QString> sameAsEnglish;
};

// The list is static because Screen keeps a reference to an entry for its whole life. The order
// counts: the first entry is the fallback of language(), and the window test switches from each
// language to the one after it. An exempt text must match as a whole, so "OK" in a list does not
// excuse a longer text that contains it.
const std::vector<Language>& languages() {
  static const std::vector<Language> all = {
      {"en", "en_US.UTF-8", {}},
      {"de",
       "de_DE.UTF-8",
       {"%", "Auto", "Brisel", "Express", "Hand", "Modern", "Navigator", "Normal", "OK", "Position", "Radius",
        "Vignette", "Zoom", "cm", "mm"}},
      {"fr",
       "fr_FR.UTF-8",
       {"%", "Angle", "Attention", "Auto", "Brisel", "Correction", "Exclusion", "Normal", "OK", "Options", "Saturation",
        "cm", "mm", "picas", "pixels", "points"}},
      {"es", "es_ES.UTF-8", {"%", "Brisel", "Color", "General", "Manual", "Normal", "cm", "mm", "picas"}},
      {"it", "it_IT.UTF-8", {"%", "100%", "Brisel", "OK", "Zoom", "cm", "mm"}},
      {"pt", "pt_PT.UTF-8", {"%", "Blush", "Brisel", "Manual", "Normal", "OK", "cm", "mm"}},
      {"jp", "ja_JP.UTF-8", {"%", "100%", "Brisel", "OK", "cm", "mm"}},
      {"cn", "zh_CN.UTF-8", {"%", "100%", "Brisel"}},
      {"ru", "ru_RU.UTF-8", {"%", "Brisel"}},
  };
  return all;
}

// An unknown code gives English, for which Screen does not look for English texts. The window test
// therefore compares the reported language code separately.
const Language& language(const QString& code) {
  for (const Language& l : languages())
    if (code == QLatin1String(l.code)) return l;
  return languages().front();
}

struct Message {
  QByteArray context, source, comment;
};

// The messages of an English catalogue as the sources hold them.
std::vector<Message> englishMessages(const char* catalogue) {
  // A file that cannot be opened gives an empty list, not an error. The catalogue test guards
  // against that by asking for more than 100 messages.
  std::vector<Message> out;
  QFile file(
      QString::fromStdString(Tavro::Test::sourcePath(std::string("resources/translations/") + catalogue + "_en.ts")));
  if (!file.open(QIODevice::ReadOnly)) return out;
  QXmlStreamReader xml(&file);
  QByteArray context;
  Message m;
  // The loop also ends on malformed XML, since atEnd() is true after an error; the messages read
  // up to there are returned.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      // A context's name comes before its messages, so the value read here holds for each message
      // until the next name.
      if (xml.name() == QLatin1String("name"))
        context = xml.readElementText().toUtf8();
      else if (xml.name() == QLatin1String("message"))
        m = Message{context, {}, {}};
      else if (xml.name() == QLatin1String("source"))
        m.source = xml.readElementText().toUtf8();
      else if (xml.name() == QLatin1String("comment"))
        m.comment = xml.readElementText().toUtf8();
    } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
      // A message is stored at its end tag, when its source and optional comment have both been
      // read. The translation is passed over: the test takes translations from the compiled
      // catalogues instead.
      out.push_back(m);
    }
  }
  return out;
}

// One language's three catalogues, loaded from the compiled-in resources.
struct Catalogues {
  // The resources are set up before the first load, which reads from paths such as
  // ":/translate/Translations/brisel_de.qm". The translators are not installed in an application,
  // so several languages can be held and compared side by side.
  explicit Catalogues(const QString& code) {
    Tavro::initCommonTranslations();
    const QString dir = QStringLiteral(":/translate/Translations/");
    toolkitLoaded = toolkit.load(dir + QStringLiteral("qt_") + code + QStringLiteral(".qm"));
    sharedLoaded = shared.load(dir + QStringLiteral("tavrolib_") + code + QStringLiteral(".qm"));
    productLoaded = product.load(dir + QStringLiteral("brisel_") + code + QStringLiteral(".qm"));
  }
  QTranslator toolkit, shared, product;
  // Kept as flags because a translator that failed to load answers with empty texts, which would
  // look like missing translations.
  bool toolkitLoaded = false, sharedLoaded = false, productLoaded = false;
};

// Sorting lets a translation change the order of its arguments: "%2 of %1" matches "%1 of %2".
// Repeats are kept, so a text that uses %1 twice does not match one that uses it once.
QStringList placeholders(const QString& text) {
  QStringList out;
  QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%\\d")).globalMatch(text);
  while (it.hasNext()) out << it.next().captured();
  out.sort();
  return out;
}

// "&Open" has an accelerator, and so has the form with the letter in brackets, "(&O)". In "Save &
// close" the sign is followed by a space and is plain text.
bool hasAccelerator(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral("&[^&\\s]"))) || text.contains(QStringLiteral("(&"));
}

TEST(TranslationCatalogues, EveryLanguageTranslatesEveryEnglishMessage) {
  Catalogues english(QStringLiteral("en"));
  ASSERT_TRUE(english.toolkitLoaded && english.sharedLoaded && english.productLoaded);
  const struct {
    const char* name;
    // A pointer to member picks the same catalogue from the English set and from the language
    // under test, so one loop serves both.
    QTranslator Catalogues::*translator;
  } catalogues[] = {{"tavrolib", &Catalogues::shared}, {"brisel", &Catalogues::product}};
  // English goes through the loop as well: an English message missing from its own compiled
  // catalogue is reported as untranslated.
  for (const Language& lang : languages()) {
    const QString code = QLatin1String(lang.code);
    Catalogues cat(code);
    ASSERT_TRUE(cat.toolkitLoaded && cat.sharedLoaded && cat.productLoaded) << lang.code;
    // The toolkit's own buttons: its "Cancel" in that language.
    const QString cancel = cat.toolkit.translate("QPlatformTheme", "Cancel");
    if (code != QLatin1String("en")) {
      EXPECT_FALSE(cancel.isEmpty() || cancel == QLatin1String("Cancel")) << lang.code;
    }
    for (const auto& c : catalogues) {
      const std::vector<Message> messages = englishMessages(c.name);
      ASSERT_GT(messages.size(), 100u) << c.name;
      // Faults are collected and reported together for each language and catalogue, so one run
      // shows the whole list.
      QStringList faults;
      for (const Message& m : messages) {
        const char* comment = m.comment.isEmpty() ? nullptr : m.comment.constData();
        const QString en = (english.*c.translator).translate(m.context, m.source, comment);
        const QString text = (cat.*c.translator).translate(m.context, m.source, comment);
        const QString id = QStringLiteral("%1 | %2").arg(QString::fromUtf8(m.context), QString::fromUtf8(m.source));
        // An unfinished message is left out of the compiled catalogue.
        if (text.isEmpty()) {
          faults << QStringLiteral("untranslated: ") + id;
          continue;
        }
        if (placeholders(text) != placeholders(en)) faults << QStringLiteral("placeholders differ: ") + id;
        if (hasAccelerator(text) != hasAccelerator(en)) faults << QStringLiteral("accelerator differs: ") + id;
        if (code == QLatin1String("en")) continue;
        // The source can be a key such as "Run_HINT" whose English text is something else, so a
        // translation equal to either of the two counts as not translated.
        if ((text == en || text == QString::fromUtf8(m.source)) && !lang.sameAsEnglish.count(text))
          faults << QStringLiteral("still English: ") + id;
      }
      EXPECT_TRUE(faults.isEmpty()) << lang.code << " " << c.name << ":\n" << qPrintable(faults.join('\n'));
    }
  }
}

// ---- The build's check of the catalogues -----------------------------------

QString tsFile(const QString& messages) {
  // Both files of a case get the same context and header, so the messages are the one thing that
  // differs between them.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de_DE\">\n"
             "<context>\n<name>Ctx</name>\n%1</context>\n</TS>\n")
      .arg(messages);
}

// Without a type the translation counts as finished; with "unfinished" the tag becomes
// <translation type="unfinished">. The texts go in unescaped, so they must hold no XML signs.
QString message(const char* source, const char* translation, const char* type = nullptr) {
  return QStringLiteral("<message><source>%1</source><translation%2>%3</translation></message>\n")
      .arg(QLatin1String(source), type ? QStringLiteral(" type=\"%1\"").arg(QLatin1String(type)) : QString(),
           QLatin1String(translation));
}

TEST(TranslationCatalogueCheck, RefusesAMissingUnfinishedOrEmptyMessage) {
  // Two messages are the least that lets one be missing, unfinished or empty while the other is
  // complete. An extra message is refused too: the two files must hold the same set.
  const QString english = tsFile(message("Run", "Run") + message("Run_HINT", "Starts the run."));
  const struct {
    const char* name;
    QString other;
    bool accepted;
  } cases[] = {
      {"complete", tsFile(message("Run", "Ausführen") + message("Run_HINT", "Startet.")), true},
      {"missing", tsFile(message("Run", "Ausführen")), false},
      {"unfinished", tsFile(message("Run", "Ausführen") + message("Run_HINT", "Startet.", "unfinished")), false},
      {"empty", tsFile(message("Run", "Ausführen") + message("Run_HINT", "")), false},
      {"extra", tsFile(message("Run", "Ausführen") + message("Run_HINT", "Startet.") + message("Stop", "Halt")), false},
      {"malformed", QStringLiteral("<TS><context><name>Ctx</name><message>"), false},
  };
  const QString tool = QString::fromStdString(Tavro::Test::buildPath("brisel_tscheck"));
  ASSERT_TRUE(QFile::exists(tool));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own directory. In a shared one the stamp of the accepted first case would
    // still be there when the refused ones are checked.
    Tavro::Test::TempDir dir;
    const QString en = QString::fromStdString(dir.file("x_en.ts")), de = QString::fromStdString(dir.file("x_de.ts")),
                  stamp = QString::fromStdString(dir.file("stamp"));
    // Each file object is destroyed at the end of its round, which flushes and closes the file
    // before the tool reads it.
    for (const auto& [path, text] : {std::pair{en, english}, std::pair{de, c.other}}) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(text.toUtf8());
    }
    QProcess check;
    // The stamp to write comes first, then the English file as the reference, then the translation
    // to check.
    check.start(tool, {stamp, en, de});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode() == 0, c.accepted) << check.readAllStandardError().constData();
    // The build goes on only from the stamp a passing check writes.
    EXPECT_EQ(QFile::exists(stamp), c.accepted);
  }
}

// ---- The product window in a child run of this binary ----------------------
// The application object chooses the language from the environment once per
// process, so every language gets a fresh process with its own home.

// What no screen may show: an English text of the catalogues (outside the
// language's own words) or a bare key.
class Screen {
public:
  // Source texts and English translations both go into the set, because a text that bypassed
  // translation shows its source, and one looked up in the wrong language shows the English
  // wording. An empty lookup may add an empty string, which isEnglish() skips.
  explicit Screen(const QString& code) : m_lang(language(code)) {
    Catalogues english(QStringLiteral("en"));
    for (const char* catalogue : {"tavrolib", "brisel"}) {
      const QTranslator& t = std::string(catalogue) == "brisel" ? english.product : english.shared;
      for (const Message& m : englishMessages(catalogue)) {
        m_english.insert(QString::fromUtf8(m.source));
        m_english.insert(t.translate(m.context, m.source, m.comment.isEmpty() ? nullptr : m.comment.constData()));
      }
    }
  }

  void check(const QObject* o, const char* what, const QString& text) {
    // Numbers and signs ("100%", "+") are no language's words.
    if (!text.contains(QRegularExpression(QStringLiteral("\\p{L}")))) return;
    // Keys are faults in English too. "Run_HINT" is caught by its ending, and a text made of
    // nothing but Latin letters joined by underscores by the last alternative. An ordinary
    // sentence has spaces and does not match that one.
    static const QRegularExpression key(QStringLiteral("(_HINT|TEXT hint|^startTEXT$|^[A-Za-z]+_[A-Za-z_]+$)"));
    const QString where = QStringLiteral("%1 %2: %3").arg(o->objectName(), QLatin1String(what), text.left(80));
    // The tests go from the most certain to the broadest, and a text is reported once at most. The
    // last one finds what the catalogues do not know: a Chinese label with the word "image" in it
    // equals no catalogue text, but still holds an English word.
    if (key.match(text).hasMatch())
      m_faults << QStringLiteral("key ") + where;
    else if (m_lang.code != std::string("en") && isEnglish(text))
      m_faults << QStringLiteral("English ") + where;
    else if (writtenWithoutLatin() && hasEnglishWord(text) && !isName(o, what, text))
      m_faults << QStringLiteral("English word ") + where;
  }

  void walk(const QWidget* root) {
    // isVisibleTo() asks whether a widget would show if the root did, so rows hidden for the
    // current tool are left out. The caller has to walk again after changing what is shown.
    QList<const QWidget*> widgets{root};
    for (const QWidget* c : root->findChildren<QWidget*>())
      if (c->isVisibleTo(root)) widgets << c;
    for (const QWidget* c : widgets) {
      check(c, "status tip", c->statusTip());
      check(c, "tool tip", c->toolTip());
      // Reading properties by name covers labels, buttons, group boxes and input fields without a
      // cast for each class. The type is checked because a widget may have a property of the same
      // name that is no string.
      for (const char* property : {"text", "title", "placeholderText"}) {
        const int index = c->metaObject()->indexOfProperty(property);
        if (index >= 0 && c->metaObject()->property(index).type() == QVariant::String)
          check(c, property, c->property(property).toString());
      }
      if (c != root && c->isWindow()) check(c, "window title", c->windowTitle());
      // Every item is read, not just the chosen one, since the others appear as soon as the list
      // is opened.
      if (auto* combo = qobject_cast<const QComboBox*>(c))
        for (int i = 0; i < combo->count(); ++i) check(c, "item", combo->itemText(i));
      if (auto* tabs = qobject_cast<const QTabBar*>(c))
        for (int i = 0; i < tabs->count(); ++i) check(c, "tab", tabs->tabText(i));
      for (const QAction* a : c->actions()) {
        if (!a->isVisible()) continue;
        check(a, "action text", a->text());
        check(a, "action tool tip", a->toolTip());
        check(a, "action status tip", a->statusTip());
      }
    }
  }

  QStringList faults() {
    // A window is walked once for each tool, so the same widget can be reported many times.
    m_faults.removeDuplicates();
    return m_faults;
  }

private:
  // Names stay as they are: each language of the language box in its own
  // script, and the built-in presets ("TAVRO Satin").
  static bool isName(const QObject* o, const char* what, const QString& text) {
    // This exempts a text from the search for English words alone; keys and whole English texts
    // are still reported for these widgets.
    if (o->objectName() == QLatin1String("langCombo")) return true;
    return QLatin1String(what) == QLatin1String("item") && text.startsWith(QLatin1String("TAVRO "));
  }

  // A tool tip may end in its shortcut: "Undo (Ctrl+Z)".
  bool isEnglish(const QString& text) const {
    static const QRegularExpression shortcut(QStringLiteral("^(.*) \\([^()]*\\)$"));
    const QRegularExpressionMatch m = shortcut.match(text);
    // The text is tried whole as well as without its ending, because a catalogue text may itself
    // end in brackets. When there is no such ending the second entry is empty and skipped.
    for (const QString& t : {text, m.hasMatch() ? m.captured(1) : QString()})
      if (!t.isEmpty() && m_english.count(t) && !m_lang.sameAsEnglish.count(t)) return true;
    return false;
  }

  // Russian, Japanese and Chinese texts hold no Latin words but names and
  // abbreviations: any other one is English that bypassed the catalogues.
  bool writtenWithoutLatin() const {
    const std::string code = m_lang.code;
    return code == "ru" || code == "jp" || code == "cn";
  }
  static bool hasEnglishWord(const QString& text) {
    // Words are compared with their case: "GPU" is a name here, "gpu" is not.
    static const std::set<QString> names = {"Brisel", "TAVRO",  "GPU",     "RGB",   "CMYK", "Lab",   "Vexlar",
                                            "Alt",    "Option", "Windows", "Mac",   "Ctrl", "Shift", "Del",
                                            "Esc",    "Space",  "FONT",    "COLOR", "Strg"};
    QTextDocument doc;
    // Reading the text as HTML drops tags and style names, which would otherwise count as English
    // words. Of the remaining text, runs of fewer than three letters are ignored, so "OK" and "mm"
    // pass and "Ctrl+Z" is judged by "Ctrl" alone.
    doc.setHtml(text);
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("[A-Za-z]{3,}")).globalMatch(doc.toPlainText());
    while (it.hasNext())
      if (!names.count(it.next().captured())) return true;
    return false;
  }

  const Language& m_lang;
  std::set<QString> m_english;
  QStringList m_faults;
};

// runChild() sets this variable. If the disabled test is started by hand without it, the test
// returns at once.
bool inChild() {
  return std::getenv("BRISEL_LANG_OUT") != nullptr;
}

// Carries the child's results to the parent as lines of key=value. The file is written by the
// destructor, so a child that crashes leaves none, and the parent then reads "<absent>" for each
// key.
class Recorder {
public:
  void set(const QString& key, const QString& value) {
    QString v = value;
    // A line break inside a value would start a new line of the file and cut the value short, so
    // it is written as a backslash and an n.
    m_lines << key + "=" + v.replace('\n', QStringLiteral("\\n"));
  }
  ~Recorder() {
    QFile f(QString::fromLocal8Bit(std::getenv("BRISEL_LANG_OUT")));
    if (f.open(QIODevice::WriteOnly)) f.write((m_lines.join('\n') + '\n').toUtf8());
  }

private:
  QStringList m_lines;
};

// Qt keeps references to argc and argv for the life of the application object, so this has to be
// declared before that object and outlive it. The argument is an array because argv needs writable
// characters.
struct ChildCommandLine {
  char arg0[sizeof "brisel-engine"] = "brisel-engine";
  char* argv[2] = {arg0, nullptr};
  int argc = 1;
};

// The portrait port, speaking the application's language.
class LanguagePort : public Tavro::Test::PortraitPort {
public:
  using PortraitPort::PortraitPort;
  // The application is asked at each call, so the answer follows a switch made in the options
  // dialog.
  QString interfaceLanguage() const override {
    auto* app = qobject_cast<TavroApplication*>(QCoreApplication::instance());
    return app ? app->currentLanguage() : QStringLiteral("en");
  }
};

QString shotDir() {
  return Tavro::Test::screenshotDir(QStringLiteral("languages"));
}

// The whole top-level window is taken from the screen, so it must be exposed by then. Without a
// screen the window draws itself into the picture instead.
void shoot(QWidget& w, const QString& name) {
  QDir().mkpath(shotDir());
  QWidget* top = w.window();
  QScreen* screen = top->screen();
  Tavro::Test::savePicture((screen ? screen->grabWindow(top->winId()) : top->grab()),
                           shotDir() + QLatin1Char('/') + name + ".png");
}

// Walks the window with each tool chosen in turn (each shows its own rows).
void walkWindow(PluginUI& w, Screen& screen) {
  screen.walk(&w);
  auto* palette = qobject_cast<QWidget*>(w.splitPanel()->parent());
  if (!palette) return;
  for (QAction* tool : palette->actions()) {
    if (!tool->isCheckable() || !tool->isVisible()) continue;
    // Choosing a tool changes which rows are visible. The short wait lets those events run before
    // the next walk asks for visibility.
    tool->trigger();
    Tavro::Test::settle(30);
    screen.walk(&w);
  }
  // Goes back to the first tool, so that the window is left in the same state for whatever
  // follows. value(0) gives null when there are no actions.
  if (QAction* first = palette->actions().value(0)) first->trigger();
  // The hints panel shows a real text, never a key.
  screen.check(w.PLtextInfo, "hints", w.PLtextInfo->toPlainText());
}

// Settings that leave the image as it is: the run needs no graphics device.
Tavro::Document::Filters::BriselParams quietParams() {
  Tavro::Document::Filters::BriselParams p;
  p.baseBlur = p.detailBlur = p.bigSpotBlur = p.noiseAmount = 0;
  p.correctSharpness = p.correctBrightness = p.correctContrast = p.correctHue = p.correctSaturation = 0;
  p.glowIntensity = 0;
  p.vignetteAmount = 0;
  return p;
}

// The run's message box and progress window, as a batch run shows them.
void batchTexts(Recorder& r, const QString& code) {
  // The image cannot be fetched: the run's critical box.
  QString boxText;
  // runBatch() does not return while its message box is open, so the box is read and closed from a
  // timer that fires in the box's own event loop.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      // Stopped first, because the waits below handle events: the timer would otherwise fire again
      // for the same box before it is accepted.
      poll.stop();
      boxText = box->text();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(box, 60000));
      Tavro::Test::settle(100);
      shoot(*box, code + QStringLiteral("-message"));
      box->accept();
    }
  });
  poll.start(20);
  Tavro::BatchHost failing;
  failing.fetch = [](Tavro::DataStorage::PixelPlane&) { return false; };
  failing.put = [](const Tavro::DataStorage::PixelPlane&) { return true; };
  QString error;
  // The failed run may report through the box, through error or by throwing. The box's text is
  // what is wanted here, so an exception is dropped.
  try {
    Tavro::runBatch(failing, quietParams(), Tavro::CalcStages::pipeline(), error);
  } catch (...) {
  }
  // If no box came up the timer is still running, and it would accept a box of the second run.
  poll.stop();
  r.set("messageBox", boxText);

  // A small image goes through: the progress window is up when the result
  // is handed back.
  QString progressText;
  Tavro::BatchHost host;
  host.fetch = [](Tavro::DataStorage::PixelPlane& p) {
    const QImage image(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")));
    p = Tavro::Document::Filters::planeFromImage(image.scaled(96, 96).convertToFormat(QImage::Format_RGB32));
    return true;
  };
  host.put = [&](const Tavro::DataStorage::PixelPlane&) {
    // put is called inside the run, the moment at which the progress window can be observed; after
    // runBatch() returns it would be too late.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TavroProgressWindow*>(w) && w->isVisible()) {
        for (const QLabel* l : w->findChildren<QLabel*>())
          if (l->objectName() == QLatin1String("statusText")) progressText = l->text();
        shoot(*w, code + QStringLiteral("-progress"));
      }
    return true;
  };
  // Confirms the premise of quietParams(): if a new setting changed the image by default, this
  // would fail here and not somewhere in the run.
  EXPECT_TRUE(CalcThread::leavesImageAsItIs(quietParams()));
  Tavro::runBatch(host, quietParams(), Tavro::CalcStages::pipeline(), error);
  r.set("progressWindow", progressText);
}

// Opens the product window in the language the environment gives, walks
// it, then switches to $BRISEL_LANG_SWITCH in the options dialog and walks
// it again.
TEST(InterfaceLanguagesChild, DISABLED_Window) {
  if (!inChild()) return;
  // Set before the application object is created, so that system-wide settings of the machine
  // cannot influence the language it chooses.
  if (const char* dir = std::getenv("BRISEL_LANG_SYSTEM_CONF"))
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, QString::fromLocal8Bit(dir));
  // Declared before the application, and therefore destroyed after it: the results are written
  // when everything else has been torn down.
  Recorder r;
  ChildCommandLine cmd;
  TavroApplication app(cmd.argc, cmd.argv, "Quenwick");
  const QString code = app.currentLanguage();
  r.set("lang", code);
  Tavro::Test::waitForDisplay();

  int16_t status = 99;
  auto state = std::make_shared<Tavro::Test::PortraitPort::State>();
  auto window = std::make_unique<PluginUI>(nullptr, &status, std::make_unique<LanguagePort>(state));
  window->resize(1100, 760);
  window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), 60000));
  Tavro::Test::settle(200);
  // The first calculation has to be finished before the walk and the picture, since texts and rows
  // may still change while the filter works.
  Tavro::Test::waitUntil([&] { return window->hasDocument() && !window->filter()->IsWorking(); });
  Tavro::Test::settle(300);
  shoot(*window, code);
  // A hint as the panel under the settings shows it.
  QStatusTipEvent tip(window->btnGallery->statusTip());
  QCoreApplication::sendEvent(window.get(), &tip);
  window->scrollArea->ensureWidgetVisible(window->PLtextInfo);
  Tavro::Test::settle(100);
  shoot(*window, code + QStringLiteral("-hints"));
  {
    Screen screen(code);
    walkWindow(*window, screen);
    r.set("windowFaults", screen.faults().join(QStringLiteral(" || ")));
  }

  // The options dialog, walked, then used to switch the language.
  const QString target = QString::fromLocal8Bit(std::getenv("BRISEL_LANG_SWITCH"));
  QStringList dialogFaults;
  bool dialogSeen = false;
  // showOption() blocks until the dialog is closed, so the work on the dialog is scheduled
  // beforehand and runs inside the dialog's event loop. If no dialog is open when the timer fires,
  // dialogSeen stays false and the parent reports it.
  QTimer::singleShot(300, [&] {
    auto* dialog = qobject_cast<OptionsUI*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialogSeen = true;
    Screen screen(code);
    screen.walk(dialog);
    // Taken before the switch, while the dialog still speaks the first language.
    dialogFaults = screen.faults();
    shoot(*dialog, code + QStringLiteral("-options"));
    // The entries of the box carry the language code as their data, so the choice does not depend
    // on how a language's name is written.
    dialog->langCombo->setCurrentIndex(dialog->langCombo->findData(target));
    dialog->btnOk->click();
  });
  window->showOption();
  r.set("dialogSeen", dialogSeen ? "yes" : "no");
  r.set("dialogFaults", dialogFaults.join(QStringLiteral(" || ")));
  Tavro::Test::settle(300);
  r.set("switched", app.currentLanguage());
  shoot(*window, target + QStringLiteral("-switched-from-") + code);
  {
    // A new Screen is needed for the new language, because the words allowed to equal English
    // differ. Texts left over from the first language are found just where they are English, a key
    // or, for Russian, Japanese and Chinese, contain Latin words.
    Screen screen(target);
    walkWindow(*window, screen);
    r.set("switchedFaults", screen.faults().join(QStringLiteral(" || ")));
  }
  // The product window goes while the application still exists, as widgets require, and is out of
  // the way before the batch run opens its own windows.
  window.reset();
  Tavro::Test::settle(50);
  batchTexts(r, target);
}

struct ChildRun {
  int status = -1;
  std::map<QString, QString> values;
  QByteArray err;
  // A key that was never written must not look like an empty value: an empty fault list means
  // success, so a missing one gives "<absent>" and fails the comparison.
  QString operator[](const char* key) const {
    const auto it = values.find(QString::fromLatin1(key));
    return it == values.end() ? QStringLiteral("<absent>") : it->second;
  }
};

ChildRun runChild(const Language& lang, const Language& target) {
  Tavro::Test::TempDir dir;
  // These strings must outlive the call of runTestChild(), because the environment below is built
  // from pointers into them.
  const std::string home = dir.path() + "/home", system = dir.path() + "/system", out = dir.file("values.txt"),
                    err = dir.file("stderr");
  QDir().mkpath(QString::fromStdString(home));
  Tavro::Test::ChildSpec spec;
  spec.test = "InterfaceLanguagesChild.DISABLED_Window";
  // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG and would hide the language under
  // test. The XDG variables would lead the child to settings outside its new home.
  spec.unset = {"TAVRO_LOG_RULES", "QT_LOGGING_RULES", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                "LANGUAGE",        "LC_ALL",           "LC_MESSAGES",     "LANG"};
  spec.env = {{"HOME", home.c_str()},
              {"LANG", lang.locale},
              {"BRISEL_LANG_SYSTEM_CONF", system.c_str()},
              {"BRISEL_LANG_OUT", out.c_str()},
              {"BRISEL_LANG_SWITCH", target.code}};
  spec.errPath = err;
  spec.timeoutMs = 240000;
  ChildRun run;
  run.status = Tavro::Test::runTestChild(spec);
  QFile f(QString::fromStdString(out));
  if (f.open(QIODevice::ReadOnly))
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
      // The line is split at its first "=", so a value may contain more of them. "windowFaults="
      // is kept with an empty value, which is how a clean walk is reported.
      const int eq = line.indexOf('=');
      if (eq > 0) run.values[line.left(eq)] = line.mid(eq + 1);
    }
  QFile e(QString::fromStdString(err));
  // Just the end of the error output is kept, where the reason for a failure usually stands.
  if (e.open(QIODevice::ReadOnly)) run.err = e.readAll().right(3000);
  return run;
}

// The text a language's catalogues give a message.
QString translated(const QString& code, const char* catalogue, const char* context, const char* source) {
  // The expected text is read from the catalogue in the parent, independently of what the child's
  // application has installed.
  Catalogues cat(code);
  return (std::string(catalogue) == "brisel" ? cat.product : cat.shared).translate(context, source);
}

TEST(InterfaceLanguages, TheWindowSpeaksTheLanguageFromTheStartAndAfterASwitch) {
  const std::vector<Language>& all = languages();
  for (size_t i = 0; i < all.size(); ++i) {
    const Language& lang = all[i];
    // The remainder closes the circle: Russian, the last of the nine, switches to English. Each
    // language is thus the start of one run and the target of another.
    const Language& target = all[(i + 1) % all.size()];
    SCOPED_TRACE(lang.code);
    const ChildRun run = runChild(lang, target);
    // The exit status is checked first, with the child's error output, because the values below
    // mean little if the child crashed or timed out.
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.err.constData();
    EXPECT_EQ(run["lang"], QLatin1String(lang.code));
    EXPECT_EQ(run["windowFaults"], QString());
    EXPECT_EQ(run["dialogSeen"], QLatin1String("yes"));
    EXPECT_EQ(run["dialogFaults"], QString());
    EXPECT_EQ(run["switched"], QLatin1String(target.code));
    EXPECT_EQ(run["switchedFaults"], QString());
    const QString targetCode = QLatin1String(target.code);
    EXPECT_EQ(run["messageBox"],
              translated(targetCode, "brisel", "QObject", "Error loading image data from host application"));
    EXPECT_EQ(run["progressWindow"], translated(targetCode, "brisel", "QObject", "Brisel processing image"));
    // translated() would give the English wording if the catalogue held it untranslated, and the
    // comparison above would then pass. This rules that out for the other languages.
    if (targetCode != QLatin1String("en")) {
      EXPECT_NE(run["progressWindow"], QLatin1String("Brisel processing image"));
    }
  }
}

}  // namespace
