#pragma once
// The tooltip and status tip of the top-bar buttons that stand for common
// commands, worded the same way in every window and interface language.

class QAbstractButton;

namespace Tavro::GUI {

enum StandardCommand {
  CommandNone = 0,
  CommandOpenImage = 1,
  CommandSaveImage = 2,
  CommandPrint = 3,
  CommandHelp = 4,
  CommandAbout = 5,
  CommandApply = 6,
  CommandPreferences = 7,
  CommandRun = 8,
  CommandCancel = 9,
  CommandUndo = 10,
  CommandRedo = 11,
  CommandWebPage = 12,
  CommandBatch = 13,
  CommandShare = 14,
};

// Clears the button's text and sets the command's tooltip and status tip;
// an unknown id clears all three. A null button is left alone.
void setStandardButtonText(QAbstractButton* button, int id);

}  // namespace Tavro::GUI
