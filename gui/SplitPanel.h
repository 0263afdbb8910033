#pragma once
// The controller behind three tool-palette buttons: a menu of view layouts
// (tabs, or two views in two arrangements each way), a swap of the two
// views, and a menu of view backgrounds (white, grey, black or a custom
// colour). It drives a split-capable window, follows the window when the
// window changes its layout by itself, and keeps the choice in the settings.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class QAction;
class QButtonGroup;
class QMenu;
class QToolButton;
class QWidget;

namespace Tavro::GUI {

class ISplitViewWindow;
class ToolPalette;

class SplitPanel : public QObject {
  Q_OBJECT
public:
  enum ModeButton { kTabs = 0, kVertical1, kVertical2, kHorizontal1, kHorizontal2, kModeCount };
  enum ColorButton { kWhite = 0, kGrey, kBlack, kCustom, kColorCount };

  static constexpr unsigned kDefaultBackground = 0xFF888888u;
  static constexpr unsigned kDefaultCustomColor = 0xFF1C0C58u;  // RGB 28, 12, 88
  static constexpr int kRowMargin = 2;
  static constexpr int kRowSpacing = 2;

  explicit SplitPanel(QObject* parent = nullptr);
  ~SplitPanel() override;

  void SetupInToolPalette(ToolPalette* palette, ISplitViewWindow* window, const QString& groupName);
  void SaveSettings() const;
  void LoadSettings();
  void setCustomColor(const QColor& color);

  QColor customColor() const { return m_customColor; }
  QColor defaultBackground() const { return m_defaultBackground; }
  QAction* modeAction() const { return m_modeAction; }
  QAction* swapAction() const { return m_swapAction; }
  QAction* colorAction() const { return m_colorAction; }
  QAction* separator() const { return m_separator; }
  QMenu* modeMenu() const { return m_modeMenu; }
  QMenu* colorMenu() const { return m_colorMenu; }
  QToolButton* modeButton(int i) const { return m_modeButtons[size_t(i)]; }
  QToolButton* colorButton(int i) const { return m_colorButtons[size_t(i)]; }
  // The index of the checked button, -1 when none is checked.
  int checkedMode() const;
  int checkedColor() const;

  bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
  void setSplitMode();
  void splitModeChanged(int mode);
  void splitDirectionChanged(int dir);
  void menuExec();
  void Retranslate();
  void customColorMenuExec(QPoint pt);

private:
  ISplitViewWindow* window() const;
  QToolButton* paletteButton(QAction* action) const;
  QToolButton* addRowButton(QWidget* row, QButtonGroup* group, const char* icon);
  QMenu* makeMenu(QWidget* palette, QWidget** row);
  void syncModeButtons(int mode, int dir);
  void takeColorLook(QToolButton* button);
  void refreshCustomButton();
  void checkViewBackground();
  QColor colorOf(int button) const;

  ISplitViewWindow* m_imageWindow = nullptr;
  QPointer<QWidget> m_windowWidget;  // guards m_imageWindow
  QString m_groupName;
  QPointer<ToolPalette> m_palette;
  QAction* m_separator = nullptr;
  QAction* m_modeAction = nullptr;
  QAction* m_swapAction = nullptr;
  QAction* m_colorAction = nullptr;
  QMenu* m_modeMenu = nullptr;
  QMenu* m_colorMenu = nullptr;
  std::array<QToolButton*, kModeCount> m_modeButtons{};
  std::array<QToolButton*, kColorCount> m_colorButtons{};
  QButtonGroup* m_modeGroup = nullptr;
  QButtonGroup* m_colorGroup = nullptr;
  QColor m_defaultBackground;
  QColor m_customColor;
};

}  // namespace Tavro::GUI
