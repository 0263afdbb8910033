// brisel-helppages OUTDIR
// Build tool: writes the help page of every interface language to
// OUTDIR/<code>/index.html, each made with that language's catalogues, and
// the English one to OUTDIR/index.html as well, for a language without one.
#include "resources/CommonResources.h"
#include "retouch/window/HelpPage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

bool writePage(const QString& path, const QString& page) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  const QByteArray bytes = page.toUtf8();
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  // The key names need the toolkit's key bindings, not a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  Tavro::initCommonTranslations();
  namespace F = Tavro::Document::Filters;
  for (const QString& code : F::helpLanguages()) {
    // The order the application installs them in: product texts win over
    // the shared library's, which win over the toolkit's.
    std::vector<std::unique_ptr<QTranslator>> catalogues;
    for (const char* name : {"qt_", "tavrolib_", "brisel_"}) {
      auto t = std::make_unique<QTranslator>();
      const QString file = QStringLiteral(":/translate/Translations/") + QLatin1String(name) + code +
                           QStringLiteral(".qm");
      if (!t->load(file)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return 1;
      }
      QCoreApplication::installTranslator(t.get());
      catalogues.push_back(std::move(t));
    }
    const QString page = F::helpPageHtml(code);
    if (!writePage(QDir(out).filePath(F::helpPagePath(code)), page) ||
        (code == QLatin1String("en") && !writePage(QDir(out).filePath(F::fallbackHelpPagePath()), page))) {
      std::fprintf(stderr, "cannot write the %s page below %s\n", qPrintable(code), qPrintable(out));
      return 1;
    }
    for (const auto& t : catalogues) QCoreApplication::removeTranslator(t.get());
  }
  return 0;
}
