/*
 * Draws and places the four corner buttons over a gallery picture and reports clicks on them for
 * one model item. It works live, where a resize event lays the buttons out and a click becomes
 * btnClicked with the stored index, or as a stamp, where a caller sizes it, calls placeButtons and
 * has paintButtons draw onto another painter. A click counts once setIndex has stored a valid
 * index.
 */
#include "presets/PresetsViewPanel.h"

#include "presets/PresetPictures.h"
#include "presets/PresetsLog.h"
#include "style/StyleIcons.h"
#include "style/StyleScaling.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <cmath>

namespace Tavro::XmlTools {

namespace {

constexpr int kPanelSide = 100;
constexpr int kLikeSide = 30;
constexpr int kWarningSide = 32;
constexpr int kSettingsSide = 40;
constexpr int kDeleteSide = 31;
constexpr int kIconSide = 128;
// Distance of each button's centre from its corner.
constexpr int kCornerInset = 22;

// A panel button that can also be painted onto another item's picture,
// through the same style call its own paint event makes.
class CardButton : public QToolButton {
public:
  using QToolButton::QToolButton;
  // initStyleOption is protected, so painting from outside the widget needs this subclass. Hover,
  // press and focus are masked off but the checked state stays, so a liked item keeps its look.
  void paintAt(QPainter* painter) const {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_HasFocus);
    option.rect = QRect(QPoint(0, 0), size());
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, painter, this);
  }
};

QToolButton* makeButton(QWidget* parent, const char* name, const char* icon, int side) {
  auto* b = new CardButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFixedSize(side, side);
  b->setFocusPolicy(Qt::NoFocus);
  // Only the icon shows over the picture.
  b->setAutoRaise(true);
  Style::setButtonIcon(b, icon, "None", QSize(kIconSide, kIconSide));
  // ensureIcon gets the last part of the path, so ":/png/gallery/liked" is passed as "liked".
  PresetPictures::ensureIcon(b, QString::fromLatin1(icon).section(QLatin1Char('/'), -1));
  return b;
}

}  // namespace

PresetsViewPanel::PresetsViewPanel(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
  setContentsMargins(0, 0, 0, 0);
  m_like = makeButton(this, "btnLike", ":/png/gallery/liked", kLikeSide);
  m_like->setCheckable(true);
  m_warning = makeButton(this, "btnWarning", ":/png/gallery/warning", kWarningSide);
  m_settings = makeButton(this, "btnSettings", ":/png/gallery/settings", kSettingsSide);
  m_delete = makeButton(this, "btnDelete", ":/png/gallery/delete", kDeleteSide);
  for (QToolButton* b : {m_like, m_warning, m_settings, m_delete})
    connect(b, &QToolButton::clicked, this, &PresetsViewPanel::OnBtnClicked);
  // An explicit hide keeps the panel from appearing together with its parent.
  hide();
  resize(kPanelSide, kPanelSide);
}

PresetsViewPanel::~PresetsViewPanel() {
  qCDebug(lcPresets, "IconView::~PresetsViewPanel() exec");
}

QToolButton* PresetsViewPanel::button(int id) const {
  switch (id) {
  case Like: return m_like;
  case Warning: return m_warning;
  case Settings: return m_settings;
  case Delete: return m_delete;
  default: return nullptr;
  }
}

void PresetsViewPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeButtons();
}

void PresetsViewPanel::paintButtons(QPainter* painter, const QPoint& at) const {
  for (QToolButton* b : {m_like, m_warning, m_settings, m_delete}) {
    // isHidden tells whether this button was hidden itself; isVisible would be false for every
    // button of a panel that is off screen.
    if (b->isHidden()) continue;
    painter->save();
    painter->translate(at + b->pos());
    static_cast<const CardButton*>(b)->paintAt(painter);
    painter->restore();
  }
}

void PresetsViewPanel::placeButtons() {
  const double s = Style::uiScale();
  const int m = int(std::lround(kCornerInset * s));
  auto ext = [s](int side) { return int(std::lround(side * s)); };
  const int w = width(), h = height();
  const int bl = ext(kLikeSide), bw = ext(kWarningSide), bs = ext(kSettingsSide), bd = ext(kDeleteSide);
  // Both helpers put a button's centre m from its edge. At scale 1 on a 100 pixel panel m is 22,
  // so the 30 pixel like button gets x = 100 - 22 - 30 + 15 = 63 and y = 22 - 15 = 7.
  auto nearStart = [m](int b) { return m - b / 2; };
  auto nearEnd = [m](int extent, int b) { return extent - m - b + b / 2; };
  m_like->move(nearEnd(w, bl), nearStart(bl));
  m_warning->move(nearStart(bw), nearStart(bw));
  m_settings->move(nearStart(bs), nearEnd(h, bs));
  m_delete->move(nearEnd(w, bd), nearEnd(h, bd));
}

void PresetsViewPanel::OnBtnClicked() {
  QObject* from = sender();
  // The persistent index turns invalid when its row is removed, so a late click does nothing.
  if (!m_index.isValid()) return;
  const int id = from == m_like       ? Like
                 : from == m_warning  ? Warning
                 : from == m_settings ? Settings
                 : from == m_delete   ? Delete
                                      : 0;
  if (id) emit btnClicked(id, QModelIndex(m_index));
}

}  // namespace Tavro::XmlTools
