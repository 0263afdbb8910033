#pragma once
// The modal colour dialog of the colour button and the colour well. On OK it
// reports the chosen colour (transparent when the dialog holds no valid one)
// to its parent's onColorSelected slot; Cancel reports nothing.

#include "storage/ColorExchange.h"

#include <QColorDialog>

namespace Tavro::GUI {

class DefaultColorDialog : public QColorDialog {
  Q_OBJECT
public:
  DefaultColorDialog(const QColor& initial, QWidget* parent, const QString& title);
  ~DefaultColorDialog() override;

signals:
  void colorSelected(Tavro::DataStorage::ColorExchange color);

public:
  void done(int result) override;
};

// How the colour controls open a dialog: (colour, calling widget, title).
using ColorDialogHook = void (*)(const DataStorage::ColorExchange&, QWidget*, const QString&);

// Runs a DefaultColorDialog modally for the widget.
void defaultColorDialogHook(const DataStorage::ColorExchange& color, QWidget* widget, const QString& title);

}  // namespace Tavro::GUI
