#pragma once
// The presets page of the product window: every preset with its thumbnail
// as a name list, an image list or a grid, with filters (built-in, the
// user's, favourites only), like, new name, move and delete, and a context
// menu. It owns no presets: it shows the presets panel's item model through
// a filter and sends every change back to the panel.

#include <QMenu>
#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;

class QListView;
class QToolButton;
class QVBoxLayout;

namespace Tavro::XmlTools {

class PresetsComboUI;
class PresetsProxyModel;
class PresetsViewDelegate;

class PresetsViewUI : public QWidget {
  Q_OBJECT
public:
  enum ViewMode { NameList = 1, ImageList = 2, Grid = 3 };
  static constexpr int kGridSpacing = 3;
  static constexpr int kListSpacing = 1;

  explicit PresetsViewUI(QWidget* parent = nullptr);
  ~PresetsViewUI() override;

  void setPresetsCombo(PresetsComboUI* combo);
  void setImageSize(const QSize& size);
  void updateSpacing();
  bool isGalleryMode() const;
  void setViewMode(int mode);
  void toggleLike(const QModelIndex& index);
  bool movePresetRow(const QModelIndex& from, const QModelIndex& to);
  void updateButtons(const QModelIndex& index, int row);

  QListView* listView() const { return m_list; }
  PresetsProxyModel* proxy() const { return m_proxy; }
  PresetsViewDelegate* delegate() const { return m_delegate; }
  QToolButton* button(const char* objectName) const;
  QWidget* buttonsPanel() const { return m_buttonsPanel; }
  QFrame* buttonsLine() const { return m_line7; }
  // The menu the last context request built; null before.
  QMenu* lastContextMenu() const { return m_lastMenu; }
  // False keeps the context menu from opening (tests read it instead).
  void setContextMenuShown(bool shown) { m_showMenu = shown; }

signals:
  void DoCloseView();
  void DoRunFilter();
  void DoWarningShow(int idx);
  void DoExpandView(bool set);

public slots:
  void Retranslate();
  void do_restoreCurrent();
  void presetListContextRequested(const QPoint& pos);
  void do_scrollTo();
  void btnShowTavro_clicked(bool set);
  void btnShowUsers_clicked(bool set);
  void btnOnlyLiked_clicked(bool set);
  void listView_currentChanged(const QModelIndex& curr, const QModelIndex& prev);
  void listView_areaClicked(int areaId, const QModelIndex& index);
  void listView_itemRenamed(const QModelIndex& index);
  void btnViewIcons_clicked();
  void btnViewThumb_clicked();
  void btnPresetLike_clicked();
  void btnPresetRen_clicked();
  void btnPresetUp_clicked();
  void btnPresetDown_clicked();
  void btnPresetDel_clicked();
  void btnSelectOk_clicked();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildForm();
  void retranslateForm();
  void applyFilter(bool tavro, bool users, bool liked);
  // The three filters into the settings, written at once.
  void writeFilters();
  void selectInPanel(const QModelIndex& index);
  void relayoutKeepingCurrent();
  bool isEditable(const QModelIndex& index) const;
  int sourceRow(const QModelIndex& index) const;

  QPixmap m_heart;
  QPointer<PresetsComboUI> m_combo;
  PresetsProxyModel* m_proxy = nullptr;
  PresetsViewDelegate* m_delegate = nullptr;
  QSize m_imageSize;
  bool m_moving = false;
  bool m_showMenu = true;
  QPointer<QMenu> m_lastMenu;

  QVBoxLayout* m_layout = nullptr;
  QLabel* m_label = nullptr;
  QFrame* m_line5 = nullptr;
  QFrame* m_line7 = nullptr;
  QFrame* m_line8 = nullptr;
  QWidget* m_filterPanel = nullptr;
  QWidget* m_buttonsPanel = nullptr;
  // The source filters as they were when the favourites filter went on.
  bool m_tavroBeforeLiked = true;
  bool m_usersBeforeLiked = true;
  QToolButton* m_btnShowTavro = nullptr;
  QToolButton* m_btnShowUsers = nullptr;
  QToolButton* m_btnOnlyLiked = nullptr;
  QToolButton* m_btnViewTable = nullptr;
  QToolButton* m_btnViewIcons = nullptr;
  QToolButton* m_btnViewThumb = nullptr;
  QToolButton* m_btnPresetLike = nullptr;
  QToolButton* m_btnPresetRen = nullptr;
  QToolButton* m_btnPresetUp = nullptr;
  QToolButton* m_btnPresetDown = nullptr;
  QToolButton* m_btnPresetDel = nullptr;
  QToolButton* m_btnSelectCur = nullptr;
  QToolButton* m_btnSelectOk = nullptr;
  QListView* m_list = nullptr;
};

}  // namespace Tavro::XmlTools
