#include "gui/ColorSliderNew.h"
#include "gui/SliderAndSpinBox.h"
#include "gui/TavroSpinBox.h"

#include "WidgetTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Tavro::GUI::SliderAndSpinBox;

TEST(SliderAndSpinBox, MapsTheValueRangeOntoTheSlider) {
  SliderAndSpinBox row;
  row.setRange(0, 255);
  ASSERT_EQ(row.slider()->maximum(), 99);
  QSignalSpy changed(&row, &SliderAndSpinBox::valueChanged);
  row.slider()->setValue(99);
  EXPECT_EQ(row.value(), 255);
  row.slider()->setValue(50);
  EXPECT_EQ(row.value(), 129);  // 50 * 255 / 99 = 128.79
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed.at(1).at(0).toInt(), 129);
}

TEST(SliderAndSpinBox, SpinBoxStepInsideOnePositionIsSilent) {
  SliderAndSpinBox row;
  row.setRange(0, 255);
  row.setValue(0);
  QSignalSpy changed(&row, &SliderAndSpinBox::valueChanged);
  row.spinBox()->spinBox()->setValue(1);
  EXPECT_EQ(row.slider()->value(), 0);
  EXPECT_EQ(changed.count(), 0);
  row.spinBox()->spinBox()->setValue(200);
  EXPECT_EQ(row.slider()->value(), 78);  // 200 / 2.5758 = 77.6
  EXPECT_EQ(changed.count(), 1);
}

TEST(SliderAndSpinBox, SetValueIsSilent) {
  SliderAndSpinBox row;
  row.setRange(0, 255);
  QSignalSpy changed(&row, &SliderAndSpinBox::valueChanged);
  row.setValue(128);
  EXPECT_EQ(row.slider()->value(), 50);
  EXPECT_EQ(changed.count(), 0);
}

TEST(SliderAndSpinBox, OnePositionSliderMapsToTheMinimum) {
  SliderAndSpinBox row;
  row.setRange(10, 20);
  row.slider()->setRange(0, 0);
  EXPECT_EQ(row.valueToPosition(15), 0);
  EXPECT_EQ(row.positionToValue(0), 10);
  row.setRange(5, 5);
  row.slider()->setRange(0, 99);
  EXPECT_EQ(row.valueToPosition(5), 0);
}

}  // namespace
