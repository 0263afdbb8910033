#pragma once
// The overlay over a gallery item's picture: like, warning, settings and
// delete buttons, one in each corner.

#include <QPersistentModelIndex>
#include <QWidget>

class QPainter;
class QToolButton;

namespace Tavro::XmlTools {

class PresetsViewPanel : public QWidget {
  Q_OBJECT
public:
  enum Button { Like = 1, Warning = 2, Settings = 3, Delete = 4 };

  explicit PresetsViewPanel(QWidget* parent);
  ~PresetsViewPanel() override;

  QToolButton* button(int id) const;
  // Puts the buttons in their corners for the panel's current size. A
  // panel that is never shown gets no resize events to do it.
  void placeButtons();
  // Paints the buttons that are not hidden, as they look without the
  // pointer on them, with the panel's top-left corner at at.
  void paintButtons(QPainter* painter, const QPoint& at) const;
  const QPersistentModelIndex& index() const { return m_index; }
  void setIndex(const QModelIndex& index) { m_index = index; }

signals:
  void btnClicked(int btnId, QModelIndex idx);

public slots:
  void OnBtnClicked();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QToolButton* m_like;
  QToolButton* m_warning;
  QToolButton* m_settings;
  QToolButton* m_delete;
  QPersistentModelIndex m_index;
};

}  // namespace Tavro::XmlTools
