// The product's actions and the addresses they open, caught through the
// desktop's URL handlers instead of a browser.

#include "retouch/window/ProductActions.h"
#include "core/Locations.h"
#include "core/Product.h"
#include "tests/retouch/ToolTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>

#include <fstream>
#include <QKeySequence>
#include <QUrl>

namespace {

// Triggers the product's actions and checks the addresses they open, with no browser started. The
// catcher registers itself as the desktop's handler for https, http and file addresses and queues
// what arrives, and the fixture builds it last, after an action set with a test web site. Every
// test gets its own set and catcher, but APPDIR and the detected locations belong to the process,
// so each change of the variable is followed by a redetect.
class UrlCatcher : public QObject {
  Q_OBJECT
public:
  UrlCatcher() {
    // Qt finds the slot by this name at run time, so renaming open() would still compile but
    // nothing would be caught.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
  }
  ~UrlCatcher() override {
    // The handlers are registered for the whole process, so they are taken back before the object
    // they point to is gone.
    for (const char* s : {"https", "http", "file"}) QDesktopServices::unsetUrlHandler(QLatin1String(s));
  }
  QList<QUrl> urls;
public slots:
  // Appends in order of arrival; the language test relies on it to tell the product page from the
  // tutorial.
  void open(const QUrl& url) { urls << url; }
};

class Actions : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Tavro::Test::EnsureApplication(); }
  // The members exist before this body runs, so APPDIR already names the missing root when the
  // locations are detected again.
  Actions() {
    // A relocated root without pages: neither an installation's help nor
    // the build's is found.
    Tavro::Locations::redetect();
    set.setWebSiteBase(QStringLiteral("https://site.test/base/"));
  }
  // Declared before the variable, so it runs after the variable is back.
  struct RedetectAtEnd {
    ~RedetectAtEnd() { Tavro::Locations::redetect(); }
  } redetectAtEnd;
  Tavro::Test::ScopedEnv noHelp{"APPDIR", "/nonexistent-brisel-root"};
  QObject owner;
  // Declared after its owner and therefore destroyed before it.
  TBriselActionSet set{&owner};
  UrlCatcher catcher;
};

}  // namespace

TEST_F(Actions, TextsShortcutsAndConnections) {
  EXPECT_EQ(set.applyAction()->text(), QStringLiteral("Apply"));
  EXPECT_EQ(set.applyAction()->shortcut(), QKeySequence(QKeySequence::Save));
  EXPECT_EQ(set.runAction()->text(), QStringLiteral("&Run"));
  EXPECT_EQ(set.runAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
  EXPECT_EQ(set.helpAction()->text(), QStringLiteral("TAVRO Brisel &help..."));
  EXPECT_EQ(set.productPageAction()->text(), QStringLiteral("TAVRO Brisel home page..."));
  EXPECT_EQ(set.webSiteAction()->text(), QStringLiteral("TAVRO web-site"));
  EXPECT_EQ(set.preferencesAction()->text(), QStringLiteral("Preferences..."));
  EXPECT_FALSE(set.helpAction()->isIconVisibleInMenu());
  // Each action must open exactly one address; which one it is gets checked in the other tests.
  set.productPageAction()->trigger();
  set.webSiteAction()->trigger();
  set.helpAction()->trigger();
  EXPECT_EQ(catcher.urls.size(), 3);
}

TEST_F(Actions, AddressesPerLanguage) {
  const struct {
    const char* language;
    const char* product;
    const char* tutorial;
  } cases[] = {
      {"en", "https://site.test/base/en/brisel/index.php?utm_source=btn",
       "https://site.test/base/en/brisel-tutorial/howwork/index.php"},
      {"de", "https://site.test/base/de/brisel/index.php?utm_source=btn",
       "https://site.test/base/de/brisel-tutorial/howwork/index.php"},
      {"jp", "https://site.test/base/jp/brisel/index.php?utm_source=btn",
       "https://site.test/base/jp/brisel-tutorial/howwork/index.php"},
      // Anything outside the language list never reaches the path.
      {"../../x", "https://site.test/base/en/brisel/index.php?utm_source=btn",
       "https://site.test/base/en/brisel-tutorial/howwork/index.php"},
      {"xx", "https://site.test/base/en/brisel/index.php?utm_source=btn",
       "https://site.test/base/en/brisel-tutorial/howwork/index.php"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    set.setInterfaceLanguage(QLatin1String(c.language));
    // Emptied for each row, so that indexes 0 and 1 belong to this language.
    catcher.urls.clear();
    set.openProductWebPage();
    // With no local help to be found, this opens the tutorial on the web site.
    set.showHelp();
    // Stops the test here when an address is missing, since the next lines index the list.
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].toString(), QLatin1String(c.product));
    EXPECT_EQ(catcher.urls[1].toString(), QLatin1String(c.tutorial));
  }
  catcher.urls.clear();
  set.visitSite();
  ASSERT_EQ(catcher.urls.size(), 1);
  // The site address has no language part, and the base's trailing slash is dropped: "/base/"
  // becomes "/base" before the query.
  EXPECT_EQ(catcher.urls[0].toString(), QStringLiteral("https://site.test/base?xjg=0rs"));
}

