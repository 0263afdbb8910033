#pragma once
// How one source pyramid shown with one channel set becomes texture pixels:
// the texture format, the source channels read, the monitor transform and
// the cache of transformed pixels. Shared by all grids that show the same.

#include "gpu/PlanePyramid.h"
#include "gpu/TextureFormat.h"
#include "gpu/TextureGrid.h"
#include "core/RefCounted.h"
#include "storage/CMMInterface.h"
#include "storage/DataPalette.h"
#include "storage/PixelFormat.h"

#include <cstdint>

namespace Tavro::DataStorage {
class DataPyramid;
}

namespace Tavro::GPU {

struct cTextureGrid::sCacheEntry : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
  using ptr_t = Tavro::Ptr<sCacheEntry>;
  using Rect = Tavro::Detail::RectT<int>;

  enum : uint32_t { kDirect = 0, kTransformed = 1, kPalette = 2 };

  sCacheEntry(DataStorage::DataPyramid* source, uint32_t channels, const CMM::ProfilePtr& monitor);
  ~sCacheEntry() override = default;

  void SetupFormats(int transaction, uint32_t channels, const CMM::ProfilePtr& monitor);
  // Fills buffer rows (stride bytes apart) of the upload format with the
  // rectangle of a level; false only when the channel set has no format.
  bool UpdateTile(int level, const Rect& r, uint8_t* buffer, int stride);
  void NoteUpdate(int transaction);

  DataStorage::DataPyramid* source = nullptr;
  uint32_t channels = 0;
  uint32_t textureFormat = kNoTextureFormat;
  DataStorage::PixelFormat uploadFormat;
  uint32_t sourceCMM = 0;
  uint32_t monitorCMM = 0;
  CMM::cXForm::ptr_t transform;
  CMM::cProcessing::ptr_t converter;
  DataStorage::PixelFormat sourceFormat;
  DataStorage::PixelFormat convertedFormat;
  uint32_t mode = kDirect;
  int32_t setupTransaction = -1;
  PlanePyramid planes;
  DataStorage::DataPalette::ptr_t palette;
  bool paletteDirty = false;
  bool partialColours = false;

  // Lab components hidden from a transformed Lab source: the slot in the
  // source format, its channel type and ChannelId (L 9, a 10, b 11).
  struct LabFill {
    uint32_t offset;
    int32_t type;
    int32_t id;
  };
  LabFill labFill[3] = {};
  int labFillCount = 0;

private:
  // The steps of SetupFormats. The source format with placeholders for the
  // colour components the set hides, and the Lab ones to fill in; whether
  // any is hidden.
  bool placeHiddenColours(const DataStorage::PixelFormat& working, uint32_t model, uint32_t set);
  // The texture and upload formats; whether the pixels want a transform to
  // the monitor. Leaves kNoTextureFormat when nothing can show the set.
  bool chooseUpload(const DataStorage::PixelFormat& working, uint32_t model, uint32_t set, bool greyTransformed);
  void showGreyAsItIs(bool alpha);
  void showThroughTransform(bool alpha);
  void dropFormats();
  // The transform and its converter, kept while the same.
  void chooseTransform(uint32_t model, bool wantTransform, const CMM::ProfilePtr& monitor);
  // Direct, through the palette or through the cache of transformed planes.
  void chooseMode(const DataStorage::PixelFormat& working, uint32_t model, bool hidden);
  void fillHiddenLab(uint8_t* pixels, int count) const;
  void readDirect(DataStorage::DataPyramid& src, int level, const Rect& r, uint8_t* buffer, int stride);
  void readPartial(int level, const Rect& r, uint8_t* buffer, int stride);
  void readCmyk(int level, const Rect& r, uint8_t* buffer, int stride);
  void readTransformed(int level, const Rect& r, uint8_t* buffer, int stride);
  void readPalette(int level, const Rect& r, uint8_t* buffer, int stride);
};

// The display converter of a transform, chosen by its input word; null for
// an unsupported one.
CMM::cProcessing::ptr_t MakeDisplayConverter(const CMM::cXForm::ptr_t& transform);

}  // namespace Tavro::GPU
