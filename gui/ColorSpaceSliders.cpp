/*
 * Maps a colour to slider rows and back. applyColorModel picks the model, lays out its rows and
 * fills them from m_current; updateSliders only refreshes the values of the rows in use. When a
 * slider reports a finished value, the components are read back from the rows, stored in m_current
 * and sent out if they differ from the last report. Colours of another model pass through inModel
 * first, so component n belongs to the n-th entry of rowList.
 */
#include "gui/ColorSpaceSliders.h"

#include "core/AppServices.h"
#include "gui/ColorSet.h"
#include "gui/ColorSliderNew.h"
#include "gui/SliderAndSpinBox.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace Tavro::GUI {

namespace {
// Indexed by model code. The set bits give the number of components, here 0, 1, 3, 4, 3 and 1, and
// rowList and applyColorModel choose rows by that count.
constexpr quint32 kMasks[] = {0x0, 0x2, 0x1C, 0x1E0, 0xE00, 0x1000};
constexpr int kModelCount = 6;
constexpr int kPercent = 100;
constexpr int kByte = 255;
// Lab a and b are held as 0 to 1 but shown as -128 to 127: 0.25 becomes 64 - 128 = -64, and
// reading -64 back gives 64 / 255.
constexpr int kLabOffset = 128;
const QString kSettingKey = QStringLiteral("colorSpaceForPopup");

struct RowLook {
  const char* caption;
  Qt::GlobalColor from;
  Qt::GlobalColor to;
};
const RowLook kGreyRow{"L", Qt::black, Qt::white};
const RowLook kRgbRows[] = {{"R", Qt::black, Qt::red}, {"G", Qt::black, Qt::green}, {"B", Qt::black, Qt::blue}};
const RowLook kCmykRows[] = {{"C", Qt::white, Qt::cyan},
                             {"M", Qt::white, Qt::magenta},
                             {"Y", Qt::white, Qt::yellow},
                             {"K", Qt::white, Qt::black}};
const RowLook kLabRows[] = {{"L", Qt::black, Qt::white}, {"a", Qt::green, Qt::magenta}, {"b", Qt::blue, Qt::yellow}};

int bitCount(quint32 m) {
  return __builtin_popcount(m);
}
}  // namespace

quint32 ColorSpaceSliders::channelMaskOf(int model) {
  return model >= 0 && model < kModelCount ? kMasks[model] : 0;
}

int ColorSpaceSliders::nearest(double v) {
  // The conversion to int cuts towards zero, so the half is added on the value's own side: 127.5
  // gives 128 and -2.5 gives -3.
  return int(v < 0 ? v - 0.5 : v + 0.5);
}

ColorSpaceSliders::ColorSpaceSliders(QWidget* parent) : QWidget(parent) {
  DataStorage::registerColorExchangeMetaType();
  DataStorage::ColorExchange foreground;
  {
    // Held only while building: the last holder's release writes the set
    // back.
    std::shared_ptr<ColorSet> set = ColorSet::instance();
    foreground = set->foreground();
  }
  m_layout = new QVBoxLayout(this);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    m_rows[i] = new SliderAndSpinBox(this);
    m_layout->addWidget(m_rows[i]);
  }
  int model = foreground.model;
  // Model 0 with extra 0 starts the rows at white in RGB; with any other extra the value is kept
  // and shown in the grey row.
  if (model == 0) {
    if (foreground.extra == 0) {
      foreground = DataStorage::ColorExchange(QColor(Qt::white));
      model = 2;
    } else {
      model = 1;
    }
  }
  applyColorModel(model);
  updateSliders(foreground);
  // Connected after the rows are filled, so the initial values cannot come back as user edits.
  for (SliderAndSpinBox* r : m_rows)
    connect(r->slider(), &GeneralSlider::finalizedValue, this, &ColorSpaceSliders::onSliderAndSpinBoxChanged);
  // The signal is looked up by name at run time, because a plain QCoreApplication does not declare
  // it.
  if (QCoreApplication* app = QCoreApplication::instance())
    if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
      connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
  Retranslate();
}

ColorSpaceSliders::~ColorSpaceSliders() {
  for (QSpacerItem*& s : m_spacers) {
    // A layout deletes the items it still holds, so each spacer is taken out before it is deleted
    // here. The rows are child widgets and go with this one.
    if (s && m_layout) m_layout->removeItem(s);
    delete s;
    s = nullptr;
  }
}

QVector<int> ColorSpaceSliders::rowList() const {
  switch (bitCount(m_channelMask)) {
  case 3: return {0, 1, 2};
  case 4: return {0, 1, 2, 3};
  // A single component uses the second of the four rows, so callers must go through this list and
  // not take the component number as the row number.
  default: return {1};
  }
}

DataStorage::ColorExchange ColorSpaceSliders::inModel(const DataStorage::ColorExchange& color) const {
  // Only the four colour models convert; single-channel and index values
  // are shown as they are.
  if (color.model == m_colorModel || m_colorModel < 1 || m_colorModel > 4) return color;
  DataStorage::ColorExchange target = DataStorage::ColorExchange::fromPixel(
      DataStorage::PixelFormat(DataStorage::ChannelSet(m_channelMask), DataStorage::kTypeF32), CMM::ProfilePtr(),
      nullptr);
  color.convertTo(target);
  return target;
}

