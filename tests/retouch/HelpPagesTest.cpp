// The help page the Help command opens, in every interface language: the
// page the build wrote for that language names the tools and the commands
// with their keys exactly as the window shows them in it, and says what the
// window does (options on a right click, undo of strokes and masks, zoom by
// Alt and the wheel), as the image window's hint does in every language.

#include "gui/RollupBox.h"
#include "resources/CommonResources.h"
#include "retouch/tools/BriselToolTable.h"
#include "retouch/window/HelpPage.h"
#include "retouch/window/OptionsUI.h"
#include "retouch/window/ProductActions.h"
#include "tests/retouch/ProductWindowFixture.h"
#include "tests/support/Screenshots.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTranslator>

#include <map>
#include <memory>
#include <vector>

namespace help_pages {

// A language's catalogues installed as the application installs them, for
// as long as the object lives.
class Language {
public:
  explicit Language(const QString& code) {
    Tavro::initCommonTranslations();
    for (const char* name : {"qt_", "tavrolib_", "brisel_"}) {
      auto t = std::make_unique<QTranslator>();
      loaded =
          t->load(QStringLiteral(":/translate/Translations/") + QLatin1String(name) + code + QStringLiteral(".qm")) &&
          loaded;
      QCoreApplication::installTranslator(t.get());
      m_catalogues.push_back(std::move(t));
    }
  }
  ~Language() {
    for (const auto& t : m_catalogues) QCoreApplication::removeTranslator(t.get());
  }
  bool loaded = true;

private:
  std::vector<std::unique_ptr<QTranslator>> m_catalogues;
};

QString plain(const QString& html) {
  return QTextDocumentFragment::fromHtml(html).toPlainText();
}

struct Page {
  QString html;
  std::vector<std::pair<int, QString>> tools;
  std::map<int, QString> toolTexts;                   // the description cell, as written
  std::vector<std::pair<QString, QString>> commands;  // name, keys as shown
  std::vector<QString> commandSources;
};

Page readPage(const QString& path) {
  Page page;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return page;
  page.html = QString::fromUtf8(f.readAll());
  QRegularExpressionMatchIterator tools =
      QRegularExpression(QStringLiteral("<tr data-tool=\"(\\d+)\"><td class=\"name\">([^<]*)</td><td>(.*?)</td></tr>"))
          .globalMatch(page.html);
  while (tools.hasNext()) {
    const QRegularExpressionMatch m = tools.next();
    page.tools.emplace_back(m.captured(1).toInt(), plain(m.captured(2)));
    page.toolTexts[m.captured(1).toInt()] = m.captured(3);
  }
  QRegularExpressionMatchIterator commands =
      QRegularExpression(
          QStringLiteral("<tr data-command=\"([^\"]*)\"><td class=\"keys\">(.*?)</td><td class=\"name\">([^<]*)</td>"))
          .globalMatch(page.html);
  while (commands.hasNext()) {
    const QRegularExpressionMatch m = commands.next();
    page.commandSources.push_back(plain(m.captured(1)));
    page.commands.emplace_back(plain(m.captured(3)), plain(m.captured(2)));
  }
  return page;
}

class HelpPages : public Tavro::Test::ProductWindow {};

TEST_F(HelpPages, EveryLanguagesPageNamesTheToolsAndKeysAsTheWindowDoes) {
  open();
  QStringList titles;
  for (const QString& code : Tavro::Document::Filters::helpLanguages()) {
    SCOPED_TRACE(code.toStdString());
    Language language(code);
    ASSERT_TRUE(language.loaded);
    window->setLang(code);
    filter().Retranslate();
    Tavro::Test::settle(20);

    // The page Help opens in this language.
    const QUrl url = window->actionSet()->helpUrl();
    ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
    EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral("/Help/") + code + QStringLiteral("/index.html")))
        << url.toLocalFile().toStdString();
    const Page page = readPage(url.toLocalFile());
    ASSERT_FALSE(page.html.isEmpty());
    EXPECT_TRUE(page.html.contains(QStringLiteral("<html lang=\"") + code + QLatin1Char('"')));

    // The palette's tools, in its order, under the names of its actions.
    std::vector<std::pair<int, QString>> shown;
    for (const auto& [id, entry] : filter().m_tools)
      if (id != 0 && entry.id != 0 && entry.action) shown.emplace_back(id, entry.action->text());
    EXPECT_EQ(page.tools, shown);

    // Every command of the window's key list with its keys.
    std::vector<std::pair<QString, QString>> keys;
    std::vector<QString> sources;
    for (const auto& e : window->hotKeys().entries()) {
      QStringList texts;
      for (const QKeySequence& k : e.keys) texts << k.toString(QKeySequence::NativeText);
      keys.emplace_back(QCoreApplication::translate("HotkeysUI", e.name), texts.join(QStringLiteral(", ")));
      sources.push_back(QLatin1String(e.name));
    }
    EXPECT_EQ(page.commands, keys);
    EXPECT_EQ(page.commandSources, sources);

