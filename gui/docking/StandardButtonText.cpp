/*
 * Looks up a command's texts in a static table and puts the translations on a button. The
 * translation happens at call time, so after a change of language the function has to be called
 * again.
 */
#include "gui/docking/StandardButtonText.h"

#include "core/Product.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace Tavro::GUI {

namespace {
// The table's rows are indexed by StandardCommand, so their order must follow the enum's values; a
// row inserted in the middle would shift the texts of the commands after it.
struct CommandText {
  const char* tooltip;
  const char* statusTip;
};

// Marked for the translation tools in the contexts they are looked up in.
const CommandText kCommands[] = {
    {"", ""},
    {QT_TRANSLATE_NOOP("CommonText", "Load image from file"), QT_TRANSLATE_NOOP("CommonText", "LoadImage_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Save result image into file"), QT_TRANSLATE_NOOP("CommonText", "SaveImage_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Print result image on printer"), QT_TRANSLATE_NOOP("CommonText", "Print_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Help"), QT_TRANSLATE_NOOP("CommonText", "Help_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "About the program"), QT_TRANSLATE_NOOP("CommonText", "Info_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Apply the result to the image"), QT_TRANSLATE_NOOP("CommonText", "Apply_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Preferences"), QT_TRANSLATE_NOOP("CommonText", "BTN_OPTION_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Run"), QT_TRANSLATE_NOOP("CommonText", "Run_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Cancel the result"), QT_TRANSLATE_NOOP("CommonText", "Cancel_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Undo"), QT_TRANSLATE_NOOP("CommonText", "BTN_UNDO_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Redo"), QT_TRANSLATE_NOOP("CommonText", "BTN_REDO_HINT")},
    {QT_TRANSLATE_NOOP("MacMenu", "%1 home page..."), nullptr},
    {QT_TRANSLATE_NOOP("CommonText", "Batch processing"), QT_TRANSLATE_NOOP("CommonText", "BTN_BATCH_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Share"), QT_TRANSLATE_NOOP("CommonText", "BTN_SHARE_HINT")},
};
// With 15 rows the last valid id is 14, CommandShare; an id of 15 leaves both strings empty.
constexpr int kCommandCount = int(sizeof(kCommands) / sizeof(kCommands[0]));
}  // namespace

void setStandardButtonText(QAbstractButton* button, int id) {
  if (!button) return;
  QString tooltip, statusTip;
  if (id == CommandWebPage) {
    // This row is looked up in its own context and has a placeholder for the product name. Its
    // status tip is null in the table and stays empty on the button.
    tooltip = QCoreApplication::translate("MacMenu", kCommands[id].tooltip, nullptr, -1)
                  .arg(QString::fromLatin1(Tavro::productName));
  } else if (id > CommandNone && id < kCommandCount) {
    tooltip = QCoreApplication::translate("CommonText", kCommands[id].tooltip, nullptr, -1);
    statusTip = QCoreApplication::translate("CommonText", kCommands[id].statusTip, nullptr, -1);
  }
  button->setText(QString());
  button->setToolTip(tooltip);
  button->setStatusTip(statusTip);
}

}  // namespace Tavro::GUI
