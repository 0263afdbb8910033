/*
 * Keeps the current colour in the cell toneColorW, which the swatches, the spectrum, the patches,
 * the strip and setColor write to. The cell's change signal leads to colorChanged, which rebuilds
 * the lightness strip and emits valueChanged. A press on the strip goes round that path, so the
 * strip stays put while the colour moves along it. The tone sets live in m_sets, and the combo
 * box's index picks the one whose swatches are drawn.
 */
#include "retouch/panel/TonePalette.h"

#include "gui/ColorFrame.h"
#include "retouch/panel/LanguageWatch.h"
#include "retouch/panel/ui_TonePalette.h"
#include "storage/QImageConversion.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

// The swatch frame and the eye-dropper cursor live in this library's own
// bundle; a static library keeps its initialiser only when someone calls it.
static void initPictures() {
  // The macro declares the initialiser at this scope, so the function has to stay outside any
  // namespace.
  Q_INIT_RESOURCE(retouch_pictures);
}

namespace {

constexpr const char* kFramePath = ":/png/Resources/ToneFrame.png";
// The frame picture's size, used when the picture is missing.
constexpr int kFrameWidth = 42;
constexpr int kFrameHeight = 43;
constexpr const char* kPickCursor = "EyeDrop_32x32.png";
constexpr int kPickHotX = 2;
constexpr int kPickHotY = 15;
// The spectrum shows lightness from 1 - margin at the top to margin at the bottom.
constexpr float kSpectrumMargin = 0.2f;
constexpr int kSpectrumBorderGrey[3] = {131, 130, 129};
// The strip spans lightness m - 0.2 to m + 0.2 around the clamped lightness m.
constexpr double kStripHalfSpan = 0.2;
// Clamping to this band keeps both ends of the strip within 0 to 1, the range fromHslF takes:
// lightness 0.9 gives m = 0.8 and ends at 1.0 and 0.6.
constexpr double kStripLow = 0.2;
constexpr double kStripHigh = 0.8;
// Lightness outside this band gets a strip without a middle stop.
constexpr double kNearBlack = 0.01;
constexpr double kNearWhite = 0.99;
// A pick this close to an end or to the stop takes that colour exactly.
constexpr double kSnap = 0.01;
constexpr int kColorRole = Qt::UserRole;

QString rgbText(const QColor& c) {
  return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

QString greyText(const QColor& c) {
  return QStringLiteral("rgb(%1,%1,%1)").arg(c.lightness());
}

QColor mix(const QColor& a, const QColor& b, double u) {
  return QColor::fromRgbF(a.redF() * (1.0 - u) + b.redF() * u, a.greenF() * (1.0 - u) + b.greenF() * u,
                          a.blueF() * (1.0 - u) + b.blueF() * u);
}

}  // namespace

TonePalette::TonePalette(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::TonePaletteClass>()) {
  initPictures();
  Tavro::DataStorage::registerColorExchangeMetaType();
  m_ui->setupUi(this);
  m_ui->toneListW->viewport()->setBackgroundRole(QPalette::Window);
  m_ui->comboSetList->setIconSize(QSize(0, 0));
  connect(m_ui->comboSetList, qOverload<int>(&QComboBox::currentIndexChanged), this, &TonePalette::toneSetChanged);

  m_frame = QPixmap(QString::fromLatin1(kFramePath));
  // The same fallback as in toneSetChanged, so the icon size equals that of the swatches drawn
  // there.
  const QSize frameSize = m_frame.isNull() ? QSize(kFrameWidth, kFrameHeight) : m_frame.size();
  m_ui->toneListW->setViewMode(QListView::IconMode);
  m_ui->toneListW->setIconSize(frameSize);
  m_ui->toneListW->setSelectionRectVisible(false);
  Tavro::Style::setButtonShape(m_ui->toneListW->verticalScrollBar(), Tavro::Style::Shape::ScrollMidi);
  connect(m_ui->toneListW, &QListWidget::itemClicked, this, &TonePalette::itemClicked);

  colorButton* cell = m_ui->toneColorW;
  cell->setAlphaEnabled(false);
  cell->setClickMode(1);
  {
    const QSignalBlocker block(cell);
    cell->setColor(QColor(Qt::white));
  }
  // Called by hand because the cell is not connected yet; this gives the strip its first gradient,
  // from white down to lightness 0.6.
  colorChanged(0);
  connect(cell, &colorButton::valueChanged, this, &TonePalette::colorChanged);
  connect(cell, &colorButton::clicked, this, &TonePalette::emitPicker);

  Tavro::GUI::ColorFrame border;
  border.frameColor = QColor(kSpectrumBorderGrey[0], kSpectrumBorderGrey[1], kSpectrumBorderGrey[2]);
  border.frameWidth = 0;
  border.cornerRadius = 0;
  border.sunken = 0;
  border.innerFrame = 1;
  m_ui->tonePaletteW->setLightnessMargin(kSpectrumMargin);
  m_ui->tonePaletteW->setFrame(border);
  connect(m_ui->tonePaletteW, &Tavro::GUI::ColorPalette::colorSelected, this, &TonePalette::colorSelected);

  m_pickCursor = Tavro::DataStorage::loadCursor(kPickCursor, kPickHotX, kPickHotY);
  for (QWidget* w : {static_cast<QWidget*>(m_ui->toneBlackW), static_cast<QWidget*>(m_ui->toneWhiteW),
                     static_cast<QWidget*>(m_ui->toneNeigbourW)}) {
    w->setCursor(m_pickCursor);
    w->installEventFilter(this);
  }

  connect(new Tavro::Document::Filters::LanguageWatch(this), &Tavro::Document::Filters::LanguageWatch::languageChanged,
          this, &TonePalette::Retranslate);
}

// Defined here, where the form's class is complete, because the unique_ptr has to delete it.
TonePalette::~TonePalette() = default;

void TonePalette::setToneSets(const QList<ToneSet>& sets) {
  // Stored before the combo box is touched: QComboBox selects the first item added to an empty
  // box, and that already makes toneSetChanged read m_sets.
  m_sets = sets;
  QComboBox* combo = m_ui->comboSetList;
  combo->setCurrentIndex(-1);
  combo->clear();
  for (const ToneSet& set : m_sets)
    combo->addItem(QCoreApplication::translate("Tones", set.name.toLatin1().constData()));
  combo->setCurrentIndex(0);
}

void TonePalette::setColor(const QColor& color) {
  m_ui->toneColorW->setColor(color);
}

QColor TonePalette::color() const {
  return m_ui->toneColorW->color();
}

void TonePalette::Retranslate() {
  m_ui->labelSetName->setText(QCoreApplication::translate("TonePaletteClass", "Set"));
  QComboBox* combo = m_ui->comboSetList;
  // Renames the items in place, so the chosen set and its swatches stay. The lookup starts from
  // the name in m_sets, not from the shown text, which may already be a translation.
  for (int i = 0; i < m_sets.size() && i < combo->count(); ++i)
    combo->setItemText(i, QCoreApplication::translate("Tones", m_sets[i].name.toLatin1().constData()));
}

void TonePalette::toneSetChanged(int index) {
  if (index < 0 || index >= m_sets.size()) return;
  QListWidget* list = m_ui->toneListW;
  list->clear();
  const QSize frameSize = m_frame.isNull() ? QSize(kFrameWidth, kFrameHeight) : m_frame.size();
  QPixmap swatch(frameSize);
  // The colour square sits inside the frame's transparent window.
  const QRect inner = QRect(QPoint(0, 0), frameSize).adjusted(1, 2, -2, -2);
  for (const QColor& c : m_sets[index].colors) {
    swatch.fill(Qt::transparent);
    {
      // The inner scope ends the painter before the pixmap is copied into the icon.
      QPainter p(&swatch);
      // With a 42 x 43 frame, inner is 39 x 39 pixels from (1, 2); the frame is drawn afterwards
      // so that it covers the square's edges.
      p.fillRect(inner, c);
      if (!m_frame.isNull()) p.drawPixmap(0, 0, m_frame);
    }
    auto* item = new QListWidgetItem(QIcon(swatch), QString());
    // Enabled but not selectable: a click is still reported, yet no swatch stays highlighted.
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(kColorRole, c);
    list->addItem(item);
  }
  list->scrollToTop();
}

void TonePalette::itemClicked(QListWidgetItem* item) {
  if (!item) return;
  const QVariant v = item->data(kColorRole);
  QColor c;
  if (v.canConvert<QColor>()) c = v.value<QColor>();
  m_ui->toneColorW->setColor(c);
}

void TonePalette::colorSelected(Tavro::DataStorage::ColorExchange color) {
  m_ui->toneColorW->setColor(color.toQColor());
}

void TonePalette::colorChanged(int) {
  const QColor c = m_ui->toneColorW->color();
  // A grey has hue -1, which fromHslF accepts, so its strip is grey too.
  const double h = c.hslHueF();
  const double s = c.hslSaturationF();
  const double l = c.lightnessF();
  const double m = std::clamp(l, kStripLow, kStripHigh);
  // Where the colour's own lightness falls on a strip running from m + 0.2 at 0 down to m - 0.2 at
  // 1. Lightness 0.5 gives 0.5; lightness 0.9 gives m = 0.8 and (0.2 + 0.8 - 0.9) / 0.4 = 0.25.
  // The result stays within 0 to 1.
  m_gradientStop = (kStripLow + m - l) / (2.0 * kStripHalfSpan);
  m_lightColor = QColor::fromHslF(h, s, m + kStripHalfSpan, 1.0);
  m_baseColor = c;
  m_baseColor.setAlphaF(1.0);
  m_darkColor = QColor::fromHslF(h, s, m - kStripHalfSpan, 1.0);

  // QString::number writes a decimal point whatever the locale, as the style sheet needs. Only
  // this text is rounded; stripColorAt uses the full value.
  const QString stop = QString::number(m_gradientStop, 'f', 2);
  QString sheet;
  // Near black or white the middle stop all but meets an end (lightness 0 puts it at 1), so two
  // stops are enough.
  if (l >= kNearBlack && l <= kNearWhite) {
    sheet =
        QStringLiteral("QFrame:enabled { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:%2 %3, "
                       "stop:1 %4); }")
            .arg(rgbText(m_lightColor), stop, rgbText(m_baseColor), rgbText(m_darkColor)) +
        QStringLiteral("QFrame:disabled { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:%2 %3, "
                       "stop:1 %4); }")
            .arg(greyText(m_lightColor), stop, greyText(m_baseColor), greyText(m_darkColor));
  } else {
    sheet =
        QStringLiteral("QFrame:enabled { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); }")
            .arg(rgbText(m_lightColor), rgbText(m_darkColor)) +
        QStringLiteral("QFrame:disabled { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); }")
            .arg(greyText(m_lightColor), greyText(m_darkColor));
  }
  m_ui->toneNeigbourW->setStyleSheet(sheet);
  emit valueChanged();
}

// Relies on sender(), so it reports a button only when run by that button's signal; a direct call
// with no sender emits nothing.
void TonePalette::emitPicker() {
  if (auto* button = qobject_cast<QAbstractButton*>(sender())) emit pickerClicked(button);
}

// Gives the colour the gradient shows at t, which the caller keeps within 0 to 1. With the stop at
// 0.25, t = 0.625 lies halfway from the base to the dark colour. The snap tests come first and
// also prevent a division by zero: with the stop at 1, any t below it takes the first mix, and t =
// 1 has already returned.
QColor TonePalette::stripColorAt(double t) const {
  const double p = m_gradientStop;
  if (std::fabs(t) < kSnap) return m_lightColor;
  if (std::fabs(t - p) < kSnap) return m_baseColor;
  if (std::fabs(t - 1.0) < kSnap) return m_darkColor;
  if (t < p) return mix(m_lightColor, m_baseColor, t / p);
  return mix(m_baseColor, m_darkColor, (t - p) / (1.0 - p));
}

bool TonePalette::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
  if (watched == m_ui->toneWhiteW) {
    m_ui->toneColorW->setColor(QColor(Qt::white));
  } else if (watched == m_ui->toneBlackW) {
    m_ui->toneColorW->setColor(QColor(Qt::black));
  } else if (watched == m_ui->toneNeigbourW) {
    auto* me = static_cast<QMouseEvent*>(event);
    const int width = m_ui->toneNeigbourW->width();
    // Position as a share of the width: x = 50 on a strip of 200 gives 0.25. A strip without width
    // gives -1, which the range test rejects.
    const double t = width > 0 ? double(qRound(me->localPos().x())) / width : -1.0;
    if (t >= 0.0 && t <= 1.0) {
      const QColor picked = stripColorAt(t);
      if (picked != m_ui->toneColorW->color()) {
        {
          // The strip keeps its ends: the cell changes without rebuilding it.
          const QSignalBlocker block(m_ui->toneColorW);
          m_ui->toneColorW->setColor(picked);
        }
        // The blocker held back the cell's own signal, so listeners are told here. Until
        // colorChanged next runs, color() may differ from baseColor().
        emit valueChanged();
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