    // The window's own words for its modes and boxes.
    for (const QString& word :
         QStringList{window->btnAdvanced->text(), window->btnGallery->text(), window->boxNavigator->text()})
      EXPECT_TRUE(page.html.contains(QStringLiteral("<b>") + word.toHtmlEscaped() + QStringLiteral("</b>")))
          << word.toStdString();

    // The zoom by Alt and the wheel, on the page and in the view's hint.
    const QString alt = QKeySequence(Qt::ALT | Qt::Key_A).toString(QKeySequence::NativeText).section('+', 0, 0);

    // The quick preview's size is set in the options dialog, called by its
    // own title; the clone source is taken with this system's key, and the
    // page names no other system's. Neither keeps the hint's last line,
    // which says otherwise.
    const auto hintEnd = [](int tool) {
      for (const Tavro::Document::Filters::ToolName& t : Tavro::Document::Filters::toolNames())
        if (t.id == tool) {
          const QString hint = QCoreApplication::translate(t.hintContext, t.hint);
          return hint.mid(hint.lastIndexOf(QLatin1String("<br>")) + 4).trimmed();
        }
      return QString();
    };
    const QString options = OptionsUI().windowTitle();
    const QString preview = page.toolTexts.count(1) ? page.toolTexts.at(1) : QString();
    EXPECT_TRUE(preview.contains(QStringLiteral("<b>") + options.toHtmlEscaped() + QStringLiteral("</b>")))
        << options.toStdString() << " in " << preview.toStdString();
    EXPECT_FALSE(preview.contains(hintEnd(1))) << preview.toStdString();
    const QString clone = page.toolTexts.count(10) ? page.toolTexts.at(10) : QString();
    EXPECT_TRUE(clone.contains(QStringLiteral("<b>") + alt + QStringLiteral("</b>"))) << clone.toStdString();
    EXPECT_FALSE(clone.contains(hintEnd(10))) << clone.toStdString();
    for (const char* other : {"Windows", "Mac"}) EXPECT_FALSE(clone.contains(QLatin1String(other))) << other;
    EXPECT_TRUE(page.html.contains(alt + QStringLiteral(" + "))) << alt.toStdString();
    EXPECT_TRUE(window->mainView->statusTip().contains(QStringLiteral("Alt")))
        << window->mainView->statusTip().toStdString();
    // A picture of the page to look at.
    QTextBrowser browser;
    browser.setHtml(page.html);
    browser.resize(760, 1500);
    const QString dir = Tavro::Test::screenshotDir(QStringLiteral("help"));
    QDir().mkpath(dir);
    Tavro::Test::savePicture(browser.grab(), dir + QLatin1Char('/') + code + QStringLiteral(".png"));
    titles << plain(page.html.section(QStringLiteral("<title>"), 1).section(QStringLiteral("</title>"), 0, 0));
  }
  // Each language has a title of its own: the pages are not the English one.
  titles.removeDuplicates();
  EXPECT_EQ(titles.size(), Tavro::Document::Filters::helpLanguages().size());
  window->setLang(QStringLiteral("en"));
}

// The English page speaks of the window as it is: the tools' own names, the
// options pop-up on a right click, what undo takes back, and the wheel.
TEST_F(HelpPages, TheEnglishPageDescribesThisWindow) {
  open();
  Language english(QStringLiteral("en"));
  window->setLang(QStringLiteral("en"));
  const QUrl url = window->actionSet()->helpUrl();
  ASSERT_TRUE(url.isLocalFile());
  const QString text = plain(readPage(url.toLocalFile()).html);
  for (const char* name : {"Keep Area", "Drop Area", "Teeth Whitening", "Red Eye Removal", "Blur", "Quick Preview"})
    EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
  for (const char* stale : {"Effect Area", "No Effect Area", "Bleaching of a teeth", "Red Eye Correction", "Blur Tool",
                            "Preview Box", "Tool Options box", "Preferences", "on Windows", "on Mac"})
    EXPECT_FALSE(text.contains(QLatin1String(stale))) << stale;
  EXPECT_TRUE(text.contains(QLatin1String("right mouse button in the picture")));
  EXPECT_TRUE(text.contains(QLatin1String("brush strokes and changes of the mask")));
  EXPECT_TRUE(text.contains(QLatin1String("Moves of the sliders are not undone")));
  EXPECT_TRUE(text.contains(QLatin1String("Alt + mouse wheel")));
  EXPECT_TRUE(text.contains(QLatin1String("is set in the Options dialog")));
  EXPECT_TRUE(text.contains(QLatin1String("hold down Alt and left-click")));
  EXPECT_FALSE(text.contains(QLatin1String("Zoom Tool or the mouse wheel")));
}

}  // namespace help_pages