// The model and mask are set first because rowList and inModel read them. All rows are hidden,
// then fill shows those the model needs. Values come from m_current, which the constructor has not
// set yet, so it calls updateSliders afterwards.
void ColorSpaceSliders::applyColorModel(int model) {
  m_colorModel = model;
  m_channelMask = channelMaskOf(model);
  for (QSpacerItem*& s : m_spacers) {
    if (s) {
      m_layout->removeItem(s);
      delete s;
      s = nullptr;
    }
  }
  for (SliderAndSpinBox* r : m_rows) {
    r->blockSignals(true);
    r->hide();
  }
  const QVector<int> rows = rowList();
  const int k = bitCount(m_channelMask);
  if (k == 3 || k == 4) {
    // The layout always holds all four rows, hidden or not, so even positions put a spacer before
    // each row in use and one after the last. For three rows the positions are 0, 2, 4 and 6, the
    // last just before the hidden fourth row.
    for (int i = 0; i <= k; ++i) {
      m_spacers[size_t(i)] = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
      m_layout->insertItem(2 * i, m_spacers[size_t(i)]);
    }
  }
  const DataStorage::ColorExchange c = inModel(m_current);
  auto fill = [&](int rowIndex, const RowLook* look, int lo, int hi, int value) {
    SliderAndSpinBox* r = m_rows[size_t(rowIndex)];
    if (look) {
      r->setText(QString::fromLatin1(look->caption));
      r->setColors(QColor(look->from), QColor(look->to));
    }
    r->setRange(lo, hi);
    r->setValue(value);
    r->show();
  };
  switch (model) {
  case 0:
  case 1:
    fill(1, &kGreyRow, 0, kPercent, nearest(double(c.components[0]) * kPercent));
    m_rowCount = 1;
    break;
  case 2:
    for (int i = 0; i < 3; ++i) fill(i, &kRgbRows[i], 0, kByte, nearest(double(c.components[i]) * kByte));
    m_rowCount = 3;
    break;
  case 3:
    for (int i = 0; i < 4; ++i) fill(i, &kCmykRows[i], 0, kPercent, nearest(double(c.components[i]) * kPercent));
    m_rowCount = 4;
    break;
  case 4:
    fill(0, &kLabRows[0], 0, kPercent, nearest(double(c.components[0]) * kPercent));
    for (int i = 1; i < 3; ++i)
      fill(i, &kLabRows[i], -kLabOffset, kByte - kLabOffset, nearest(double(c.components[i]) * kByte) - kLabOffset);
    m_rowCount = 3;
    break;
  case 5: fill(1, nullptr, 0, kPercent, nearest(double(c.components[0]) * kPercent)); break;
  default: break;
  }
  for (SliderAndSpinBox* r : m_rows) r->blockSignals(false);
}

void ColorSpaceSliders::updateSliders(const DataStorage::ColorExchange& color) {
  if (m_colorModel < 1 || m_colorModel > 4) return;
  const QVector<int> rows = rowList();
  const DataStorage::ColorExchange c = inModel(color);
  for (int n = 0; n < rows.size(); ++n) {
    SliderAndSpinBox* r = m_rows[size_t(rows[n])];
    const double v = c.components[n];
    int value;
    if (m_colorModel == 2)
      value = nearest(v * kByte);
    else if (m_colorModel == 4 && n > 0)
      value = nearest(v * kByte) - kLabOffset;
    else
      value = nearest(v * kPercent);
    // The earlier state is put back instead of plain unblocking, so a block set by a caller
    // survives.
    const bool was = r->blockSignals(true);
    r->setValue(value);
    r->blockSignals(was);
  }
}

void ColorSpaceSliders::setColor(DataStorage::ColorExchange color) {
  m_current = color;
  updateSliders(color);
}

// Shows the colour without storing it in m_current, unlike setColor.
void ColorSpaceSliders::onColorChanged(DataStorage::ColorExchange color) {
  updateSliders(color);
}

// The argument is not used: every component is read again from its row, so the result has the
// precision of the rows. An RGB row at 128 gives 128 / 255, about 0.502. m_current supplies only
// what the rows do not hold.
void ColorSpaceSliders::onSliderAndSpinBoxChanged(int) {
  if (m_colorModel < 1 || m_colorModel > 4) return;
  const QVector<int> rows = rowList();
  DataStorage::ColorExchange c = inModel(m_current);
  for (int n = 0; n < rows.size(); ++n) {
    const int v = m_rows[size_t(rows[n])]->value();
    float component;
    if (m_colorModel == 2)
      component = float(v) / kByte;
    else if (m_colorModel == 4 && n > 0)
      component = float(v + kLabOffset) / kByte;
    else
      component = float(v) / kPercent;
    c.components[n] = component;
  }
  m_current = c;
  if (!DataStorage::ColorExchange::isEqual(m_current, m_lastReported, true)) {
    m_lastReported = m_current;
    emit colorChanged(m_current);
  }
}

void ColorSpaceSliders::SetSlidersAccordingColorSpace() {
  int model = kDefaultModel;
  if (AppServices* app = AppServices::current())
    model = app->settings(QString()).value(kSettingKey, kDefaultModel).toInt();
  // The table has six models; anything else shows the default.
  if (model < 0 || model >= kModelCount) model = kDefaultModel;
  // NoContextMenu leaves the request to the parent widget; CustomContextMenu makes this widget
  // emit customContextMenuRequested.
  setContextMenuPolicy(model == 1 ? Qt::NoContextMenu : Qt::CustomContextMenu);
  applyColorModel(model);
}

void ColorSpaceSliders::Retranslate() {
  const QString tip = QCoreApplication::translate("ColorComponentClass", "ColorComponent_Sliders_HINT");
  for (SliderAndSpinBox* r : m_rows) r->setStatusTip(tip);
}

}  // namespace Tavro::GUI
