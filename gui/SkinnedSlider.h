#pragma once
// A stock slider with an optional double range laid linearly over its
// integer range; equal double bounds mean that there is none.

#include <QSlider>

namespace Tavro::GUI {

class SkinnedSlider : public QSlider {
  Q_OBJECT
public:
  explicit SkinnedSlider(QWidget* parent = nullptr);
  ~SkinnedSlider() override;

  // Written directly by the rows that own the slider.
  double doubleMinimum = 0.0;
  double doubleMaximum = 0.0;

  bool hasDoubleRange() const { return doubleMinimum != doubleMaximum; }
  double doubleValue() const;
  double valueToDouble(int i) const;
  // Qt's rounding: halves towards positive infinity (2.5 gives 3, -2.5 -2).
  int doubleToValue(double d) const;

signals:
  void valueDoubleChanged(double value);

public slots:
  void setValue(int v);
  void setDoubleValue(double d);

protected:
  void sliderChange(SliderChange change) override;
};

}  // namespace Tavro::GUI
