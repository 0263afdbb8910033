#pragma once
// The colour chooser of the tool options: one current colour in a large
// cell, changed through named cosmetic tone sets, a hue and lightness
// spectrum, black and white patches, a lightness strip built around the
// current colour, and an outside eye-dropper that the cell starts.

#include "retouch/panel/ToneSet.h"
#include "storage/ColorExchange.h"

#include <QColor>
#include <QCursor>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QListWidgetItem;

namespace Ui {
class TonePaletteClass;
}

class TonePalette : public QWidget {
  Q_OBJECT
public:
  explicit TonePalette(QWidget* parent = nullptr);
  ~TonePalette() override;

  void setToneSets(const QList<ToneSet>& sets);
  void setColor(const QColor& color);
  QColor color() const;

  double gradientStop() const { return m_gradientStop; }
  QColor lightColor() const { return m_lightColor; }
  QColor baseColor() const { return m_baseColor; }
  QColor darkColor() const { return m_darkColor; }
  const Ui::TonePaletteClass& form() const { return *m_ui; }

  // The texts of the interface language, and what the form's own controls report.
  void Retranslate();
  void toneSetChanged(int index);
  void itemClicked(QListWidgetItem* item);
  void colorSelected(Tavro::DataStorage::ColorExchange color);
  void colorChanged(int rgba);
  void emitPicker();

signals:
  void pickerClicked(QAbstractButton* pickButton);
  void valueChanged();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QColor stripColorAt(double t) const;

  std::unique_ptr<Ui::TonePaletteClass> m_ui;
  QList<ToneSet> m_sets;
  QCursor m_pickCursor;
  QPixmap m_frame;
  double m_gradientStop = 0.5;
  QColor m_lightColor;
  QColor m_baseColor;
  QColor m_darkColor;
};
