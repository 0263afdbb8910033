#include "gui/QuitDialog.h"

#include "gui/RoundedShadowdedDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalMapper>
#include <QVBoxLayout>

namespace Tavro::GUI {

namespace {
constexpr int kDontApplyGap = 20;
constexpr int kSpacing = 9;

}  // namespace

int quitDialog(QWidget* parent, const QString& documentName) {
  auto* dialog = new RoundedShadowdedDialog(parent, RoundedShadowdedDialog::CloseButton);
  dialog->setWindowTitle(QCoreApplication::translate("QuitDialog", "Attention"));
  auto* apply = new QPushButton(QCoreApplication::translate("QuitDialog", "&Apply"));
  auto* dontApply = new QPushButton(QCoreApplication::translate("QuitDialog", "&Don't apply"));
  auto* cancel = new QPushButton(QCoreApplication::translate("QuitDialog", "Cancel"));
  auto* question = new QLabel(
      documentName.isEmpty()
          ? QCoreApplication::translate("QuitDialog", "Do you want to apply the changes?")
          : QCoreApplication::translate("QuitDialog", "Do you want to apply the changes to %1?").arg(documentName));
  auto* row = new QHBoxLayout();
  row->addWidget(dontApply);
  row->addSpacing(kDontApplyGap);
  row->addStretch();
  row->addWidget(cancel);
  row->addWidget(apply);
  auto* column = new QVBoxLayout();
  column->setSpacing(kSpacing);
  column->addWidget(question);
  column->addLayout(row);
  dialog->setContentLayout(column);
  apply->setFocus(Qt::OtherFocusReason);
  apply->setDefault(true);
  auto* mapper = new QSignalMapper(dialog);
  mapper->setMapping(apply, int(QMessageBox::Save));
  mapper->setMapping(dontApply, int(QMessageBox::Discard));
  mapper->setMapping(cancel, int(QMessageBox::Cancel));
  for (QPushButton* b : {apply, dontApply, cancel})
    QObject::connect(b, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
  QObject::connect(mapper, &QSignalMapper::mappedInt, dialog, &QDialog::done);
  const int code = dialog->exec();
  delete dialog;
  return code == 0 ? int(QMessageBox::Cancel) : code;
}

}  // namespace Tavro::GUI
