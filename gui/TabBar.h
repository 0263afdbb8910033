#pragma once
// The tab bar of the docked panel groups: bold tab texts, non-current tabs
// measured with shortened texts so that crowded groups still fit, tab icons
// that follow an animated image, and a blinking active tab.

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTabBar>

class QMovie;
class QVariantAnimation;

namespace Tavro::GUI {

class TabBar : public QTabBar {
  Q_OBJECT
  Q_PROPERTY(bool dragableTabs READ isMovable WRITE setMovable)
  Q_PROPERTY(bool usesContextMenuButton READ usesContextMenuButton WRITE setUsesContextMenuButton)
public:
  explicit TabBar(QWidget* parent = nullptr);
  ~TabBar() override;

  bool usesContextMenuButton() const { return m_usesContextMenuButton; }
  void setUsesContextMenuButton(bool uses);

  // The inset around a tab's parts: 4 pixels times the interface scale.
  static int inset();
  // The text a tab is measured with for its minimum size.
  QString minimumTabText(int index) const;

  // The owner's ways into the tab records and the blink: a tab whose icon
  // follows the movie's frames, and a blink of the tab's active colour from
  // one colour to another, the animation running loops times (-1 forever).
  void setTabMovie(int index, QMovie* movie);
  QMovie* tabMovie(int index) const;
  void startBlink(int index, const QColor& from, const QColor& to, int durationMs, int loops);
  int blinkTab() const { return m_blinkTab; }
  bool isBlinking() const { return !m_blink.isNull(); }

  // The size of a tab with the bold text, the insets, the buttons and the
  // icon; minimumTabSizeHint measures non-current tabs with shortened texts.

signals:
  void contextMenuClicked(QPoint pos);
  void tabCloseClicked(int index);

public slots:
  void onNextAnimationFrame();
  void onTabMoved(int from, int to);
  void _q_closeTab();
  void onCurrentChanged(int index);
  QSize tabSizeHint(int index, QString text, QIcon icon) const;
  void On_BlickColorChanged(QColor value);
  void On_BlickColorFinished();

  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override;

protected:
  void tabInserted(int index) override;
  void tabRemoved(int index) override;
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  struct TabRecord {
    bool flag = false;
    QPointer<QMovie> movie;
  };
  void updateIconSize();

  bool m_usesContextMenuButton = false;
  QList<TabRecord> m_records;
  int m_blinkTab = -1;
  QPointer<QVariantAnimation> m_blink;
};

}  // namespace Tavro::GUI