TEST_F(Actions, AiSuffixLeavesOnlyTheProductPage) {
  // The product page drops the suffix and stays at "brisel", while the tutorial keeps it as
  // "brisel-ai". No language was set here, so both use "en".
  EXPECT_EQ(set.productPageUrl(QStringLiteral("Brisel AI")).path(), QStringLiteral("/base/en/brisel/index.php"));
  EXPECT_EQ(set.tutorialUrl(QStringLiteral("Brisel AI")).path(),
            QStringLiteral("/base/en/brisel-ai-tutorial/howwork/index.php"));
  // Characters of a name are escaped in the path, never read as syntax.
  const QUrl odd = set.productPageUrl(QStringLiteral("A?b#c"));
  // Left raw, the "?" would start the query at "b" and the "#" would push the rest, utm_source
  // included, into the fragment.
  EXPECT_EQ(odd.host(), QStringLiteral("site.test"));
  EXPECT_EQ(odd.query(), QStringLiteral("utm_source=btn"));
  EXPECT_FALSE(odd.hasFragment());
}

TEST_F(Actions, OnlyAnHttpsBaseIsUsed) {
  const struct {
    const char* base;
    const char* used;
  } cases[] = {
      {"https://site.test", "https://site.test"},
      {"http://site.test", TBriselActionSet::kDefaultWebSiteBase},
      {"javascript:alert(1)", TBriselActionSet::kDefaultWebSiteBase},
      {"file:///etc", TBriselActionSet::kDefaultWebSiteBase},
      {"https://user:pw@site.test", TBriselActionSet::kDefaultWebSiteBase},
      {"https://site.test/?q=1", TBriselActionSet::kDefaultWebSiteBase},
      {"not a url at all", TBriselActionSet::kDefaultWebSiteBase},
  };
  for (const auto& c : cases) {
    // All rows share one set. The second row follows an accepted base and still expects the
    // default, so a refused base replaces the earlier one instead of leaving it in force. An https
    // base is also refused when it carries a login or a query.
    set.setWebSiteBase(QLatin1String(c.base));
    EXPECT_EQ(set.webSiteBase().toString(), QLatin1String(c.used)) << c.base;
    EXPECT_EQ(set.productPageUrl().scheme(), QStringLiteral("https")) << c.base;
  }
}

TEST_F(Actions, InstalledHelpOpensAsALocalFile) {
  Tavro::Test::TempDir root;
  // An installation under APPDIR keeps its help in share/TAVRO/<product>/Help.
  const std::string helpDir = root.path() + "/usr/share/TAVRO/" + Tavro::productName + "/Help";
  // Must succeed first, because ofstream creates no directories and would fail silently.
  ASSERT_EQ(std::system(("mkdir -p '" + helpDir + "'").c_str()), 0);
  // The temporary stream closes at the end of the statement, so the page is on disk before the
  // lookup.
  std::ofstream(helpDir + "/index.html") << "<html></html>";
  {
    // Overrides the fixture's missing root until the end of the block.
    Tavro::Test::ScopedEnv appdir("APPDIR", root.path().c_str());
    Tavro::Locations::redetect();
    const QUrl expected = QUrl::fromLocalFile(QString::fromStdString(helpDir + "/index.html"));
    EXPECT_EQ(set.helpUrl(), expected);
    catcher.urls.clear();
    set.helpAction()->trigger();
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], expected);
  }
  // Runs after the block has put the missing root back; inside it, the installed pages would be
  // found again.
  Tavro::Locations::redetect();
  // Without the installed pages the help is the tutorial on the web site.
  catcher.urls.clear();
  set.helpAction()->trigger();
  ASSERT_EQ(catcher.urls.size(), 1);
  EXPECT_EQ(catcher.urls[0].scheme(), QStringLiteral("https"));
}

// Without network the help is there: the build puts its pages beside the
// programs, where an ordinary start finds them, and the page explains the
// window, the tools, the presets, the hot keys and the batch mode.
TEST_F(Actions, TheBuildsHelpPagesAreFoundAndCoverTheProduct) {
  {
    Tavro::Test::ScopedEnv ordinary("APPDIR", nullptr);
    Tavro::Locations::redetect();
    const QUrl url = set.helpUrl();
    // A web address has no local path, so the checks below would have no page to open.
    ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
    // Only the end of the path is compared, as the part before it depends on where the build
    // lives.
    EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral("/share/TAVRO/Brisel/Help/en/index.html")));
    QFile page(url.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    // The match is exact, including case and the double quotes around each id.
    for (const char* section : {"id=\"window\"", "id=\"tools\"", "id=\"presets\"", "id=\"keys\"", "id=\"batch\"",
                                "Spot Remover", "Ctrl+S", "Ctrl+Z"})
      EXPECT_TRUE(text.contains(QLatin1String(section))) << section;
  }
  Tavro::Locations::redetect();
}

#include "ProductActionsTest.moc"
