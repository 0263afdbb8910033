#pragma once
// The workspace's background compositor. It mirrors the current document
// version as scene-graph nodes, collects what changed, composes the dirty
// part of the output level the view needs on its own work thread (the
// visible part first) and copies each pass into the pyramid the view draws.

#include "core/DAffineTransform.h"
#include "document/DocumentData.h"
#include "document/DocumentSelection.h"
#include "document/WorkJobContext.h"
#include "document/layers/WorkingCaches.h"
#include "document/scenegraph/cAnchorBgrSG.h"
#include "document/scenegraph/cBaseNodeSG.h"
#include "gpu/FastViewport.h"
#include "gpu/PlanePyramid.h"
#include "storage/DataPyramid.h"
#include "storage/Region.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace Tavro::Document::Detail {

struct ThumbnailRequest {
  uint32_t type = 0;                      // 0 image, 1 mask, 2 channel
  QPointer<const DocumentData> document;  // weak: a request dies with its version
  uint32_t id = 0;
};

enum eSGValidationMode { kValidateLevel0 = 0, kValidateView = 1, kValidateNowLevel0 = 2, kValidateNowView = 3 };

class cSceneGraph : public QObject, public WorkJobContext {
  Q_OBJECT
public:
  using List = cBaseNodeSG::List;
  static constexpr int kIdle = 4;
  static constexpr uint32_t kCancelBit = 0x1;
  static constexpr uint32_t kRestartBit = 0x2;

  struct AnchorSlot {
    uint32_t mode = 1;
    uint32_t layerId = 0;
    Tavro::Ptr<cAnchorBgrSG> node;
  };
  struct AnchorRequest {
    std::function<void(const Tavro::DataStorage::PixelPlane&)> callback;
    Rect area;
  };
  struct PathStep {
    List* list;
    std::size_t index;
  };

  cSceneGraph(int priority, bool compositing);
  ~cSceneGraph() override;

  // Workspace entry points.
  void Reset(const DocumentData* document = nullptr);
  void SetDocument(const DocumentData::ptr_t& document);
  uint32_t Build(DocumentData::ptr_t& document, uint32_t channelObjectId, const DocumentSelection& selection, int mode);
  uint32_t Build(const DocumentData::ptr_t& document, uint32_t channelObjectId, const std::vector<uint32_t>& ids,
                 int mode);
  void ForceRebuild() { rootTag = 0; }
  void LayerDetached(uint32_t id, Layer* layer, bool replaced, const DocumentData* document, int thumbnailCode);
  void RegisterLayerChange(uint32_t id, Layer* layer, bool replaced, DocumentData::ptr_t& document,
                           uint32_t changeKind);
  void RequestThumbnails(const DocumentData* document, uint32_t id, int code);
  void RequestThumbnail2(const DocumentData* document, uint32_t id);
  void RequestThumbnail(const DocumentData* document, uint32_t id, int code) { RequestThumbnails(document, id, code); }
  void RequestChannelThumbnail(const DocumentData* document, uint32_t id) { RequestThumbnail2(document, id); }
  void InvalidateNode(uint32_t id, uint32_t mask);
  void UpdateNodes(uint32_t id, uint32_t mask, const Region& region);
  void UpdateNode(uint32_t id, int changeKind, uint32_t mask);
  void CommitLayers();
  cBaseNodeSG* FindNode(uint32_t id);
  bool SetWorkingChannels(uint32_t channels);
  bool ChangeWorkingChannels(uint32_t channels);
  uint32_t SetFocusLayer(Layer* layer, bool maskEditing, bool placeAnchor);
  uint32_t DisplayKind() const;
  void SetImageViewport(Tavro::GPU::FastViewport* v) { imageViewport = v; }
  void SetViewViewport(Tavro::GPU::FastViewport* v) { viewViewport = v; }
  void NotifyHistoryChanged() { ++historyNotices; }
  void SetHistoryDocument(const DocumentData*) {}
  int CompareCompositeFormat() const;
  bool SnapshotValid(cBaseNodeSG& node, int level, const ChannelRegions& regions) const;

  // Anchors.
  void PlaceAnchor(int slot, uint32_t layerId, uint32_t mode, List& list);
  const Tavro::DataStorage::PixelPlane& AnchorPlane(uint32_t layerId, uint32_t mode, int validationMode);
  void RequestAnchorPlane(std::function<void(const Tavro::DataStorage::PixelPlane&)> callback, const Rect& area);
  // With a transform other than the identity the requests get anchorPlane:
  // the composite scaled, turned by the angle in degrees and moved by the
  // offset, made over the requested areas (level-0 image coordinates) that
  // changed since it was last made. It starts at its own (0, 0) and reaches
  // the far corner of the moved image.
  void ServeAnchorRequests(const Tavro::DataStorage::PixelPlane& plane);
  // False for a zero or non-finite scale or angle, which keeps the old
  // transform.
  bool SetAnchorTransform(double scaleX, double scaleY, float angle, const Point& offset);
  // Anchor-plane pixels to level-0 image pixels.
  DAffineTransform AnchorToImage() const;
  static bool FindNodeIndex(uint32_t layerId, List& list, List*& where, std::size_t& index);
  static bool FindNodePath(uint32_t layerId, List& list, std::vector<PathStep>& path);

