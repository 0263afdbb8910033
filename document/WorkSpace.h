#pragma once
// The document object of the interactive filter window: the current
// version, the working selection, the undo history, the busy stack and the
// background scene graph. Every change passes through a transaction:
// TransactionBegin records the version before it, ChangeData hands out the
// document slot for copy-on-write edits, TransactionCommit records the step
// and publishes the change word, TransactionRollback puts the earlier
// version back. Interface thread only.

#include "document/DocumentData.h"
#include "document/UndoRedoTree.h"
#include "document/WorkSpaceFilter.h"
#include "document/WorkSpaceTool.h"
#include "core/RefCounted.h"
#include "view/Guideline.h"
#include "gpu/ViewTypes.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace Tavro::DataView {
class ImageWindow;
class Navigator;
}  // namespace Tavro::DataView
namespace Tavro::DataStorage {
class DataPyramid;
}

namespace Tavro::Document {

namespace Detail {
class cSceneGraph;
class ThumbnailThread;
}  // namespace Detail

class WorkSpace : public QObject, public Tavro::RefCounted<Tavro::MultiThreadedLocks>, public Tavro::Tagged {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<WorkSpace>;
  using States = UndoRedoTree::States;

  // Change words.
  static constexpr uint32_t kLayersChanged = 0x1;
  static constexpr uint32_t kHistoryChanged = 0x4000;
  static constexpr uint32_t kCurrentNodeChanged = 0x8000;
  static constexpr uint32_t kRolledBack = 0x10000;
  static constexpr uint32_t kDocumentChanged = 0x20000;
  static constexpr uint32_t kRemoveFilter = 0x40000;
  static constexpr uint32_t kKeepSelection = 0x80000;
  static constexpr uint32_t kPublishNow = 0x100000;
  static constexpr uint32_t kApplyNow = 0x200000;
  static constexpr uint32_t kResolutionChanged = 0x800000;
  static constexpr uint32_t kGuidesChanged = 0x1000000;
  static constexpr uint32_t kOpenWord = 0x4015;
  static constexpr uint32_t kRollbackWord = 0x14011;
  // Transaction flag: merge with the previous step of the same name and kind.
  static constexpr int kMergeStep = 0x20;

  WorkSpace(int sceneThreadPriority, bool thumbnails);
  ~WorkSpace() override;

  void OpenDocument(States states, int currentIndex, const QString& name, uint32_t flags);
  void TransactionBegin(const QString& stepName, const QString& iconPath, int flags);
  void TransactionCommit();
  void TransactionRollback();
  bool InTransaction() const { return m_undo.TransactionOpen(); }
  // Fatal outside a transaction.
  DocumentData::ptr_t& ChangeData();
  // An editable slot for the layer (document, root and path detached); a
  // process-wide empty slot for an id the document lacks.
  Layer::ptr_t& ChangeLayer(DocumentData::ptr_t& doc, uint32_t layerId, uint32_t changeKind);
  // ChangeLayer for a shapes layer only: the empty slot for a missing id or
  // a layer of another kind.
  Layer::ptr_t& ChangeShapesLayer(DocumentData::ptr_t& doc, uint32_t id, uint32_t changeKind);
  // Hands a layer change to the scene graph without detaching anything.
  void RegisterLayerChange(uint32_t layerId, Layer* layer, bool replaced, DocumentData::ptr_t& doc,
                           uint32_t changeKind);
  // The plane holder of the raster layer with that id, or an empty holder.
  const Tavro::DataStorage::PixelPlane::ptr_t& RasterLayerData(uint32_t id) const;
  void UpdateLayerNode(uint32_t id, uint32_t parameter, uint32_t value);
  void UpdateLayerNodeFlags(uint32_t id, uint32_t parameter);
  void UpdateLayerRegion(uint32_t id, uint32_t changeKind, const Tavro::Detail::Region& region, bool dropThumbnails);
  void SetThumbnailsEnabled(bool enabled);
  void NotifyChanges(uint32_t changes);
  int CreateIsolationGroup(const QString& name, const QString& iconPath, const char* tag, uint32_t kind);
  void EndIsolationGroup(int groupId, bool keep);

  void SetBusy(bool push, uint32_t word);
  uint32_t BusyState() const;
  const std::vector<uint32_t>& BusyStack() const { return m_busy; }

  QString MakeDefaultLayerName(uint32_t kind) const;
  void LoadGuides(std::vector<Tavro::DataView::Guideline>& out) const;

