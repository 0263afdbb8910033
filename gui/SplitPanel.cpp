#include "gui/SplitPanel.h"

#include "core/AppServices.h"
#include "core/SettingsMap.h"
#include "gui/ISplitViewWindow.h"
#include "gui/docking/ToolPalette.h"
#include "style/StyleIcons.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace Tavro::GUI {

namespace {

struct ModeEntry {
  const char* icon;
  int mode;
  int direction;    // -1 keeps the window's direction
  const char* tip;  // context "SplitPanel"
};

constexpr ModeEntry kModes[SplitPanel::kModeCount] = {
    {"splitmodes/split_tabs", 1, -1, QT_TRANSLATE_NOOP("SplitPanel", "Before and After on two tabs")},
    {"splitmodes/split_vert1", 2, 0,
     QT_TRANSLATE_NOOP("SplitPanel", "One picture split: Before on the left, After on the right")},
    {"splitmodes/split_vert2", 3, 0, QT_TRANSLATE_NOOP("SplitPanel", "Before and After side by side")},
    {"splitmodes/split_hor1", 2, 1, QT_TRANSLATE_NOOP("SplitPanel", "One picture split: Before above, After below")},
    {"splitmodes/split_hor2", 3, 1, QT_TRANSLATE_NOOP("SplitPanel", "Before above After")},
};

constexpr const char* kColorIcons[SplitPanel::kColorCount] = {
    "splitmodes/split_back_white", "splitmodes/split_back_gray", "splitmodes/split_back_black",
    "splitmodes/split_back_custom"};

const QString kViewportGroup = QStringLiteral("WorkSpace/Viewport");
const QString kBgrColor = QStringLiteral("BgrColor");
const QString kModeKey = QStringLiteral("splitModeNum");
const QString kSwappedKey = QStringLiteral("splitSwapped");
const QString kColoredKey = QStringLiteral("splitColored");
const QString kCustomKey = QStringLiteral("splitCustomColor");

constexpr int kDefaultModeNumber = 1;
constexpr int kDefaultColorNumber = 2;
constexpr int kFirstSplitNumber = 2;
constexpr int kLastSplitNumber = 5;

// The mode button that stands for a split mode and direction.
int modeButtonFor(int mode, int dir) {
  if (mode == 2) return dir == 0 ? SplitPanel::kVertical1 : SplitPanel::kHorizontal1;
  if (mode == 3) return dir == 0 ? SplitPanel::kVertical2 : SplitPanel::kHorizontal2;
  return SplitPanel::kTabs;
}

void setButtonBrushes(QWidget* button, const QColor& color) {
  QPalette palette = button->palette();
  palette.setBrush(QPalette::All, QPalette::Window, color);
  palette.setBrush(QPalette::All, QPalette::Button, color);
  button->setPalette(palette);
  button->setAutoFillBackground(true);
}

}  // namespace

SplitPanel::SplitPanel(QObject* parent) : QObject(parent) {}

SplitPanel::~SplitPanel() = default;

ISplitViewWindow* SplitPanel::window() const {
  return m_windowWidget ? m_imageWindow : nullptr;
}

QToolButton* SplitPanel::paletteButton(QAction* action) const {
  return m_palette && action ? qobject_cast<QToolButton*>(m_palette->widgetForAction(action)) : nullptr;
}

int SplitPanel::checkedMode() const {
  for (int i = 0; i < kModeCount; ++i)
    if (m_modeButtons[size_t(i)] && m_modeButtons[size_t(i)]->isChecked()) return i;
  return -1;
}

int SplitPanel::checkedColor() const {
  for (int i = 0; i < kColorCount; ++i)
    if (m_colorButtons[size_t(i)] && m_colorButtons[size_t(i)]->isChecked()) return i;
  return -1;
}

QColor SplitPanel::colorOf(int button) const {
  switch (button) {
  case kWhite: return QColor(Qt::white);
  case kGrey: return m_defaultBackground;
  case kBlack: return QColor(Qt::black);
  default: return m_customColor;
  }
}

