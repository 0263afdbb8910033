#pragma once
// Edits one colour component by component: one row per component of a
// colour model (grey, RGB, CMYK or Lab). Shows its current colour in the
// chosen model and reports a new colour with colorChanged when a slider's
// drag ends at a new value.

#include "storage/ColorExchange.h"

#include <QWidget>

#include <array>

class QSpacerItem;
class QVBoxLayout;

namespace Tavro::GUI {

class SliderAndSpinBox;

class ColorSpaceSliders : public QWidget {
  Q_OBJECT
public:
  static constexpr int kRowCount = 4;
  // The model the popup shows when the setting holds none it knows.
  static constexpr int kDefaultModel = 2;

  explicit ColorSpaceSliders(QWidget* parent = nullptr);
  ~ColorSpaceSliders() override;

  int rowCount() const { return m_rowCount; }
  int colorModel() const { return m_colorModel; }
  SliderAndSpinBox* row(int i) const { return m_rows[size_t(i)]; }
  const DataStorage::ColorExchange& currentColor() const { return m_current; }

  // The channel mask of a model code; 0 for codes outside 0 ... 5.
  static quint32 channelMaskOf(int model);
  // Scaled component values: halves go away from zero.
  static int nearest(double v);

signals:
  void colorChanged(Tavro::DataStorage::ColorExchange color);

public slots:
  void setColor(Tavro::DataStorage::ColorExchange color);
  void onSliderAndSpinBoxChanged(int ignored);
  void onColorChanged(Tavro::DataStorage::ColorExchange color);
  void SetSlidersAccordingColorSpace();
  void Retranslate();

private:
  void applyColorModel(int model);
  void updateSliders(const DataStorage::ColorExchange& color);
  QVector<int> rowList() const;
  DataStorage::ColorExchange inModel(const DataStorage::ColorExchange& color) const;

  int m_rowCount = 0;
  std::array<SliderAndSpinBox*, kRowCount> m_rows{};
  QVBoxLayout* m_layout = nullptr;
  std::array<QSpacerItem*, kRowCount + 1> m_spacers{};
  DataStorage::ColorExchange m_current;
  int m_colorModel = kDefaultModel;
  quint32 m_channelMask = 0;
  DataStorage::ColorExchange m_lastReported;
};

}  // namespace Tavro::GUI
