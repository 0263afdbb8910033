#pragma once
// A titled group that folds up to its header with a height animation. It
// holds one content widget and keeps its own height fixed at the header's
// plus (unfolded) the content's, so boxes stacked in a column push each
// other as they fold.

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

namespace Tavro::GUI {

class cAnimationHelper;
class RollupHeaderWidget;

class RollupBox : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
public:
  static constexpr int kHeaderHeight = 18;

  explicit RollupBox(QWidget* parent = nullptr);
  ~RollupBox() override;

  QString text() const;
  void setText(const QString& text);
  bool isExpanded() const { return m_unfolded; }
  void setContent(QWidget* w, bool deleteOld);
  QWidget* content() const { return m_content; }
  QWidget* header() const;
  QWidget* body() const { return m_body; }
  QToolButton* expander() const { return m_expander; }
  const cAnimationHelper& animation() const { return *m_animation; }
  void setAnimated(bool animate) { m_animate = animate; }

  int headerHeight() const;
  int fullHeight() const;
  // The fixed height, first opening the native window's limits to it.
  void setHeightSafely(int height);

signals:
  void CheckClicked(bool flag);
  void expandChanged(bool val, bool animate);
  void expandClicked(bool val);

public slots:
  void setChecked(bool checked);
  void doExpand(bool val, bool animate);
  void doExpand(bool val) { doExpand(val, true); }
  void doRollup(bool val, bool animate) { doExpand(!val, animate); }
  void doRollup(bool val) { doExpand(!val, true); }
  void OnExpandToggled(bool val);

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void childEvent(QChildEvent* e) override;

private:
  void layContent();

  cAnimationHelper* m_animation = nullptr;
  QLabel* m_title = nullptr;
  QToolButton* m_expander = nullptr;
  QToolButton* m_menu = nullptr;
  RollupHeaderWidget* m_header = nullptr;
  QWidget* m_body = nullptr;
  QPointer<QWidget> m_content;
  QCheckBox* m_check = nullptr;
  bool m_unfolded = false;
  bool m_animate = true;
  bool m_busy = true;
};

}  // namespace Tavro::GUI