QMenu* SplitPanel::makeMenu(QWidget* palette, QWidget** row) {
  auto* menu = new QMenu(palette);
  Style::setButtonShape(menu, "ToolType");
  *row = new QWidget(menu);
  auto* layout = new QHBoxLayout(*row);
  layout->setContentsMargins(kRowMargin, kRowMargin, kRowMargin, kRowMargin);
  layout->setSpacing(kRowSpacing);
  auto* action = new QWidgetAction(menu);
  action->setDefaultWidget(*row);
  menu->addAction(action);
  return menu;
}

QToolButton* SplitPanel::addRowButton(QWidget* row, QButtonGroup* group, const char* icon) {
  auto* button = new QToolButton(row);
  button->setAutoRaise(true);
  button->setCheckable(true);
  button->setFocusPolicy(Qt::NoFocus);
  Style::setButtonIcon(button, icon, "None");
  static_cast<QHBoxLayout*>(row->layout())->addWidget(button, 0, Qt::AlignCenter);
  group->addButton(button);
  connect(button, SIGNAL(clicked()), this, SLOT(setSplitMode()));
  return button;
}

void SplitPanel::SetupInToolPalette(ToolPalette* palette, ISplitViewWindow* window, const QString& groupName) {
  m_imageWindow = window;
  m_windowWidget = window ? window->SplitWidget() : nullptr;
  m_groupName = groupName;
  m_palette = palette;
  m_separator = palette->addSeparator();

  m_defaultBackground = QColor::fromRgba(kDefaultBackground);
  if (AppServices* app = AppServices::current())
    m_defaultBackground = QColor::fromRgba(app->settings(kViewportGroup).value(kBgrColor, kDefaultBackground).toUInt());

  QWidget* row = nullptr;
  m_modeMenu = makeMenu(palette, &row);
  m_modeGroup = new QButtonGroup(row);
  m_modeGroup->setExclusive(true);
  for (int i = 0; i < kModeCount; ++i) m_modeButtons[size_t(i)] = addRowButton(row, m_modeGroup, kModes[i].icon);
  const int mode = window ? window->SplitMode() : 0;
  const int dir = window ? window->SplitDirection() : 0;
  m_modeButtons[size_t(modeButtonFor(mode, dir))]->setChecked(true);

  if (m_windowWidget) {
    connect(m_windowWidget, SIGNAL(SplitModeChanged(int)), this, SLOT(splitModeChanged(int)));
    connect(m_windowWidget, SIGNAL(SplitDirectionChanged(int)), this, SLOT(splitDirectionChanged(int)));
  }

  m_colorMenu = makeMenu(palette, &row);
  m_colorGroup = new QButtonGroup(row);
  m_colorGroup->setExclusive(true);
  for (int i = 0; i < kColorCount; ++i) m_colorButtons[size_t(i)] = addRowButton(row, m_colorGroup, kColorIcons[i]);
  m_colorButtons[kGrey]->setChecked(true);
  setButtonBrushes(m_colorButtons[kCustom], m_customColor);

  m_modeAction = new QAction(palette);
  m_modeAction->setCheckable(false);
  m_modeAction->setIcon(m_modeButtons[size_t(checkedMode())]->icon());
  m_modeAction->setMenu(m_modeMenu);
  palette->addAction(m_modeAction);

  m_swapAction = new QAction(palette);
  m_swapAction->setCheckable(false);
  palette->addAction(m_swapAction);
  if (QToolButton* button = paletteButton(m_swapAction)) {
    button->setFocusPolicy(Qt::NoFocus);
    // The palette's own shape stays; only the icon is the style's.
    const QByteArray shape = button->property("tavroShape").toString().toLatin1();
    Style::setButtonIcon(button, "splitmodes/split_swap", shape.constData());
    m_swapAction->setIcon(button->icon());
  } else {
    m_swapAction->setIcon(Style::iconByPrefix(QStringLiteral("splitmodes/split_swap"), QSize(-1, -1)));
  }
  connect(m_swapAction, SIGNAL(triggered()), this, SLOT(setSplitMode()));

  m_colorAction = new QAction(palette);
  m_colorAction->setCheckable(false);
  m_colorAction->setMenu(m_colorMenu);
  palette->addAction(m_colorAction);

  for (QAction* action : {m_modeAction, m_colorAction}) {
    if (QToolButton* button = paletteButton(action)) {
      button->setFocusPolicy(Qt::NoFocus);
      Style::setButtonShape(button, "None");
      button->setPopupMode(QToolButton::InstantPopup);
      button->installEventFilter(this);
    }
  }
  takeColorLook(m_colorButtons[kGrey]);
  // The custom-colour menu opens on a right press on the custom button, so
  // that button is watched too.
  m_colorButtons[kCustom]->installEventFilter(this);

  Retranslate();
  if (QCoreApplication* app = QCoreApplication::instance())
    if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
      connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
}

