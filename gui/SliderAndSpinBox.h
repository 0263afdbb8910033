#pragma once
// The one-line row of the colour-space sliders: a letter, a colour slider
// showing a two-colour ramp, and a small spin box. The value range is mapped
// onto the slider's own range, so 0 ... 255 runs on a slider of any
// resolution.

#include <QWidget>

class QLabel;
class TavroSpinBox;

namespace Tavro::GUI {

class ColorSliderNew;

class SliderAndSpinBox : public QWidget {
  Q_OBJECT
public:
  explicit SliderAndSpinBox(QWidget* parent = nullptr);
  ~SliderAndSpinBox() override;

  int value() const;
  void setValue(int v);
  void setRange(int min, int max);
  void setText(const QString& text);
  void setColors(const QColor& from, const QColor& to);
  ColorSliderNew* slider() const { return m_slider; }
  TavroSpinBox* spinBox() const { return m_spinBox; }

  int valueToPosition(int v) const;
  int positionToValue(int p) const;

signals:
  void valueChanged(int value);

public slots:
  void OnSliderChanged(int position);
  void OnSpinBoxChanged(int value);

protected:
  bool event(QEvent* e) override;

private:
  void moveSlider(int position);

  int m_minimum = 0;
  int m_valueCount = 100;
  QLabel* m_caption;
  ColorSliderNew* m_slider;
  TavroSpinBox* m_spinBox;
};

}  // namespace Tavro::GUI