  // Attaches the window that shows the document (null detaches): the
  // composed image goes to its master viewport, whose mask colour and
  // transparency grid are saved here and put back on detach.
  void SetImageWindow(Tavro::DataView::ImageWindow* window);
  // Shows the scene graph's background kind in the view: kinds 2 and 3 force
  // black or white over the user's colours, which stay saved.
  void ApplyViewBackground();
  // The pyramid the view shows; mode 2 or more validates the graph first.
  Tavro::DataStorage::DataPyramid* DisplayPyramid(int mode);
  // Brings the view in step with the scene graph's view mode: the
  // background kind outside the plain mode, the composed image in it.
  void UpdateViewSources();
  // Attaches the navigator (null detaches); the image window gets it too.
  void SetViewWindow(Tavro::DataView::Navigator* navigator);
  Tavro::DataView::Navigator* GetViewWindow() const { return m_navigator; }
  // Picks the channels the composed image is drawn with from the scene
  // graph's working channels, keeping the current choice while the kind of
  // colour set stays the same unless forced.
  void UpdateViewChannelSet(bool force);
  uint32_t ViewChannels() const { return m_viewChannels; }
  // Shows the active channel item over the image, or hides it.
  void UpdateChannelOverlay();
  // A change word with the view bits (view sources, channel overlay): the
  // channel set is chosen again and the view follows now when the scene
  // graph is idle, else once it has validated.
  void RefreshView(uint32_t changes);
  // Hands the document's resolution to the window's rulers.
  void SyncResolution() { syncResolution(); }
  // Gives the view the visible layers' rectangles to snap to.
  void PublishLayersBounds(const DocumentSelection& omitted);
  // The kind of a channel-set word: 0 none, 1 grey, 2 RGB, 3 CMYK, 4 Lab,
  // 5 indexed.
  static int ChannelSetClass(uint32_t word);
  uint32_t ViewBackgroundKind() const { return m_backgroundKind; }
  Tavro::DataView::ImageWindow* GetImageWindow() const { return m_imageWindow; }
  // Attaches the filter (empty detaches) in the fixed order of its hooks.
  void SetFilter(const WorkSpaceFilter::ptr_t& filter);
  const WorkSpaceFilter::ptr_t& Filter() const { return m_filter; }
  static void ConnectFilterToWindow(WorkSpaceFilter* filter, Tavro::DataView::ImageWindow* window);
  // The second attachment slot, for a workspace tool, with the filters'
  // protocol; attaching a filter empties it.
  void SetTool(const WorkSpaceTool::ptr_t& tool);
  const WorkSpaceTool::ptr_t& Tool() const { return m_tool; }
  static void ConnectToolToWindow(WorkSpaceTool* tool, Tavro::DataView::ImageWindow* window);

  // The scene graph's working channel-set word.
  uint32_t CurrentChannelSet() const;
  const DocumentData::ptr_t& Document() const { return m_document; }
  const UndoRedoTree& History() const { return m_undo; }
  UndoRedoTree& History() { return m_undo; }
  Detail::cSceneGraph* SceneGraph() const { return m_sceneGraph; }
  DocumentSelection& Selection() { return m_selection; }
  uint32_t SavedTag() const { return m_savedTag; }
  const QString& Name() const { return m_name; }

signals:
  void WorkSpaceBusyChanged();
  void ThumbnailReady(int type, int id);
  void WorkSpaceChanges(int changes);

public slots:
  void EmitRemove_NIG_Filter();
  void ImageWindowEffectSchemeChanged(int effect);
  void ImageWindowSetBaseImage();
  void ImageWindowZoomed(double imageZoom);
  void ImageWindowMoved(const DPoint& imagePivot);
  void ImageWindowSized(const ISize& viewportSize);
  void SG_Validated(const Tavro::Document::DocumentData* forDoc);
  void SignalFromThumbnailThread(int tag, const void* job);

public:
  // Serves the scene graph's thumbnail requests that are ready for doc.
  void UpdateAfterValidation(const DocumentData* doc);
  Detail::ThumbnailThread* Thumbnails() const { return m_thumbnails; }

private:
  void applyHistoryState();
  void loadSelectionFromDocument();
  // 0x800000 and 0x1000000 for two versions, with an image window only.
  uint32_t viewDifferences(const DocumentData* a, const DocumentData* b) const;
  void syncResolution();
  void removeNewestBusy();
  void detachImageWindow();
  void restoreViewColors();
  // Gives a text-on-path layer of the current document the outline of its
  // path layer again (or clears a path source that is gone), lays the text
  // out and renders it, and tells the scene graph what moved.
  void rebindTextOnPath(uint32_t id);

  DocumentData::ptr_t m_document;
  uint32_t m_savedTag = 0;
  uint32_t m_publishedTag = 0;
  QString m_name;
  DocumentSelection m_selection;
  uint32_t m_activeChannel = 0;
  DocumentData::SubSelection m_subSelection;
  UndoRedoTree m_undo;
  int32_t m_publishedStep = 0;
  std::vector<uint32_t> m_busy;
  bool m_attaching = false;
  uint32_t m_pendingChanges = 0;
  uint32_t m_pendingView = 0;
  Tavro::DataView::ImageWindow* m_imageWindow = nullptr;
  Tavro::DataView::Navigator* m_navigator = nullptr;
  // Channels the composed image is drawn with (bit 13, alpha, always set
  // once chosen) and the draw mode of the channel overlay.
  uint32_t m_viewChannels = 0;
  int m_overlayDrawMode = 8;
  // The background kind last applied to the view, and the user's
  // mask colour and transparency grid saved when the window was attached.
  struct GridScheme {
    QColor a, b;
    int size = 0;
  };
  uint32_t m_backgroundKind = 4;
  GridScheme m_grid;
  QColor m_maskColor;
  WorkSpaceTool::ptr_t m_tool;
  WorkSpaceFilter::ptr_t m_filter;
  Detail::cSceneGraph* m_sceneGraph;
  Detail::ThumbnailThread* m_thumbnails;
};

}  // namespace Tavro::Document
