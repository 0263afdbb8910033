// The product window's preset import and export dialogs, as the top bar's
// buttons open them, at scale factors 1, 1.5 and 2 (each a child run of
// this program with QT_SCALE_FACTOR set) and in every language the window
// offers: every column header of the file list is as wide as its text and
// the list shows every column whole; one screenshot per dialog, language
// and factor under build/screenshots/file-dialogs/.

#include "resources/CommonResources.h"
#include "tests/retouch/ProductWindowFixture.h"
#include "tests/retouch/ScaledChild.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

#include <cstdlib>
#include <memory>
#include <string>

namespace FileDialogsWindowTest {

using Tavro::Test::settle;

// The window's languages, and the toolkit's catalogue that holds the file
// dialog's own texts in each.
struct Language {
  const char* code;
  const char* toolkit;
};
const Language kLanguages[] = {{"en", nullptr}, {"de", "de"}, {"fr", "fr"}, {"es", "es"},   {"it", "it"},
                               {"pt", "pt_BR"}, {"jp", "ja"}, {"ru", "ru"}, {"cn", "zh_CN"}};

// The product's catalogues and the toolkit's of one language, installed
// for the scope.
class LanguageScope {
public:
  explicit LanguageScope(const Language& l) {
    for (const char* catalogue : {"brisel", "tavrolib"})
      add(QStringLiteral(":/translate/Translations/%1_%2.qm").arg(QLatin1String(catalogue), QLatin1String(l.code)));
    if (l.toolkit)
      add(QLibraryInfo::location(QLibraryInfo::TranslationsPath) +
          QStringLiteral("/qtbase_%1.qm").arg(QLatin1String(l.toolkit)));
  }
  ~LanguageScope() {
    for (auto& t : m_translators) QCoreApplication::removeTranslator(t.get());
  }

private:
  void add(const QString& file) {
    auto t = std::make_unique<QTranslator>();
    if (t->load(file)) QCoreApplication::installTranslator(t.get());
    m_translators.push_back(std::move(t));
  }
  std::vector<std::unique_ptr<QTranslator>> m_translators;
};

double screenFactor() {
  const char* f = std::getenv("BRISEL_DIALOG_FACTOR");
  return f ? std::atof(f) : 1.0;
}

// What a dialog's list showed: each header's text, its width and the
// width the text takes with the style's margins.
struct Column {
  QString text;
  int width, needed;
  int height, tall;  // the header's height and the text's with its margins
};
struct Seen {
  bool shown = false;
  QString title;
  std::vector<Column> columns;
  int columnsWidth = 0, listWidth = 0;
  bool onScreen = false;
};

class FileDialogsChild : public Tavro::Test::ProductWindow {
protected:
  // Presses the button and reads the file dialog it opens, then cancels it.
  Seen readDialog(QAbstractButton* button, const QString& shot) {
    Seen seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        box->close();
        return;
      }
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) {
        // The export's choice of presets comes first: taken as it stands.
        if (auto* choice = qobject_cast<QDialog*>(modal); choice && choice->isVisible()) {
          settle(100);
          Tavro::Test::savePicture(choice->screen()->grabWindow(choice->winId()).toImage(),
                                   Tavro::Test::screenshotDir(QStringLiteral("file-dialogs")) +
                                       QStringLiteral("/choice-") + shot + QStringLiteral(".png"));
          choice->accept();
        }
        return;
      }
      if (seen.shown) return;
      seen.shown = true;
      EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 60000));
      settle(150);
      seen.title = dialog->windowTitle();
      const QRect room = dialog->screen()->availableGeometry();
      seen.onScreen = room.contains(dialog->frameGeometry());
      for (QTreeView* list : dialog->findChildren<QTreeView*>()) {
        if (!list->isVisible()) continue;
        QHeaderView* header = list->header();
        const QFontMetrics metrics(header->font());
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int mark = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
          if (header->isSectionHidden(i)) continue;
          const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
          int needed = metrics.horizontalAdvance(text) + 2 * margin;
          if (header->isSortIndicatorShown() && header->sortIndicatorSection() == i) needed += mark + margin;
          seen.columns.push_back(
              {text, header->sectionSize(i), needed, header->height(), metrics.height() + 2 * margin});
          seen.columnsWidth += header->sectionSize(i);
        }
        seen.listWidth = list->viewport()->width();
      }
      QDir().mkpath(Tavro::Test::screenshotDir(QStringLiteral("file-dialogs")));
      const QImage image = dialog->screen()->grabWindow(dialog->winId()).toImage();
      Tavro::Test::savePicture(image, Tavro::Test::screenshotDir(QStringLiteral("file-dialogs")) + QLatin1Char('/') +
                                          shot + QStringLiteral(".png"));
      dialog->reject();
    });
    watch.start(50);
    button->click();
    settle(100);
    watch.stop();
    return seen;
  }

  void expectWhole(const Seen& seen, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(seen.shown) << "no file dialog";
    EXPECT_TRUE(seen.onScreen);
    ASSERT_FALSE(seen.columns.empty());
    for (const Column& c : seen.columns) {
      EXPECT_GE(c.width, c.needed) << "\"" << c.text.toStdString() << "\" " << c.needed << " px in " << c.width;
      EXPECT_GE(c.height, c.tall) << "\"" << c.text.toStdString() << "\" " << c.tall << " px high in " << c.height;
    }
    EXPECT_LE(seen.columnsWidth, seen.listWidth) << "the columns run past the list";
  }
};

TEST_F(FileDialogsChild, DISABLED_ImportAndExportDialogsAreWhole) {
  Tavro::initCommonTranslations();
  open();
  const QString factor = QString::number(screenFactor());
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.code);
    LanguageScope language(l);
    window->setLang(QLatin1String(l.code));
    settle(30);
    const QString name = QStringLiteral("%1-%2").arg(QLatin1String(l.code), factor);
    const Seen import = readDialog(window->btnLoadPresets, QStringLiteral("import-") + name);
    expectWhole(import, "import");
    const Seen exporting = readDialog(window->btnSavePresets, QStringLiteral("export-") + name);
    expectWhole(exporting, "export");
    std::cout << "[ dialog ] " << l.code << " " << factor.toStdString() << " \"" << import.title.toStdString() << "\":";
    for (const Column& c : import.columns)
      std::cout << " \"" << c.text.toStdString() << "\" " << c.width << "/" << c.needed;
    std::cout << "\n";
  }
}

class FileDialogs : public ::testing::TestWithParam<Tavro::Test::ScaleFactor> {};

TEST_P(FileDialogs, ShowEveryColumnWholeInEveryLanguage) {
  Tavro::Test::expectChildPassesAtFactor("FileDialogsChild.DISABLED_ImportAndExportDialogsAreWhole",
                                         "BRISEL_DIALOG_FACTOR", GetParam(), "file-dialogs-", 240000);
}

INSTANTIATE_TEST_SUITE_P(Factors, FileDialogs, Tavro::Test::wholeAndHalfFactors(), Tavro::Test::scaleFactorName);

}  // namespace FileDialogsWindowTest
