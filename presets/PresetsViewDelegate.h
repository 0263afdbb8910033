#pragma once
// Paints the gallery's items (a name strip over the thumbnail, or a plain
// name in the name list) and turns mouse actions on them into numbered
// areas. The item under the mouse gets a live button panel; every other
// item gets the same buttons painted as a picture.

#include <QItemDelegate>
#include <QPixmap>
#include <QPointer>
#include <QSize>

class QListView;

namespace Tavro::XmlTools {

class PresetsViewPanel;

class PresetsViewDelegate : public QItemDelegate {
  Q_OBJECT
public:
  enum Mode { NameList = 1, ImageList = 2, Grid = 3 };
  enum Area {
    LikeArea = 1,
    WarningArea = 2,
    SettingsArea = 3,
    DeleteArea = 4,
    NameArea = 5,
    PictureArea = 6,
    PressArea = 7
  };
  static constexpr double kMinAspect = 2.0 / 3.0;
  static constexpr double kMaxAspect = 1.5;

  PresetsViewDelegate(QListView* view, QObject* parent);
  ~PresetsViewDelegate() override;

  void setMode(int mode) { m_mode = mode; }
  int mode() const { return m_mode; }
  void setRoles(int imageRole, int flagsRole, int likedMask, int warningMask);
  void setImageLoaded(bool loaded) { m_imageLoaded = loaded; }
  bool imageLoaded() const { return m_imageLoaded; }
  void setAspect(double aspect) { m_aspect = aspect; }
  double aspect() const { return m_aspect; }
  void resetCache();
  PresetsViewPanel* hoverPanel() const { return m_hover; }
  // Hides the hover panel and forgets its item.
  void dropHoverPanel();

  // The name strip and the picture area of an item rectangle.
  QRect nameRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  QRect pictureRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
  void areaClicked(int areaId, QModelIndex index);
  void itemRenamed(QModelIndex index);

private:
  int textHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void drawImage(QPainter* painter, const QRect& area, const QModelIndex& index) const;
  void preparePanel(PresetsViewPanel* panel, const QRect& area, const QModelIndex& index) const;

  QPointer<QListView> m_view;
  PresetsViewPanel* m_hover = nullptr;
  PresetsViewPanel* m_stamp = nullptr;
  int m_mode = NameList;
  int m_imageRole = 0;
  int m_flagsRole = 0;
  int m_likedMask = 0;
  int m_warningMask = 0;
  bool m_imageLoaded = false;
  QPixmap m_clock;
  QPixmap m_user;
  double m_aspect = 1.2;
  mutable int m_itemWidth = 0;
  mutable int m_availWidth = 0;
  mutable QSize m_itemSize;
  mutable double m_cachedScale = 0;
  mutable int m_textHeight = 0;
};

}  // namespace Tavro::XmlTools