void SplitPanel::setSplitMode() {
  QObject* from = sender();
  if (auto* button = qobject_cast<QAbstractButton*>(from); button && button->isCheckable() && !button->isChecked())
    return;
  if (auto* action = qobject_cast<QAction*>(from); action && action->isCheckable() && !action->isChecked()) return;

  const int mode = int(std::find(m_modeButtons.begin(), m_modeButtons.end(), from) - m_modeButtons.begin());
  const int color = int(std::find(m_colorButtons.begin(), m_colorButtons.end(), from) - m_colorButtons.begin());
  if (ISplitViewWindow* w = window()) {
    if (mode < kModeCount) {
      const ModeEntry& e = kModes[mode];
      w->SetSplitMode(e.mode, e.direction < 0 ? w->SplitDirection() : e.direction);
    } else if (from == m_swapAction) {
      if (w->SplitMode() != 0) w->SetSplitSwapped(!w->IsSplitSwapped());
    } else if (color < kCustom) {
      w->SetBackgroundColor(colorOf(color));
    } else if (color == kCustom) {
      const QColor chosen = QColorDialog::getColor(m_customColor, w->SplitWidget(),
                                                   QCoreApplication::translate("ColorDialog", "Select Color"));
      if (!chosen.isValid()) {
        checkViewBackground();
        return;
      }
      setCustomColor(chosen);
    }
  }
  if (mode < kModeCount) {
    m_modeAction->setIcon(m_modeButtons[size_t(mode)]->icon());
    m_modeMenu->close();
  } else if (color < kColorCount) {
    takeColorLook(m_colorButtons[size_t(color)]);
    m_colorMenu->close();
  }
}

// After a cancelled colour dialog the check goes back to the colour the view
// still shows; a colour of no button leaves it where it is.
void SplitPanel::checkViewBackground() {
  ISplitViewWindow* w = window();
  if (!w) return;
  const QColor shown = w->MasterBackgroundColor();
  for (int i : {kWhite, kGrey, kBlack}) {
    if (shown == colorOf(i)) {
      m_colorButtons[size_t(i)]->setChecked(true);
      return;
    }
  }
}

void SplitPanel::takeColorLook(QToolButton* button) {
  if (!button || !m_colorAction) return;
  m_colorAction->setIcon(button->icon());
  if (QToolButton* shown = paletteButton(m_colorAction)) {
    shown->setPalette(button->palette());
    shown->setAutoFillBackground(true);
  }
}

void SplitPanel::refreshCustomButton() {
  QToolButton* custom = m_colorButtons[kCustom];
  if (!custom) return;
  setButtonBrushes(custom, m_customColor);
  if (custom->isChecked()) takeColorLook(custom);
}

void SplitPanel::setCustomColor(const QColor& color) {
  m_customColor = color;
  refreshCustomButton();
  if (ISplitViewWindow* w = window(); w && m_colorButtons[kCustom] && m_colorButtons[kCustom]->isChecked())
    w->SetBackgroundColor(color);
}

void SplitPanel::syncModeButtons(int mode, int dir) {
  if (!m_modeButtons[0]) return;
  QToolButton* button = m_modeButtons[size_t(modeButtonFor(mode, dir))];
  if (!button->isChecked()) button->setChecked(true);
  if (m_modeAction) m_modeAction->setIcon(button->icon());
}

void SplitPanel::splitModeChanged(int) {
  if (ISplitViewWindow* w = window()) syncModeButtons(w->SplitMode(), w->SplitDirection());
}

void SplitPanel::splitDirectionChanged(int dir) {
  if (ISplitViewWindow* w = window()) syncModeButtons(w->SplitMode(), dir);
}

