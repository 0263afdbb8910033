#pragma once
// The compact parameter row of the newer panels: caption and spin box on one
// line, a slider under them. The slider holds a position that a pluggable
// scale maps to and from the value. While the slider is dragged the row
// reports only when the drag rests (256 ms), and a final value when the drag
// or the typing ends.

#include "gui/RestTimer.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TavroSpinBox;

namespace Tavro::GUI {

class GeneralSlider;

// The generated form; object names as style sheets and tests find them.
class ParamClass {
public:
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QLabel* label = nullptr;
  TavroSpinBox* spinBox = nullptr;
  GeneralSlider* slider = nullptr;

  void setupUi(QWidget* widget);
};

class Param : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int value READ value WRITE setValue)
  Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
public:
  // The value-to-slider mapping: linear over the two ranges.
  class DrawingScaleBase {
  public:
    DrawingScaleBase() = default;
    DrawingScaleBase(int sliderSteps, int valueCount, int minimumValue);
    virtual ~DrawingScaleBase();
    virtual int ValueToSlider(int value) const;
    virtual int SliderToValue(int position) const;

    int sliderSteps() const { return m_sliderSteps; }
    int valueCount() const { return m_valueCount; }
    int minimumValue() const { return m_minimum; }

  protected:
    int m_sliderSteps = 0;
    int m_valueCount = 0;
    int m_minimum = 0;
  };

  explicit Param(QWidget* parent = nullptr);
  ~Param() override;

  int value() const;
  int minimum() const;
  void setMinimum(int v);
  int maximum() const;
  void setMaximum(int v);
  int singleStep() const;
  void setSingleStep(int v);
  QString prefix() const;
  void setPrefix(const QString& s);
  QString suffix() const;
  void setSuffix(const QString& s);

  void setRange(int min, int max);
  void setText(const QString& text);
  void setValue(int v);

  const DrawingScaleBase& scale() const { return *m_scale; }
  const ParamClass& form() const { return *m_ui; }
  const RestTimer& restTimer() const { return m_rest; }
  int lastReported() const { return m_lastReported; }

  // Halves away from zero.
  static int nearest(double x);

signals:
  void valueChanged(int value);
  void finalizedValue(int value);

public slots:
  void OnSliderChanged(int position);
  void OnSliderFinalized(int position);
  void OnSpinBoxChanged(int value);
  void OnSpinBoxFinalized(int value);

protected:
  void timerEvent(QTimerEvent* e) override;

private:
  bool sliderDragged() const;

  DrawingScaleBase* m_scale;
  ParamClass* m_ui;
  bool m_deferWhileDragging = true;
  RestTimer m_rest;
  int m_lastReported = kNothingReported;
};

}  // namespace Tavro::GUI
