#pragma once
// The panel the gradient editor shows in its popup to edit one stop: whether
// the stop sets a colour and which, whether it sets an opacity and how much,
// and where it sits. It holds a copy of the stop's values, which the editor
// writes before calling updateControls, and reports every change with
// ParamsChanged.

#include "storage/ColorExchange.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class TavroSpinBox;

namespace Tavro::GUI {

class ColorPalette;
class ColorSpaceSliders;
class ColorWidget;
class RecentColors;

class GradientContextUI : public QWidget {
  Q_OBJECT
public:
  static constexpr int kRecentCount = 5;

  explicit GradientContextUI(QWidget* parent = nullptr);
  ~GradientContextUI() override;

  void updateControls();

  // The stop's values, in the order a stop holds them.
  float position = 0;
  bool colorFlag = true;
  bool opacityFlag = true;
  int opacity = 100;
  DataStorage::ColorExchange color;
  bool endStop = false;

  QCheckBox* colorCheck() const { return m_colorCheck; }
  QCheckBox* opacityCheck() const { return m_opacityCheck; }
  ColorPalette* palette() const { return m_palette; }
  ColorWidget* well() const { return m_well; }
  RecentColors* recent() const { return m_recent; }
  TavroSpinBox* opacitySpin() const { return m_opacitySpin; }
  TavroSpinBox* positionSpin() const { return m_positionSpin; }
  QLabel* positionLabel() const { return m_positionLabel; }
  ColorSpaceSliders* sliders() const { return m_sliders; }

  // The popup's height for a number of slider rows, at a scale.
  static int popupHeight(int rows, double scale);

signals:
  void ParamsChanged();

public slots:
  void OnParamsChanged();
  void OnColorSelected(Tavro::DataStorage::ColorExchange c);
  void OnColorFinished(Tavro::DataStorage::ColorExchange c);
  void OnColorChanged(Tavro::DataStorage::ColorExchange c);
  void Retranslate();

protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

private:
  void followFlags();
  static DataStorage::ColorExchange asStored(const DataStorage::ColorExchange& c);

  QCheckBox* m_colorCheck;
  ColorPalette* m_palette;
  ColorWidget* m_well;
  RecentColors* m_recent;
  QCheckBox* m_opacityCheck;
  TavroSpinBox* m_opacitySpin;
  TavroSpinBox* m_positionSpin;
  QLabel* m_positionLabel;
  ColorSpaceSliders* m_sliders;
};

}  // namespace Tavro::GUI