void SplitPanel::menuExec() {}

bool SplitPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->buttons() == Qt::RightButton) {
    if (auto* button = qobject_cast<QToolButton*>(watched)) {
      if (button == m_colorButtons[kCustom])
        customColorMenuExec(static_cast<QMouseEvent*>(event)->globalPos());
      else
        button->click();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void SplitPanel::customColorMenuExec(QPoint pt) {
  QMenu menu;
  QAction* run = menu.addAction(QCoreApplication::translate("SplitPanel", "Run color dialog"));
  QAction* set = menu.addAction(QCoreApplication::translate("SplitPanel", "Set custom color"));
  QAction* reset = menu.addAction(QCoreApplication::translate("SplitPanel", "Reset to default"));
  QAction* chosen = menu.exec(pt);
  QToolButton* custom = m_colorButtons[kCustom];
  if (!chosen || !custom) return;
  if (chosen == run) {
    custom->click();
  } else if (chosen == set) {
    custom->setChecked(true);
    refreshCustomButton();
    if (ISplitViewWindow* w = window()) w->SetBackgroundColor(m_customColor);
    if (m_colorMenu) m_colorMenu->close();
  } else if (chosen == reset) {
    setCustomColor(QColor::fromRgba(kDefaultCustomColor));
  }
}

void SplitPanel::Retranslate() {
  if (!m_modeAction || !m_swapAction || !m_colorAction) return;
  m_modeAction->setToolTip(QCoreApplication::translate("SplitPanel", "To set a tab mode or anything split mode"));
  m_swapAction->setToolTip(QCoreApplication::translate("SplitPanel", "To swap views in split mode"));
  m_colorAction->setToolTip(QCoreApplication::translate("SplitPanel", "To set a color of view background"));
  for (int i = 0; i < kModeCount; ++i)
    if (QToolButton* b = m_modeButtons[size_t(i)])
      b->setToolTip(QCoreApplication::translate("SplitPanel", kModes[i].tip));
}

void SplitPanel::SaveSettings() const {
  AppServices* app = AppServices::current();
  if (!app) return;
  SettingsGroupRW group = app->settings(m_groupName);
  const int mode = checkedMode();
  const int color = checkedColor();
  const ISplitViewWindow* w = window();
  group.setValue(kModeKey, mode < 0 ? -1 : mode + 1);
  group.setValue(kSwappedKey, w && w->IsSplitSwapped());
  group.setValue(kColoredKey, color < 0 ? -1 : color + 1);
  group.setValue(kCustomKey, unsigned(m_customColor.rgba()));
}

void SplitPanel::LoadSettings() {
  SettingsMap none;
  AppServices* app = AppServices::current();
  const SettingsGroupRO group = app ? SettingsGroupRO(app->settings(m_groupName)) : SettingsGroupRO(&none, QString());
  const int modeNumber = group.value(kModeKey, kDefaultModeNumber).toInt();
  const bool swapped = group.value(kSwappedKey, false).toBool();
  const int colorNumber = group.value(kColoredKey, kDefaultColorNumber).toInt();
  m_customColor = QColor::fromRgba(group.value(kCustomKey, kDefaultCustomColor).toUInt());
  refreshCustomButton();

  ISplitViewWindow* w = window();
  if (w) {
    const bool split = modeNumber >= kFirstSplitNumber && modeNumber <= kLastSplitNumber;
    const ModeEntry& e = kModes[split ? modeNumber - 1 : kTabs];
    w->SetSplitMode(e.mode, e.direction < 0 ? w->SplitDirection() : e.direction);
    if (swapped != w->IsSplitSwapped()) w->SetSplitSwapped(!w->IsSplitSwapped());
  }

  int color = kWhite;
  if (colorNumber == 2)
    color = kGrey;
  else if (colorNumber == 3)
    color = kBlack;
  else if (colorNumber == 4)
    color = kCustom;
  if (QToolButton* button = m_colorButtons[size_t(color)]) {
    button->setChecked(true);
    if (w) w->SetBackgroundColor(colorOf(color));
    takeColorLook(button);
  }
}

}  // namespace Tavro::GUI
