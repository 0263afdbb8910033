/*
 * Asks for a file name in a modal toolkit dialog and widens that dialog so its columns and side
 * bar are not cut. Both public questions go through ask, which differs between them in accept mode
 * and file mode. An event filter runs the fitting on the show event, when the real fonts and sizes
 * are known.
 */
#include "gui/FileDialog.h"

#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace Tavro::GUI {

namespace {

// Fits the dialog each time it is shown: by then the style has polished it
// and set its fonts, and the layout has its sizes.
class FitOnShow : public QObject {
public:
  explicit FitOnShow(QFileDialog* dialog) : QObject(dialog), m_dialog(dialog) { dialog->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_dialog && event->type() == QEvent::Show) fitFileDialog(*m_dialog);
    // False lets the show event go on to the dialog itself.
    return false;
  }

private:
  QFileDialog* m_dialog;
};

QString ask(bool save, QWidget* parent, const QString& title, const QString& directory, const QString& filter) {
  QFileDialog dialog(parent, title, directory, filter);
  // The fitting searches for the dialog's child widgets, which a native dialog would not offer.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The dialog owns the filter as its child, so it goes when the dialog leaves the stack.
  new FitOnShow(&dialog);
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.front();
}

}  // namespace

QString askOpenFileName(QWidget* parent, const QString& title, const QString& directory, const QString& filter) {
  return ask(false, parent, title, directory, filter);
}

QString askSaveFileName(QWidget* parent, const QString& title, const QString& directory, const QString& filter) {
  return ask(true, parent, title, directory, filter);
}

void fitFileDialog(QFileDialog& dialog) {
  dialog.ensurePolished();
  int more = 0;
  for (QTreeView* list : dialog.findChildren<QTreeView*>()) {
    QHeaderView* header = list->header();
    if (!header || list->isHidden()) continue;
    for (int i = 0; i < header->count(); ++i) {
      if (header->isSectionHidden(i)) continue;
      // The style's size for the section's text, margins and sort mark in
      // the header's own font.
      const int wanted = header->sectionSizeHint(i);
      if (wanted > header->sectionSize(i)) header->resizeSection(i, wanted);
    }
    // Every column in the list's width.
    more = std::max(more, header->length() - list->viewport()->width());
  }
  // The side bar's places ("Computer") whole.
  int side = 0;
  auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  if (places && !places->isHidden() && places->model() && places->model()->rowCount() > 0) {
    const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth();
    side = std::max(0, wanted - places->width());
  }
  if (more <= 0 && side <= 0) return;
  int width = dialog.width() + std::max(more, 0) + side;
  if (const QScreen* screen = dialog.screen()) width = std::min(width, screen->availableGeometry().width());
  // The dialog grows or stays as it is; a screen narrower than the wanted width never shrinks it.
  if (width > dialog.width()) dialog.resize(width, dialog.height());
  if (side > 0)
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"))) {
      QList<int> sizes = splitter->sizes();
      if (sizes.size() == 2) {
        // The first pane gets the added width by name of its index, or the splitter would share it
        // with the file list.
        sizes[0] += side;
        splitter->setSizes(sizes);
      }
    }
}

}  // namespace Tavro::GUI
