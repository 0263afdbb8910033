#pragma once
// The fill state of one FillGradient call for one pair of mask and plane
// channel types: a colour table of every stop in the plane's format, one
// write cursor per channel, and the stop segment of the previous pixel,
// from which the next pixel's segment is searched.

#include "core/ProgressData.h"
#include "document/layers/sGradient.h"
#include "document/layers/sGradientGeometry.h"
#include "storage/ChannelTraits.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <cstdint>
#include <vector>

namespace Tavro::Document::Private {

// Sample types of the fill: -4 is taken as double.
template <int Type>
struct FillSample;
template <>
struct FillSample<-1> {
  using T = uint8_t;
};
template <>
struct FillSample<-2> {
  using T = uint16_t;
};
template <>
struct FillSample<-3> {
  using T = float;
};
template <>
struct FillSample<-4> {
  using T = double;
};

template <int MaskType, int DstType>
class GradientFiller {
public:
  using Mask = typename FillSample<MaskType>::T;
  using Sample = typename FillSample<DstType>::T;
  using Rect = Tavro::Detail::RectT<int>;

  enum TileMode { kSkip = 0, kAll = 1, kMasked = 2 };

  // Set before Init when every pixel of the plane is written, so that
  // channels shared with other planes are replaced instead of copied.
  bool fullOverwrite = false;

  void Init(Tavro::DataStorage::PixelPlane& plane, const sGradient& gradient, const sGradientGeometry& geometry,
            const Tavro::DataStorage::DataChannel* mask, int level);
  void Run(const Tavro::Detail::Region& region, Tavro::DataStorage::ProgressData* progress);

private:
  bool FillRect(const Rect& r, Tavro::DataStorage::ProgressData* progress);
  bool FillTiles(const Rect& r, Tavro::DataStorage::ProgressData* progress);
  int SetupTile(uint32_t column, uint32_t row, uint32_t tileNumber, Tavro::DataStorage::ProgressData* progress);
  void FillPixel(int index);
  double ParameterAt(double x, double y) const;
  void FindSegment(double t);
  static Sample Store(double v);
  static bool MaskSet(Mask m);

  uint32_t m_tile[2] = {0, 0};
  Rect m_rect;
  uint32_t m_tileRange[4] = {0, 0, 0, 0};
  std::vector<Tavro::DataStorage::DataChannel::TileReadWrite> m_writers;
  uint32_t m_tilesAcross = 0;
  Tavro::DataStorage::DataChannel::TileReadOnly m_maskReader;
  const Tavro::DataStorage::DataChannel* m_mask = nullptr;
  std::vector<sGradientStop> m_stops;
  int32_t m_smoothness = 0;
  sGradientGeometry m_geometry;
  float m_s = 0.0f;
  int32_t m_channels = 0;
  int32_t m_alphaIndex = -1;
  std::vector<Sample> m_table;
  int32_t m_origin[2] = {0, 0};
  int32_t m_colorLow = 0, m_opacityLow = 0, m_colorHigh = 0, m_opacityHigh = 0;
  int32_t m_segment = -1;
  bool m_someNotColor = false;
  bool m_someNotOpacity = false;
  double m_dir[2] = {0, 0};
  double m_length = 0.0;
  double m_angle = 0.0;
  float m_levelFactor = 1.0f;
};

}  // namespace Tavro::Document::Private

namespace Tavro::Document::Private {
// Instantiated in one translation unit per plane type.
#define TAVRO_GRADIENT_FILLERS(Dst)                \
  extern template class GradientFiller<-1, Dst>;   \
  extern template class GradientFiller<-2, Dst>;   \
  extern template class GradientFiller<-3, Dst>;   \
  extern template class GradientFiller<-4, Dst>;
TAVRO_GRADIENT_FILLERS(-1)
TAVRO_GRADIENT_FILLERS(-2)
TAVRO_GRADIENT_FILLERS(-3)
TAVRO_GRADIENT_FILLERS(-4)
#undef TAVRO_GRADIENT_FILLERS
}  // namespace Tavro::Document::Private
