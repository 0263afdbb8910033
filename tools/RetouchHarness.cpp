// brisel-retouch-harness IMAGE PARAMS.info OUTDIR
// Runs the retouch stages on IMAGE with the parameter text of PARAMS.info
// and writes OUTDIR/mask.png and OUTDIR/result.png. For inspection only.
#include "retouch/pipeline/RetouchHarness.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s IMAGE PARAMS.info OUTDIR\n", argv[0]);
    return 2;
  }
  QFile params(QString::fromLocal8Bit(argv[2]));
  if (!params.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  const std::string text = params.readAll().toStdString();
  Tavro::Document::Filters::HarnessResult result;
  QString error;
  if (!Tavro::Document::Filters::runHarness(QImage(QString::fromLocal8Bit(argv[1])), text, result, error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  const QDir dir(QString::fromLocal8Bit(argv[3]));
  if (!result.mask.save(dir.filePath(QStringLiteral("mask.png"))) ||
      !result.result.save(dir.filePath(QStringLiteral("result.png")))) {
    std::fprintf(stderr, "cannot write into %s\n", argv[3]);
    return 1;
  }
  return 0;
}
