/*
 * Checks the application object from outside: a parent test lays out a temporary home and settings
 * in a Child, and Child::run starts this binary again on one of the DISABLED_ tests. The language
 * case there passes its findings back as key=value lines, which the parent compares with its
 * tables. The other child cases make their own checks, seen in the parent through the exit status,
 * or leave standard error and a log file to be read. Settings files have to be written before
 * run(), and what the application stored is read after it. The check of icon file names needs no
 * application object and runs in the parent itself.
 */
#include "engine/TavroApplication.h"

#include "core/AppServices.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

using Tavro::Test::TempDir;

namespace {

// ---- Running the application object in a child process ---------------------
// The application object sets up process-wide state once (logger, message
// handler, settings paths), so every case builds it in a fresh run of this
// binary, with a temporary home, settings and log directory.

using Env = std::vector<std::pair<std::string, const char*>>;

// A file that can't be opened reads as empty, so a child that never wrote its output is met later
// as missing values rather than as an error here.
QByteArray readFile(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing creates a file but not its directories, so these are made first. ASSERT_TRUE
// needs a function returning void; on failure it leaves only this helper, and the calling test
// goes on with the failure recorded.
void writeFile(const std::string& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

struct ChildResult {
  // The raw wait status, to be taken apart with the macros of sys/wait.h; -1 stands for a child
  // that gave no status.
  int status = -1;
  QByteArray out;
  QByteArray err;
  std::map<QString, QString> values;  // what the recording child wrote
  // The exit code means something only after a normal exit, so that is asked first; a child killed
  // by a signal is not ok.
  bool ok() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
  // A key that was not recorded reads as "<absent>", which keeps it apart from one recorded with
  // an empty value, such as "forced" when no language is forced.
  QString operator[](const char* key) const {
    const auto it = values.find(QString::fromLatin1(key));
    return it == values.end() ? QStringLiteral("<absent>") : it->second;
  }
};

// One temporary directory holds everything a child reads and writes: home, system-wide settings,
// captured output and recorded values. A test that needs a clean start makes a new Child, since
// the stored settings stay from one run() to the next.
class Child {
public:
  Child() { QDir().mkpath(QString::fromStdString(home())); }
  std::string home() const { return m_dir.path() + "/home"; }
  // Has to match the path the application derives from HOME; run() unsets XDG_CONFIG_HOME, which
  // would move it. The Services case checks the same path from inside.
  std::string userConf() const { return home() + "/.config/TAVRO/Quenwick.conf"; }
  std::string systemDir() const { return m_dir.path() + "/system"; }
  std::string logFile() const { return home() + "/.local/log/TAVRO/TAVRO.log"; }
  std::string file(const std::string& name) const { return m_dir.file(name); }

  // Replaces the whole settings file, so LangNo is the only key the child finds. QSettings keeps
  // keys without a group in the [General] section, hence the header.
  void storeLangNo(const char* value) { writeFile(userConf(), QByteArray("[General]\nLangNo=") + value + "\n"); }
  // QSettings looks for organisation/application.conf below the system path, and prepareChild()
  // points that path at systemDir(). The file is named after the application name, Brisel, not
  // after the user's Quenwick file.
  void forceLang(const char* value) {
    writeFile(systemDir() + "/TAVRO/Brisel.conf", QByteArray("[General]\nForceLang=") + value + "\n");
  }

  // Runs TavroApplicationChild.DISABLED_<test> with the environment.
  ChildResult run(const char* test, const Env& extra) {
    // The environment below takes c_str() pointers into these strings, so they must stay alive
    // until the child has run.
    const std::string home = this->home(), appDir = m_dir.path() + "/app", systemDir = this->systemDir(),
                      out = file("values.txt");
    Tavro::Test::ChildSpec spec;
    spec.test = std::string("TavroApplicationChild.DISABLED_") + test;
    // Whatever the machine running the suite has set here would change the results: logging
    // variables alter the captured lines, the XDG ones move the settings away from home(), and the
    // locale ones would decide the language in rows that set none.
    spec.unset = {"TAVRO_LOG_RULES",
                  "QT_LOGGING_RULES",
                  "QT_MESSAGE_PATTERN",
                  "container",
                  "FLATPAK_ID",
                  "FLATPAK_SANDBOX_DIR",
                  "SNAP",
                  "XDG_CONFIG_HOME",
                  "XDG_DATA_HOME",
                  "XDG_CACHE_HOME",
                  "LANGUAGE",
                  "LC_ALL",
                  "LC_MESSAGES",
                  "LANG"};
    // The offscreen platform lets the child build a GUI application without a display.
    // BRISEL_APP_OUT also tells the child tests that they were started from here.
    spec.env = {{"HOME", home.c_str()},           {"APPDIR", appDir.c_str()},
                {"QT_QPA_PLATFORM", "offscreen"}, {"BRISEL_APP_SYSTEM_CONF", systemDir.c_str()},
                {"BRISEL_APP_OUT", out.c_str()},  {"BRISEL_APP_DATA", m_dir.path().c_str()}};
    spec.env.insert(spec.env.end(), extra.begin(), extra.end());
    const std::string outPath = file("child-stdout"), errPath = file("child-stderr");
    spec.outPath = outPath;
    spec.errPath = errPath;
    spec.timeoutMs = 60000;  // a hung child is killed rather than hanging the suite
    // A second run on the same Child must not pick up the values of the first if the new process
    // dies before writing its own.
    QFile::remove(QString::fromStdString(out));
    ChildResult result;
    result.status = Tavro::Test::runTestChild(spec);
    // Without a status there is no output worth reading; the result keeps empty maps and buffers,
    // and ok() is false.
    if (result.status == -1) return result;
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    for (const QString& line : QString::fromUtf8(readFile(file("values.txt"))).split('\n', Qt::SkipEmptyParts)) {
      // The split is at the first '=', so a value may contain more of them. "forced=" gives the
      // key "forced" with an empty value, while a line with no '=' or nothing before it is
      // dropped.
      const int eq = line.indexOf('=');
      if (eq > 0) result.values[line.left(eq)] = line.mid(eq + 1);
    }
    return result;
  }

private:
  TempDir m_dir;
};

// ---- In the child -------------------------------------------------------------

// The child's own settings paths: the system-wide store lives in a test
// directory instead of the machine's.
void prepareChild() {
  // Has to come before the application is built, because QSettings::setPath has no effect on
  // QSettings objects that already exist.
  if (const char* dir = std::getenv("BRISEL_APP_SYSTEM_CONF"))
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, QString::fromLocal8Bit(dir));
}

// Gathers the values in memory and writes them in one go on destruction. A child that crashes
// halfway therefore leaves no file, and the keys read as "<absent>" in the parent.
class Recorder {
public:
  // The reader splits on line breaks and on the first '=', so keys must not contain '=' and
  // neither part may contain a line break.
  void set(const QString& key, const QString& value) { m_lines << key + "=" + value; }
  ~Recorder() {
    QFile f(QString::fromLocal8Bit(std::getenv("BRISEL_APP_OUT")));
    if (f.open(QIODevice::WriteOnly)) f.write((m_lines.join('\n') + '\n').toUtf8());
  }

private:
  QStringList m_lines;
};

// Gives the entries in box order as text:data, parted by blanks, for instance "English:en
// Deutsch:de"; an empty box gives an empty string.
QString comboText(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i) + ":" + combo.itemData(i).toString();
  return items.join(' ');
}

// Someone may run the disabled tests directly. Without the variable set by Child::run they return
// at once, rather than touching the real home directory or dereferencing a null getenv result.
bool inChild() {
  return std::getenv("BRISEL_APP_OUT") != nullptr;
}

// The command line a child builds its application from; it outlives the
// application, which keeps argc and argv.
struct ChildCommandLine {
  // A writable array, since argv wants char* and not a literal; sizeof counts the terminating
  // zero, so the name fits exactly.
  char arg0[sizeof "brisel-engine"] = "brisel-engine";
  char* argv[2] = {arg0, nullptr};
  int argc = 1;
};

// Builds the application and records the language state, then what a later
// switch to $BRISEL_APP_SWITCH does.
TEST(TavroApplicationChild, DISABLED_Language) {
  if (!inChild()) return;
  prepareChild();
  // Declared outside the block below, so the values are written only after the application has
  // been destroyed.
  Recorder r;
  {
    ChildCommandLine cmd;
    TavroApplication app(cmd.argc, cmd.argv, "Quenwick");
    QStringList signalled;
    // Connected after construction, so choosing the first language is not counted; only calls to
    // switchLanguage made below can add a code.
    QObject::connect(&app, &TavroApplication::languageChanged, [&](const QString& code) { signalled << code; });
    r.set("lang", app.currentLanguage());
    r.set("forced", app.forcedLanguage());
    r.set("available", app.availableLanguages());
    r.set("cancel", MacMenu::cancel());
    r.set("LangNo", app.settingsInterface()->value("LangNo").toString());
    QComboBox combo;
    app.fillLanguageCombo(&combo);
    r.set("combo", comboText(combo));
    r.set("comboCurrent", combo.currentData().toString());
    r.set("comboEnabled", combo.isEnabled() ? "yes" : "no");
    // Asking for the language already in use must not signal. The count recorded next is expected
    // to be 0, which also leaves the list empty for the switch that follows.
    app.switchLanguage(app.currentLanguage());
    r.set("sameSwitchSignals", QString::number(signalled.size()));
    if (const char* to = std::getenv("BRISEL_APP_SWITCH")) {
      app.switchLanguage(QString::fromUtf8(to));
      r.set("switched", app.currentLanguage());
      // Joining the codes shows both number and content: one switch to Russian gives "ru", a
      // doubled signal would give "ru,ru".
      r.set("switchSignals", signalled.join(','));
      r.set("switchedCancel", MacMenu::cancel());
    }
  }
}

// Builds and destroys the application with its log lines switched on.
TEST(TavroApplicationChild, DISABLED_StartUp) {
  // Nothing is asserted here; StartUpLogSequence reads the standard error and the log file once
  // this process has ended, so the destructor's lines are included.
  if (!inChild()) return;
  prepareChild();
  ChildCommandLine cmd;
  TavroApplication app(cmd.argc, cmd.argv, "Quenwick");
}

// The services of a built application, checked in the child itself.
TEST(TavroApplicationChild, DISABLED_Services) {
  if (!inChild()) return;
  prepareChild();
  const QString data = QString::fromLocal8Bit(std::getenv("BRISEL_APP_DATA"));
  char arg0[] = "/opt/x/brisel-engine";
  char arg1[] = "--master-link=/tmp/a b";
  char arg2[] = "-platform";
  char arg3[] = "offscreen";
  // The UTF-8 bytes of "ünï": C3 BC, then a plain n, then C3 AF. The letter n is no hex digit, so
  // it ends the escape before it.
  char arg4[] = "\xc3\xbcn\xc3\xaf";
  char* argv[] = {arg0, arg1, arg2, arg3, arg4, nullptr};
  // Counts the five arguments without the closing null. It is a variable because Qt takes argc by
  // reference and lowers it when removing options: "-platform offscreen" goes, and three arguments
  // are left.
  int argc = 5;
  TavroApplication app(argc, argv, "Quenwick");
  ASSERT_EQ(TavroApplication::instance(), &app);

  // The toolkit took its own option out; index 0 stays; UTF-8 decoded.
  EXPECT_EQ(app.parameters(),
            QStringList({"/opt/x/brisel-engine", "--master-link=/tmp/a b", QString::fromUtf8("ünï")}));

  EXPECT_EQ(QCoreApplication::organizationName(), "TAVRO");
  EXPECT_EQ(QCoreApplication::applicationName(), "Brisel");
  EXPECT_FALSE(QCoreApplication::organizationDomain().isEmpty());
  EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
  // Child::userConf() spells this same path on the parent's side; the two have to change together.
  EXPECT_EQ(app.settingsPath(), QDir::homePath() + "/.config/TAVRO/Quenwick.conf");

  // The window icon: every built-in size, from the compiled-in files.
  const QList<QSize> expectedSizes = {{16, 16}, {24, 24},   {32, 32},   {48, 48},  {64, 64},
                                      {96, 96}, {128, 128}, {256, 256}, {512, 512}};
  QList<QSize> sizes = app.applicationIcon().availableSizes();
  // Sorted so that the comparison doesn't hang on the order in which the icon lists its sizes.
  // Width alone decides, as the expected sizes are all square and different.
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  EXPECT_EQ(sizes, expectedSizes);
  EXPECT_EQ(QGuiApplication::windowIcon().availableSizes().size(), 9);
  const QImage big(":/appicon/Resources/Brisel_512x512.png");
  EXPECT_EQ(big.size(), QSize(512, 512));
  EXPECT_EQ(app.applicationIcon().pixmap(QSize(32, 32)).size(), QSize(32, 32));

  // Icon files that are not the product's squares are left out.
  QDir(data).mkpath("icons");
  // The picture is 8x8 whatever its file name says, which shows that the listed sizes come from
  // the names: 16, 32 and 128 below, though no file holds that many pixels.
  QImage square(8, 8, QImage::Format_ARGB32);
  square.fill(Qt::red);
  // Three names qualify: the 16 and 128 squares, and the 32 one in lower case, since case is
  // ignored. The rest fail for being oblong, for another product, for the extra ".jpg", or for a
  // longer name that merely starts with Brisel.
  for (const char* name : {"Brisel_16x16.png", "brisel_32x32.png", "Brisel_16x32.png", "Other_48x48.png",
                           "Brisel_64x64.jpg.png", "BriselX_96x96.png", "Brisel_128x128.png"})
    ASSERT_TRUE(square.save(data + "/icons/" + name, "PNG")) << name;
  QList<QSize> picked = TavroApplication::buildWindowIcon(data + "/icons", "Brisel").availableSizes();
  std::sort(picked.begin(), picked.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  EXPECT_EQ(picked, QList<QSize>({{16, 16}, {32, 32}, {128, 128}}));
  // The files are read when the icon is first used; a copy that gains a
  // size leaves the original as it was.
  QIcon more = TavroApplication::buildWindowIcon(data + "/icons", "Brisel");
  const QIcon kept = more;
  // addFile is called directly, so the name rules of buildWindowIcon don't apply and the Other
  // file counts: three sizes become four. QIcon shares its data between copies and has to part
  // them here, or kept would grow too.
  more.addFile(data + "/icons/Other_48x48.png", QSize(48, 48));
  EXPECT_EQ(more.availableSizes().size(), 4);
  EXPECT_EQ(kept.availableSizes().size(), 3);
  EXPECT_FALSE(kept.isNull());
  EXPECT_EQ(kept.pixmap(QSize(16, 16)).size(), QSize(8, 8));  // the file's own size, never scaled up
  EXPECT_TRUE(TavroApplication::buildWindowIcon(data + "/no-such-folder", "Brisel").isNull());

  // settings(sub) under the prefix in force when it is called.
  EXPECT_EQ(app.settingsPrefix(), "");
  EXPECT_EQ(app.settings("Tools").path(), "Tools");
  EXPECT_EQ(app.settings("").path(), "");
  // Taken before the prefix changes and checked again afterwards: a group keeps the path it was
  // made with and does not follow a later prefix.
  const Tavro::SettingsGroupRW early = app.settings("Tools");
  app.setSettingsPrefix(TavroApplication::runSettingsPrefix("Brisel"));
  EXPECT_EQ(app.settingsPrefix(), "Filters/TVB/Brisel");
  EXPECT_EQ(app.settings("Tools").path(), "Filters/TVB/Brisel/Tools");
  EXPECT_EQ(app.settings("").path(), "Filters/TVB/Brisel");
  EXPECT_EQ(app.settings().path(), "Filters/TVB/Brisel");
  EXPECT_EQ(early.path(), "Tools");
  // Written through the group but read back through the plain settings under the full key, so the
  // prefix is proved to reach the store and not just path().
  app.settings("Tools").setValue("Size", 3);
  EXPECT_EQ(app.settingsInterface()->value("Filters/TVB/Brisel/Tools/Size").toInt(), 3);
  // The guard checks below expect to return to an empty prefix, so the one set by hand is cleared
  // first.
  app.setSettingsPrefix(QString());

  // The prefix guard puts the old prefix back on every way out.
  {
    TavroApplication::ScopedSettingsPrefix guard(&app, "Filters/TVB/Brisel");
    EXPECT_EQ(app.settings("Tools").path(), "Filters/TVB/Brisel/Tools");
  }
  EXPECT_EQ(app.settingsPrefix(), "");
  const auto earlyReturn = [&](bool early) {
    TavroApplication::ScopedSettingsPrefix guard(&app, "Filters/TVB/Brisel");
    if (early) return 1;
    return 0;
  };
  earlyReturn(true);
  EXPECT_EQ(app.settingsPrefix(), "");
  try {
    TavroApplication::ScopedSettingsPrefix guard(&app, "Filters/TVB/Brisel");
    throw std::runtime_error("run failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(app.settingsPrefix(), "");
  {
    // Each guard puts back the prefix it found, not an empty one: with A outside and B inside, the
    // inner guard's end gives A, and only the outer one's end gives "".
    TavroApplication::ScopedSettingsPrefix outer(&app, "A");
    {
      TavroApplication::ScopedSettingsPrefix inner(&app, "B");
      EXPECT_EQ(app.settingsPrefix(), "B");
    }
    EXPECT_EQ(app.settingsPrefix(), "A");
  }
  EXPECT_EQ(app.settingsPrefix(), "");
  { TavroApplication::ScopedSettingsPrefix none(nullptr, "A"); }

  // Style scale and style signals.
  std::vector<double> scales;
  int styleChanges = 0, quits = 0;
  QObject::connect(&app, &TavroApplication::styleScaleChanged, [&](double s) { scales.push_back(s); });
  QObject::connect(&app, &TavroApplication::styleChanged, [&] { ++styleChanges; });
  QObject::connect(&app, &TavroApplication::quitting, [&] { ++quits; });
  EXPECT_EQ(app.styleScale(), 1.0);
  // 1.0 is already the value, so no signal is due. For the same reason the pair of 1.25 calls
  // below leaves a single entry.
  app.setStyleScale(1.0);
  EXPECT_TRUE(scales.empty());
  app.setStyleScale(1.25);
  app.setStyleScale(1.25);
  EXPECT_EQ(scales, std::vector<double>({1.25}));
  EXPECT_EQ(app.styleScale(), 1.25);
  app.notifyStyleChanged();
  EXPECT_EQ(styleChanges, 1);

  // The styles reach the same services through the host interface.
  Tavro::StyleHost* host = Tavro::StyleHost::current();
  ASSERT_EQ(host, static_cast<Tavro::StyleHost*>(&app));
  // The listeners connected to the application hear this call too, which is why the expected list
  // and count carry on from the values above.
  host->setStyleScale(1.5);
  EXPECT_EQ(scales, std::vector<double>({1.25, 1.5}));
  host->notifyStyleChanged();
  EXPECT_EQ(styleChanges, 2);
  {
    TavroApplication::ScopedSettingsPrefix prefix(&app, "StyleHostProbe");
    app.settings().setValue("UIScale", 1.75);
    // The style reads its setting under the prefix in force. The key that was never written on the
    // next line returns the default passed in.
    EXPECT_EQ(host->styleSetting("UIScale", 0.0).toDouble(), 1.75);
    EXPECT_EQ(host->styleSetting("Style", "none").toString(), "none");
    // Has to happen while the guard lives: once the prefix is gone, settings() stands for the root
    // and no longer for the probe's group.
    app.settings().remove(QString());
  }
  // Equal cache keys mean that both calls hand out the same icon data, not merely icons that look
  // alike.
  EXPECT_EQ(host->productIcon().cacheKey(), app.applicationIcon().cacheKey());
  // No event loop is running, so quit() only has its signal to show and the same object serves the
  // checks that follow.
  app.quit();
  EXPECT_EQ(quits, 1);

  // Labels, in English and after a switch.
  EXPECT_EQ(app.currentLanguage(), "en");
  EXPECT_EQ(MacMenu::apply(), "Apply");
  EXPECT_EQ(MacMenu::run(), "&Run");
  EXPECT_EQ(MacMenu::help(), "TAVRO Brisel &help...");
  EXPECT_EQ(MacMenu::webSite(), "TAVRO web-site");
  EXPECT_EQ(MacMenu::preferences(), "Preferences...");
  EXPECT_EQ(MacMenu::cancel(), "Cancel");
  EXPECT_EQ(MacMenu::homePage(), "Go to TAVRO Brisel Home Page");  // the English catalogue's text
  QStringList switched;
  QObject::connect(&app, &TavroApplication::languageChanged, [&](const QString& code) { switched << code; });
  app.switchLanguage("en");
  EXPECT_TRUE(switched.isEmpty());
  // A digit is accepted as a language code, and the signal carries the resolved one, "de". The
  // digits are not positions in availableLanguages(): "4" gives Russian, which stands eighth
  // there.
  app.switchLanguage("1");
  EXPECT_EQ(switched, QStringList({"de"}));
  EXPECT_EQ(app.currentLanguage(), "de");
  EXPECT_EQ(MacMenu::help(), "TAVRO Brisel &Hilfe...");
  EXPECT_EQ(MacMenu::homePage(), "TAVRO Brisel-Startseite...");
  EXPECT_EQ(MacMenu::apply(), "Anwenden");
  QComboBox combo;
  app.fillLanguageCombo(&combo);
  EXPECT_EQ(combo.currentData().toString(), "de");
  EXPECT_EQ(combo.iconSize(), QSize(0, 0));
  app.switchLanguage("en");
  EXPECT_EQ(MacMenu::apply(), "Apply");
}

// The libraries below the engine reach the application only through the
// services interface: registered while the object lives, its state seen
// through it.
TEST(TavroApplicationChild, DISABLED_AppServices) {
  if (!inChild()) return;
  prepareChild();
  // Looked at before construction and again after the block, so the registration is seen to begin
  // and end with the object.
  EXPECT_EQ(Tavro::AppServices::current(), nullptr);
  {
    ChildCommandLine cmd;
    TavroApplication app(cmd.argc, cmd.argv, "Quenwick");
    Tavro::AppServices* services = Tavro::AppServices::current();
    ASSERT_EQ(services, static_cast<Tavro::AppServices*>(&app));
    app.setStyleScale(1.5);
    EXPECT_EQ(services->styleScale(), 1.5);
    EXPECT_EQ(services->applicationIcon().availableSizes().size(), 9);
    app.setSettingsPrefix("Filters/TVB/Brisel");
    EXPECT_EQ(services->settings("Tools").path(), "Filters/TVB/Brisel/Tools");
    app.setSettingsPrefix(QString());
  }
  EXPECT_EQ(Tavro::AppServices::current(), nullptr);
}

// Desktop file-open requests, with and without a receiver.
TEST(TavroApplicationChild, DISABLED_FileOpen) {
  if (!inChild()) return;
  prepareChild();
  const QString data = QString::fromLocal8Bit(std::getenv("BRISEL_APP_DATA"));
  ChildCommandLine cmd;
  TavroApplication app(cmd.argc, cmd.argv, "Quenwick");
  const QString present = data + "/present.tif";
  const QString missing = data + "/missing.tif";
  // Only creates an empty file; the temporary QFile closes it at the end of the statement. Its
  // existence is all that sets this request apart from the missing one.
  QFile(present).open(QIODevice::WriteOnly);

  const auto request = [&](const QString& file) {
    QFileOpenEvent e(file);
    // sendEvent delivers before it returns, so the list of pending files can be checked straight
    // after the requests.
    QCoreApplication::sendEvent(&app, &e);
  };
  request(present);
  request(missing);
  EXPECT_EQ(app.pendingOpenFiles(), QStringList({present}));

  // Overriding event() is enough to see the request, so this local class needs no signals or slots
  // of its own.
  struct Receiver : QObject {
    QStringList files;
    bool event(QEvent* e) override {
      if (e->type() == QEvent::FileOpen) files << static_cast<QFileOpenEvent*>(e)->file();
      return QObject::event(e);
    }
  };
  // On the heap because it has to be deleted before the application, to see how the application
  // reacts to losing it.
  auto* receiver = new Receiver;
  // Setting a receiver does not hand over what was queued earlier. The first request stays pending
  // until takePendingOpenFiles() fetches it, and the receiver sees just the new one.
  app.setFileOpenReceiver(receiver);
  request(present);
  request(missing);
  // The queue is flushed before the receiver is examined, so the check holds whether the request
  // is passed on at once or as a posted event.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(receiver->files, QStringList({present}));
  EXPECT_EQ(app.pendingOpenFiles(), QStringList({present}));  // nothing added meanwhile
  EXPECT_EQ(app.takePendingOpenFiles(), QStringList({present}));
  EXPECT_TRUE(app.pendingOpenFiles().isEmpty());

  // A destroyed receiver is forgotten; requests are kept again.
  delete receiver;
  EXPECT_EQ(app.fileOpenReceiver(), nullptr);
  request(present);
  EXPECT_EQ(app.pendingOpenFiles(), QStringList({present}));
}

// The bundles go with the application object and come back with the next.
TEST(TavroApplicationChild, DISABLED_Resources) {
  if (!inChild()) return;
  prepareChild();
  ChildCommandLine cmd;
  {
    TavroApplication app(cmd.argc, cmd.argv, "Quenwick");
    EXPECT_TRUE(QFile::exists(":/translate/Translations/lang.txt"));
    EXPECT_TRUE(QFile::exists(":/translate/Translations/brisel_de.qm"));
    EXPECT_TRUE(QFile::exists(":/appicon/Resources/Brisel_16x16.png"));
  }
  // The same files were found while the object lived, so their absence now shows that its
  // destruction took the bundles out.
  EXPECT_FALSE(QFile::exists(":/translate/Translations/lang.txt"));
  EXPECT_FALSE(QFile::exists(":/appicon/Resources/Brisel_16x16.png"));
  {
    // A command line of its own, since Qt may have changed argc and argv of the first.
    ChildCommandLine again;
    TavroApplication app(again.argc, again.argv, "Quenwick");
    EXPECT_TRUE(QFile::exists(":/translate/Translations/lang.txt"));
    EXPECT_EQ(app.availableLanguages(), "en de fr es it pt jp ru cn");
  }
}

// ---- In the parent --------------------------------------------------------------

const char* const kAllLanguages =
    "English:en Deutsch:de Français:fr Español:es Italiano:it Português:pt 日本語:jp 简体中文:cn Русский:ru";

// Opens the child's file by its path, independent of this process's own settings locations. Call
// it after run(), when the child has written its settings and ended.
QString storedLangNo(const Child& child) {
  QSettings stored(QString::fromStdString(child.userConf()), QSettings::IniFormat);
  return stored.value("LangNo").toString();
}

// The rows fix the order of precedence: a forced language beats the stored one, which beats the
// locale, and English is the last resort. In "forced", FR wins over a stored de and a German
// locale. In "stored unknown", xx leads to English and not back to the German locale.
TEST(TavroApplication, LanguageChoice) {
  const struct {
    const char* name;
    Env env;
    const char* langNo;     // stored choice, or none
    const char* forceLang;  // system-wide, or none
    const char* lang;
    const char* cancel;  // MacMenu::cancel() in that language
  } rows[] = {
      {"environment", {{"LANG", "de_DE.UTF-8"}}, nullptr, nullptr, "de", "Abbrechen"},
      {"C locale", {{"LANG", "C"}}, nullptr, nullptr, "en", "Cancel"},
      {"bare code", {{"LANG", "de"}}, nullptr, nullptr, "en", "Cancel"},
      {"nothing set", {}, nullptr, nullptr, "en", "Cancel"},
      {"LANGUAGE first", {{"LANGUAGE", "it_IT"}, {"LANG", "de_DE.UTF-8"}}, nullptr, nullptr, "it", "Annulla"},
      {"Japanese locale", {{"LANG", "ja_JP.UTF-8"}}, nullptr, nullptr, "jp", "キャンセル"},
      {"Chinese locale", {{"LC_ALL", "zh_CN.UTF-8"}}, nullptr, nullptr, "cn", "取消"},
      {"stored digit", {{"LANG", "de_DE.UTF-8"}}, "4", nullptr, "ru", "Отмена"},
      {"stored sp", {}, "sp", nullptr, "es", "Cancelar"},
      {"stored upper case", {}, "PT", nullptr, "pt", "Cancelar"},
      {"stored unknown", {{"LANG", "de_DE.UTF-8"}}, "xx", nullptr, "en", "Cancel"},
      {"forced", {{"LANG", "de_DE.UTF-8"}}, "de", "FR", "fr", "Annuler"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Made anew for every row, as a language stored by one row would otherwise decide the next.
    Child child;
    if (row.langNo) child.storeLangNo(row.langNo);
    if (row.forceLang) child.forceLang(row.forceLang);
    const ChildResult r = child.run("Language", row.env);
    ASSERT_TRUE(r.ok()) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r["lang"], row.lang);
    EXPECT_EQ(r["cancel"], QString::fromUtf8(row.cancel));
    // Read in the child before any switch, so construction alone has already replaced the stored
    // form by the plain code: "4" becomes ru, "sp" becomes es, "PT" becomes pt.
    EXPECT_EQ(r["LangNo"], row.lang);
    EXPECT_EQ(storedLangNo(child), row.lang);  // written back at the end
    EXPECT_EQ(r["sameSwitchSignals"], "0");
    EXPECT_EQ(r["comboCurrent"], row.lang);
    // Forcing shrinks the choice to that one language and locks the box. "FR" was given in upper
    // case and appears as fr throughout.
    if (row.forceLang) {
      EXPECT_EQ(r["forced"], "fr");
      EXPECT_EQ(r["available"], "fr");
      EXPECT_EQ(r["combo"], "Français:fr");
      EXPECT_EQ(r["comboEnabled"], "no");
    } else {
      EXPECT_EQ(r["forced"], "");
      EXPECT_EQ(r["available"], "en de fr es it pt jp ru cn");
      EXPECT_EQ(r["combo"], QString::fromUtf8(kAllLanguages));
      EXPECT_EQ(r["comboEnabled"], "yes");
    }
  }
}

// Starts from a stored "it", which no row switches to. An unknown code such as qq ends in English
// instead of leaving Italian in place. In the forced row the language is fr before and after, yet
// asking for de is still expected to signal once, with fr.
TEST(TavroApplication, SwitchingLanguage) {
  const struct {
    const char* forceLang;
    const char* to;
    const char* lang;
    const char* cancel;
  } rows[] = {
      {nullptr, "4", "ru", "Отмена"},  {nullptr, "FR", "fr", "Annuler"}, {nullptr, "sp", "es", "Cancelar"},
      {nullptr, "qq", "en", "Cancel"}, {"fr", "de", "fr", "Annuler"},  // whatever the user picks
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.to);
    Child child;
    if (row.forceLang) child.forceLang(row.forceLang);
    child.storeLangNo("it");
    const ChildResult r = child.run("Language", {{"BRISEL_APP_SWITCH", row.to}});
    ASSERT_TRUE(r.ok()) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r["switched"], row.lang);
    EXPECT_EQ(r["switchSignals"], row.lang);  // once, with the new code
    EXPECT_EQ(r["switchedCancel"], QString::fromUtf8(row.cancel));
    EXPECT_EQ(storedLangNo(child), row.lang);
  }
}

// The rule turns on debug lines for lib.kernel, and the German locale makes the catalogue names
// end in _de. Lines added to, removed from or moved within construction and destruction have to be
// changed in the list here as well.
TEST(TavroApplication, StartUpLogSequence) {
  Child child;
  const ChildResult r = child.run("StartUp", {{"TAVRO_LOG_RULES", "lib.kernel=debug"}, {"LANG", "de_DE.UTF-8"}});
  ASSERT_TRUE(r.ok()) << r.out.toStdString() << r.err.toStdString();

  // The two lines before the logger reach only the toolkit's own output.
  const QString err = QString::fromUtf8(r.err);
  const int first = err.indexOf("TavroApplication ctor\n");
  const int second = err.indexOf("TavroApplication ctor: init logger\n");
  ASSERT_GE(first, 0) << r.err.toStdString();
  // indexOf gives -1 for a line that is absent, which can't be greater than first, so this covers
  // a missing second line as well as a wrong order.
  EXPECT_GT(second, first);

  const QString log = QString::fromUtf8(readFile(child.logFile()));
  QStringList kernel;
  for (const QString& line : log.split('\n')) {
    const int at = line.indexOf("[lib.kernel] ");
    // 13 is the length of "[lib.kernel] ", so only the message is kept, without time, level or
    // category. Lines of other categories and the header are skipped.
    if (at >= 0) kernel << line.mid(at + 13);
  }
  const QStringList expected = {
      "TavroApplication ctor: logger done",
      "TavroApplication ctor: init qrc",
      "TavroApplication ctor: qrc done",
      "TavroApplication ctor: init translations",
      "TavroApplication ctor: translations done",
      "TavroApplication ctor: set lang",
      "<toolkit>",
      R"(Loaded translation: ":/translate/Translations/tavrolib_de.qm")",
      R"(Loaded translation: ":/translate/Translations/brisel_de.qm")",
      "TavroApplication ctor: lang done",
      "TavroApplication ctor: icon done",
      "TavroApplication ctor: params done",
      "TavroApplication ctor: done",
      "TavroApplication dtor.0",
      "TavroApplication dtor.+",
  };
  // Must stop the test on a mismatch, because the loop below indexes both lists by the same i.
  ASSERT_EQ(kernel.size(), expected.size()) << log.toStdString();
  for (int i = 0; i < expected.size(); ++i) {
    if (expected[i] == "<toolkit>") {
      // Found in the toolkit's own directory on some machines, nowhere on others.
      EXPECT_TRUE(QRegularExpression(R"(^(Loaded translation|Error loading translation): ".*/qt_de\.qm"$)")
                      .match(kernel[i])
                      .hasMatch())
          << kernel[i].toStdString();
      continue;
    }
    EXPECT_EQ(kernel[i], expected[i]);
  }
  // The bracket before and the line break after limit the search to the very first message; the
  // later "ctor: ..." lines would otherwise match.
  EXPECT_FALSE(log.contains("] TavroApplication ctor\n"));
  // The file starts with the header; the lines above come after it.
  EXPECT_TRUE(log.startsWith(QString(40, '*')));
}

TEST(TavroApplication, MissingCatalogueIsLoggedAndStillChosen) {
  // "ForceLang" naming a code without translations: every layer fails, the
  // language is still made current and stored, and the box is disabled.
  Child child;
  // A forced code is kept even when unknown, unlike a stored "xx", which turns into English in
  // LanguageChoice.
  child.forceLang("xx");
  const ChildResult r = child.run("Language", {{"TAVRO_LOG_RULES", "lib.kernel=debug"}});
  ASSERT_TRUE(r.ok()) << r.out.toStdString() << r.err.toStdString();
  EXPECT_EQ(r["lang"], "xx");
  // With no catalogue loaded the label shows its English source text.
  EXPECT_EQ(r["cancel"], "Cancel");
  EXPECT_EQ(storedLangNo(child), "xx");
  EXPECT_EQ(r["combo"], "");
  EXPECT_EQ(r["comboEnabled"], "no");
  const QString log = QString::fromUtf8(readFile(child.logFile()));
  EXPECT_TRUE(
      log.contains(R"([wrn] [lib.kernel] Error loading translation: ":/translate/Translations/tavrolib_xx.qm")"))
      << log.toStdString();
  EXPECT_TRUE(log.contains(R"([wrn] [lib.kernel] Error loading translation: ":/translate/Translations/brisel_xx.qm")"));
  // The toolkit's directory differs between machines, so only the end of its path is fixed in the
  // pattern.
  EXPECT_TRUE(log.contains(QRegularExpression(
      R"(\[wrn\] \[lib\.kernel\] Error loading translation: ".*/lib/qt-tavro2/translations/qt_xx\.qm")")));
}

// The checks themselves run in the child. A failed one there makes the process exit with a code
// other than 0, and its captured output is printed here to show which; the next three tests work
// the same way.
TEST(TavroApplication, Services) {
  Child child;
  const ChildResult r = child.run("Services", {});
  EXPECT_TRUE(r.ok()) << r.out.toStdString() << r.err.toStdString();
}

TEST(TavroApplication, LowerLibrariesReachItThroughAppServices) {
  Child child;
  const ChildResult r = child.run("AppServices", {});
  EXPECT_TRUE(r.ok()) << r.out.toStdString() << r.err.toStdString();
}

TEST(TavroApplication, FileOpenRequests) {
  Child child;
  const ChildResult r = child.run("FileOpen", {});
  EXPECT_TRUE(r.ok()) << r.out.toStdString() << r.err.toStdString();
}

TEST(TavroApplication, ResourcesFollowTheApplicationObject) {
  Child child;
  const ChildResult r = child.run("Resources", {});
  EXPECT_TRUE(r.ok()) << r.out.toStdString() << r.err.toStdString();
}

TEST(TavroApplication, WindowIconNames) {
  // The size is the side of the square, and 0 means the name is refused. "+16" and " 16" are
  // listed because a lenient number conversion would accept them, while the rule wants digits
  // alone on both sides of a single x.
  const struct {
    const char* file;
    const char* product;
    int size;
  } rows[] = {
      {"Brisel_16x16.png", "Brisel", 16},
      {"brisel_512x512.png", "Brisel", 512},
      {"BRISEL_24x24.png", "Brisel", 24},
      {"QuickFix_48x48.png", "Quick Fix", 48},  // blanks removed from the product name
      {"Brisel_16x32.png", "Brisel", 0},
      {"Other_16x16.png", "Brisel", 0},
      {"BriselPro_16x16.png", "Brisel", 0},
      {"Brisel_16x16.jpg", "Brisel", 0},
      {"Brisel_x16.png", "Brisel", 0},
      {"Brisel_16x.png", "Brisel", 0},
      {"Brisel_+16x+16.png", "Brisel", 0},
      {"Brisel_ 16x16.png", "Brisel", 0},
      {"Brisel_16x16x16.png", "Brisel", 0},
      {"Brisel_big_16x16.png", "Brisel", 0},
      {"Brisel_1ax1a.png", "Brisel", 0},
  };
  for (const auto& row : rows) EXPECT_EQ(TavroApplication::windowIconSize(row.file, row.product), row.size) << row.file;
}

}  // namespace
