#pragma once
// The presets panel of the filter's settings: an editable combo box over the
// built-in presets, a separator and the user's presets, a heart button for
// favourites and the buttons Save, Delete and Reset. It owns the one list of
// presets the rest of the presets interface works on (the gallery shows its
// combo box's item model), keeps that list in the settings store, and fills
// each item's thumbnail from a background render of the user's image.

#include "core/ProgressData.h"
#include "presets/CalcItem.h"
#include "presets/Preset.h"

#include <QFutureWatcher>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QPushButton;
class QVBoxLayout;
class TavroComboBox;

namespace Tavro {
class MakeCalcDataThread;
namespace DataStorage {
class PixelPlane;
}
}  // namespace Tavro

namespace Tavro::XmlTools {

class PresetsComboUI : public QWidget {
  Q_OBJECT
public:
  // Item data of the combo box's model.
  static constexpr int kImageRole = Qt::UserRole + 1;
  static constexpr int kFlagsRole = Qt::UserRole + 3;
  enum ItemFlag { BuiltInFlag = 1, SeparatorFlag = 4, LikedFlag = 8, WarningFlag = 32 };
  enum Mode { NoRender = 0, Render = 2 };
  // Key slots of the settings store.
  enum KeySlot { CountKey = 0, PresetKey = 1, CurrentKey = 2, ChangedKey = 3, ScreenKey = 4 };

  using ApplyFn = std::function<void(const Preset&)>;
  using CollectFn = std::function<void(Preset&)>;
  using RenderFn = std::function<CalcItem(const CalcItem&)>;
  using ReadyFn = std::function<void(DataStorage::PixelPlane&, DataStorage::ProgressData*)>;

  explicit PresetsComboUI(QWidget* parent = nullptr);
  ~PresetsComboUI() override;

  void setCallbacks(ApplyFn apply, CollectFn collect);
  TavroComboBox* comboBox() const { return m_combo; }
  const QList<Preset>& presets() const { return m_presets; }
  int currentIndex() const { return m_current; }
  bool isChanged() const { return m_changed; }
  int firstUserIndex() const { return m_firstUser; }
  int lastId() const { return m_lastId; }
  void setViewWidget(QWidget* widget) { m_viewWidget = widget; }

  void selectPreset(int index, bool notify);
  void setModified();
  bool savePreset(const Preset& preset);
  void deletePreset(int index);
  void deleteCurrentPreset();
  void renamePreset(int index, const QString& newName);
  bool movePreset(int from, int to);
  int importPresets(const QList<Preset>& presets, bool deleteAllBeforeImport, bool renameOnConflict);
  void updateLikeButton();
  // Puts a built-in preset that the list leaves out (a host asked for it by
  // its values) after the other built-ins; its index, or the index of the
  // built-in of that name already there.
  int addBuiltIn(const Preset& preset);

  // The settings store, in the group below the current prefix. A save
  // writes only what the list, the favourites and the selection changed
  // since the last load or save, merged into the store as it is now (other
  // windows of the account share it), and then shows the merged list; false
  // when the store could not keep it, with the reason in storeError().
  void loadPresets(const QString& group, const QList<Preset>& builtIns, const QMap<int, QString>* keys);
  bool savePresets(const QString& group, const QMap<int, QString>* keys);
  const QString& storeError() const;

  // Thumbnails.
  void setRenderFunction(RenderFn fn);
  void startMakeCalcData(const DataStorage::PixelPlane& source, ReadyFn onReady, int size, int maxSize);
  void stopRendering();
  void queueRenders();
  void queueRender(int index);
  void showPreviewPopup(int index);
  int mode() const { return m_mode; }
  QSize thumbSize() const { return m_thumbSize; }
  bool isHiRes() const { return m_hiRes; }
  int previewIndex() const { return m_previewIndex; }
  QWidget* previewPopup() const { return m_popup; }
  QLabel* previewLabel() const { return m_popupLabel; }
  DataStorage::ProgressData& progress() { return m_progress; }
  bool isRendering() const { return m_future.isRunning(); }
  bool isPreparing() const;
  int pendingCount() const { return m_pending.size(); }

  // A name that the stored string form of a preset cannot carry.
  static bool isStorableName(const QString& name);

  // The form, for the filter panel's layout and for tests.
  QLabel* labelPresets() const { return m_label; }
  QToolButton* likeButton() const { return m_btnLiked; }
  QPushButton* saveButton() const { return m_btnSave; }
  QPushButton* deleteButton() const { return m_btnDelete; }
  QPushButton* resetButton() const { return m_btnReset; }
  const QPixmap& heart() const { return m_heart; }

signals:
  void CurrentChanged(int index);
  void PresetListChanged();
  void SavePresetClicked();

public slots:
  void Retranslate();
  void OnSavePresetClicked();
  void OnDeletePresetClicked();
  void OnResetParamClicked();
  void OnComboPresetsActivated(int index);
  void OnComboPresetsPopupHided();
  void OnComboPresetsHighlighted(int index);
  void OnLikeBtnClicked(bool set);
  void makeCalcDataFinished();
  void presetRendered(int resultIndex);
  void presetRenderFinished();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildForm();
  void retranslateForm();
  int nextId();
  void appendItem(const Preset& preset);
  void rebuildItems(const QStringList& liked);
  void finishSelection(int index);
  void startRender();
  void cancelRenders();
  void hidePreviewPopup();
  CalcItem jobFor(int index) const;
  // The user presets and favourites as merged with the store's, the
  // selection kept on the same entry (at current).
  void showStored(const QList<Preset>& users, const QStringList& liked, int current);

  // What the store held for this list when it was last read or written.
  struct StoredState;
  std::shared_ptr<StoredState> m_stored;
  ApplyFn m_applyFn;
  CollectFn m_collectFn;
  QList<Preset> m_presets;
  int m_current = 0;
  bool m_changed = false;
  int m_firstUser = 2;
  int m_lastId = 0;
  QPointer<QWidget> m_viewWidget;
  QPixmap m_heart;

  int m_mode = NoRender;
  RenderFn m_renderFn;
  bool m_hiRes = false;
  QWidget* m_popup = nullptr;
  QLabel* m_popupLabel = nullptr;
  QSize m_thumbSize{-1, -1};
  int m_previewIndex = -1;
  MakeCalcDataThread* m_calcThread = nullptr;
  // From a preparation's start until its end has been handled.
  bool m_preparing = false;
  QList<CalcItem> m_inProgress;
  QList<CalcItem> m_pending;
  QFuture<CalcItem> m_future;
  QFutureWatcher<CalcItem> m_watcher;
  DataStorage::ProgressData m_progress;
  bool m_cancelling = false;

  QVBoxLayout* m_layout = nullptr;
  QLabel* m_label = nullptr;
  QHBoxLayout* m_comboRow = nullptr;
  TavroComboBox* m_combo = nullptr;
  QToolButton* m_btnLiked = nullptr;
  QHBoxLayout* m_buttonRow = nullptr;
  QPushButton* m_btnSave = nullptr;
  QPushButton* m_btnDelete = nullptr;
  QPushButton* m_btnReset = nullptr;
};

}  // namespace Tavro::XmlTools
