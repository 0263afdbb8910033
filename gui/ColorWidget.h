#pragma once
// The colour well: holds one colour value of any model, shows it as the
// monitor renders it, opens the colour dialog, takes colours dropped from
// other colour controls of this process, and can be cleared to show no
// colour (clearing hides the colour but keeps the value). The style draws it.

#include "gui/ColorFrame.h"
#include "gui/DefaultColorDialog.h"
#include "gui/IColorExchanger.h"
#include "storage/ColorExchange.h"

#include <QWidget>

namespace Tavro::GUI {

class ColorWidget : public QWidget, public IColorExchanger {
  Q_OBJECT
  Q_INTERFACES(Tavro::GUI::IColorExchanger)
public:
  explicit ColorWidget(QWidget* parent = nullptr);
  ~ColorWidget() override;

  void setFrame(const ColorFrame& frame);
  ColorFrame frame() const;
  void clear();
  bool getColor(int what, const void* context, DataStorage::ColorExchange* out) const override;
  const DataStorage::ColorExchange& color() const { return m_color; }
  QColor displayColor() const { return m_displayColor; }
  bool showsColor() const { return m_displayColor.alpha() != 0; }

  // Replaceable so that tests and hosts can answer without a modal dialog.
  static ColorDialogHook dialogHook;

  // Set by owners after construction.
  bool clearable = true;
  int id = -1;
  // 0: a left click (on release) opens the dialog; 1: a left press selects
  // and a double click opens it; other: a left press selects.
  int clickMode = 1;

signals:
  void colorSelected(Tavro::DataStorage::ColorExchange color);
  void colorChanged(Tavro::DataStorage::ColorExchange color);
  void colorDropped();
  void colorHoverEnter(Tavro::DataStorage::ColorExchange color);
  void colorHoverLeave();
  void changed(int id);

public slots:
  void setColor(Tavro::DataStorage::ColorExchange color);
  void callColorDlg();
  void onColorSelected(Tavro::DataStorage::ColorExchange color);

protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void enterEvent(QEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

private:
  QColor m_displayColor;
  DataStorage::ColorExchange m_color;
  ColorFrame m_frame;
};

}  // namespace Tavro::GUI