  void SetActive(bool active) override;

  // State (the workspace and the tests read it).
  uint32_t rootTag = 0;
  List nodes;
  uint32_t focusLayerId = 0;
  QPointer<Layer> focusLayer;
  uint32_t workingChannels = 0;
  uint32_t viewMode = 1;
  QPointer<const DocumentData> document;
  int32_t state = 0;
  bool validatePending = false;
  Tavro::GPU::PlanePyramid output;
  std::vector<Rect> painted;
  int32_t startNode = -1;
  Tavro::DataStorage::DataPyramid composite;
  Tavro::DataStorage::DataPyramid spareComposite;
  Tavro::GPU::FastViewport* imageViewport = nullptr;
  Tavro::GPU::FastViewport* viewViewport = nullptr;
  uint32_t channelObjectId = 0;
  // The document's current channel object and its overlay: one 8-bit
  // ChannelId 15 at the document size that the view draws over the image.
  QPointer<ChannelItem> channelObject;
  Region channelDirty;
  Rect channelRect;
  Tavro::DataStorage::DataPyramid channelView;
  uint32_t validatedTag = 0;
  uint32_t validatedRootTag = 0;
  uint32_t alphaDisplay = 4;
  uint32_t maskDisplay = 0;
  uint32_t channelDisplay = 1;
  Region singleDirty;
  Rect singleRect;
  Tavro::DataStorage::DataPyramid singleView;
  bool asyncJob = false;
  std::atomic<uint32_t> jobFlags{0};
  std::atomic<uint32_t> restarts{0};
  std::atomic<int32_t> passes{-1};
  int32_t level = 0;
  int32_t requestedLevel = -1;
  Rect visibleRect;
  std::atomic<bool> visiblePass{false};
  QPointer<const DocumentData> jobDocument;
  WorkingCaches caches;
  bool compositing;
  std::vector<ThumbnailRequest> thumbnailRequests;
  AnchorSlot anchors[2];
  std::vector<AnchorRequest> anchorRequests;
  Tavro::DataStorage::PixelPlane anchorPlane;
  Region anchorDirty;
  double anchorScale[2] = {1.0, 1.0};
  float anchorAngle = 0.0f;
  Point anchorOffset;

  // Names the workspace knows the graph's state by.
  bool& thumbnailsEnabled = compositing;
  std::vector<ThumbnailRequest>& requests = thumbnailRequests;
  uint32_t& channelWord = workingChannels;
  // What the graph was asked, for the workspace's tests.
  std::vector<int> buildModes;
  int historyNotices = 0;
  int registeredChanges = 0;
  struct Update {
    uint32_t id, a, b;
  };
  std::vector<Update> nodeUpdates;
  std::vector<Update> regionUpdates;
  // Passes reported, for tests of the visible-first order, and a hook run
  // on the interface thread while the work thread waits for each report.
  std::vector<Region> reportedPasses;
  std::function<void(int)> onPassReported;

signals:
  void DeferredValidate();
  void Validated(const Tavro::Document::DocumentData* forDoc);

public slots:
  void Validate(int vmode);
  void Validate() { Validate(kValidateView); }
  void ViewportZoomed(double imageZoom);
  void ViewportPanned();
  void SignalFromWorkThread(int pass, const void* userData);

protected:
  void PrepareJob(const void*) override;
  bool HasJob() override { return HasWork(); }
  void DoJob() override { Run(); }

public:
  bool HasWork() const { return passes.load() != -1; }
  void Run();
  void ScheduleValidation();
  uint32_t ApplyFormat(const Tavro::DataStorage::PixelFormat& format, const QSize& size,
                       const Tavro::CMM::ProfilePtr& profile, List* reference);

private slots:
  void validateDeferred();

private:
  void addThumbnailRequest(uint32_t kind, const DocumentData* doc, uint32_t id);
  // anchorPlane brought up to date over the requested areas from plane.
  void refreshAnchorPlane(const Tavro::DataStorage::PixelPlane& plane, const std::vector<AnchorRequest>& requests);
  void markOutputDirty();
  void prepareSingleView();
  void refreshSingleView();
  uint32_t takeChannelObject(const DocumentData& document, uint32_t id, bool fastPath);
  uint32_t updateOverlayGeometry(const QSize& size, ChannelItem* previous, uint32_t previousId);
  void updateOverlayDirty(ChannelItem* current, ChannelItem* previous);
  void markWholeOverlayDirty();
  void refreshOverlay();
  Rect visibleImageRect() const;
  void copyToComposite(int L, const Region& region);
  const DocumentData* doc() const { return document.data(); }
  DocumentData::ptr_t m_holdDocument;
  // Where the overlay last placed the channel object, to see it move.
  Point m_channelOrigin;
};

}  // namespace Tavro::Document::Detail
