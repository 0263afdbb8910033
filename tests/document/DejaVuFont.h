#pragma once
// The text layer tests' font: DejaVu Sans loaded by file, so that their
// text lays out alike wherever they run.

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace Tavro::Test {

// The family of the font, loaded once; empty where the file is missing.
inline QString dejaVu() {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const QStringList f = QFontDatabase::applicationFontFamilies(id);
    return f.isEmpty() ? QString() : f.first();
  }();
  return family;
}

}  // namespace Tavro::Test
