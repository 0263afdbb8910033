/*
 * Runs the retouch harness in two ways: through runHarness inside the test process, and through
 * the built command-line tool as a child process. The in-process cases pin the mask and result
 * pixels by hash and check that bad input is refused. The tool case checks only the exit code and
 * that both pictures load, so a change in pixels shows up in the first case alone.
 */
#include "retouch/pipeline/RetouchHarness.h"

#include "presets/BuiltInPresets.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Tavro::Document::Filters;

namespace {

// Hashes whole scan lines, including any padding bytes at their ends. Width, height and format are
// not hashed themselves, but a format with another byte layout gives another digest for the same
// picture.
QByteArray pixelHash(const QImage& image) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  for (int y = 0; y < image.height(); ++y)
    h.addData(reinterpret_cast<const char*>(image.constScanLine(y)), image.bytesPerLine());
  return h.result().toHex();
}

// The sample portrait with the default preset: the mask and the smoothed
// image go to the build tree to be looked at, and their pixels are pinned.
TEST(RetouchHarness, SamplePortraitWithTheDefaultPreset) {
  const auto text = Tavro::XmlTools::builtInPresetParamText(QStringLiteral("TAVRO Default"));
  ASSERT_TRUE(text.has_value());
  const QImage portrait(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")));
  ASSERT_FALSE(portrait.isNull());
  HarnessResult result;
  QString error;
  ASSERT_TRUE(runHarness(portrait, *text, result, error)) << error.toStdString();
  const QString dir = QString::fromStdString(Tavro::Test::buildPath("retouch-harness"));
  QDir().mkpath(dir);
  EXPECT_TRUE(Tavro::Test::savePicture(result.mask, dir + QStringLiteral("/mask.png")));
  EXPECT_TRUE(Tavro::Test::savePicture(result.result, dir + QStringLiteral("/result.png")));
  EXPECT_EQ(pixelHash(result.mask).toStdString(), "bff5936f8e577aa275ed527c7ac61e796206d7ea82ff888eaa01f71096f129ff");
  EXPECT_EQ(pixelHash(result.result).toStdString(), "4028c30e94ac8520179f9befbfdf824b4b429f1965c3aaf3f7528a4d627108e8");
}

TEST(RetouchHarness, BadParameterTextIsAnError) {
  HarnessResult result;
  QString error;
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::gray);
  EXPECT_FALSE(runHarness(image, "#include \"/etc/passwd\"\n", result, error));
  EXPECT_FALSE(error.isEmpty());
  // The null image must fail too; error still holds the text from the call before, so it is not
  // checked again here.
  EXPECT_FALSE(runHarness(QImage(), "", result, error));
}

TEST(RetouchHarness, ToolWritesBothFiles) {
  Tavro::Test::TempDir dir;
  const QString params = QString::fromStdString(dir.file("params.info"));
  QFile f(params);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("kSSm { v 20 }\n");
  // Closing flushes the buffered text to disk before the child process reads it.
  f.close();
  const int code = QProcess::execute(QString::fromStdString(Tavro::Test::buildPath("brisel-retouch-harness")),
                                     {QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")),
                                      params, QString::fromStdString(dir.path())});
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(QImage(QString::fromStdString(dir.file("mask.png"))).isNull());
  EXPECT_FALSE(QImage(QString::fromStdString(dir.file("result.png"))).isNull());
}

}  // namespace
