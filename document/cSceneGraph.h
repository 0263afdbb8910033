#pragma once
// The background compositor of a workspace. Stand-in with the entry points
// and state the workspace uses: building answers no extra change flags,
// validating reports at once, thumbnail requests are recorded. The scene
// graph replaces the bodies.

#include "document/DocumentData.h"
#include "document/DocumentSelection.h"
#include "document/WorkJobContext.h"
#include "storage/Region.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <vector>

namespace Tavro::Document::Detail {

struct ThumbnailRequest {
  uint32_t type = 0;  // 0 image, 1 mask, 2 channel
  QPointer<const DocumentData> document;  // weak: a request dies with its version
  uint32_t id = 0;
};

class cSceneGraph : public QObject, public WorkJobContext {
  Q_OBJECT
public:
  static constexpr int kIdle = 4;

  cSceneGraph(int priority, bool thumbnails);
  ~cSceneGraph() override;

  uint32_t Build(DocumentData::ptr_t& document, uint32_t activeChannel, const DocumentSelection& selection,
                 int mode);
  void Validate(int mode);
  void Reset(const DocumentData* document);
  void RequestThumbnail(const DocumentData* document, uint32_t id, int code);
  void RequestChannelThumbnail(const DocumentData* document, uint32_t id);
  void RegisterLayerChange(uint32_t id, Layer* layer, bool replaced, DocumentData::ptr_t& document,
                           uint32_t changeKind);
  void NotifyHistoryChanged() { ++historyNotices; }
  void SetHistoryDocument(const DocumentData* document) { m_document = document; }
  bool ChangeWorkingChannels(uint32_t word);
  void UpdateNode(uint32_t id, uint32_t parameter, uint32_t value) { nodeUpdates.push_back({id, parameter, value}); }
  void UpdateNodes(uint32_t id, uint32_t changeKind, const Tavro::Detail::Region& region) {
    regionUpdates.push_back({id, changeKind, uint32_t(region.size())});
  }

  int state = kIdle;
  int viewMode = 1;
  uint32_t channelWord = 0;
  bool thumbnailsEnabled;
  std::vector<ThumbnailRequest> requests;
  // What the stand-in was asked, for the workspace's tests.
  std::vector<int> buildModes;
  int historyNotices = 0;
  int registeredChanges = 0;
  struct Update {
    uint32_t id, a, b;
  };
  std::vector<Update> nodeUpdates;
  std::vector<Update> regionUpdates;

signals:
  void Validated(const Tavro::Document::DocumentData* forDoc);

protected:
  void PrepareJob(const void*) override {}
  bool HasJob() override { return false; }
  void DoJob() override {}

private:
  const DocumentData* m_document = nullptr;
};

}  // namespace Tavro::Document::Detail
