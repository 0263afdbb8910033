#pragma once
// The ICC profile files (.icc or .icm, any case) below a folder, sorted by
// path so that every run meets them in one order.

#include <QDirIterator>
#include <QString>

#include <algorithm>
#include <vector>

namespace Tavro::Test {

inline std::vector<QString> iccFilesBelow(const QString& root) {
  std::vector<QString> files;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    if (f.endsWith(QLatin1String(".icc"), Qt::CaseInsensitive) ||
        f.endsWith(QLatin1String(".icm"), Qt::CaseInsensitive))
      files.push_back(f);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace Tavro::Test
