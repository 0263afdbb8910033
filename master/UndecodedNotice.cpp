/*
 * Builds the warning about a partly decoded picture and shows it in a modal box; the text is made
 * apart from the box, so it can be had without widgets.
 */
#include "master/UndecodedNotice.h"

#include "master/Launcher.h"
#include "master/WriteProgress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

namespace Tavro::Master {

std::string undecodedPictureText(const std::string& name, const std::vector<std::string>& undecoded) {
  std::string text = shownInMessage(name) + " is damaged:";
  for (const std::string& what : undecoded) text += "\n" + shownInMessage(what);
  text += "\n\nThe window opens on the picture as far as it could be decoded, and Apply writes only that. The file "
          "itself is never written over with it.";
  return text;
}

void showUndecodedPicture(const std::string& name, const std::vector<std::string>& undecoded) {
  // The cast fails both when no application object exists and when it is a plain QCoreApplication;
  // a QMessageBox needs a QApplication.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QMessageBox box(QMessageBox::Warning, launcherWindowTitle(),
                  QString::fromStdString(undecodedPictureText(name, undecoded)), QMessageBox::Ok);
  box.setObjectName(QStringLiteral("UndecodedPicture"));
  box.exec();
}

}  // namespace Tavro::Master
