#pragma once
// The fill state of one FillGradient call for one pair of mask and plane
// channel types: a colour table of every stop in the plane's format and the
// channels to write. Rows of tiles are filled as independent bands, each
// with its own cursors and the stop segment of its previous pixel, from
// which the next pixel's segment is searched. A row of pixels is worked in
// runs that share one pair of stops (or one end stop), a run at a time
// through the kernels of GradientFillerKernels.h; a whole tile beyond one
// end of the gradient becomes a uniform tile. At 128 bits the whole tiles
// right of a radial gradient's centre take their parameters and weights
// from their mirror images left of it, where these are the same bit for
// bit (see m_mirror).

#include "core/ProgressData.h"
#include "document/layers/GradientFillerKernels.h"
#include "document/layers/sGradient.h"
#include "document/layers/sGradientGeometry.h"
#include "storage/ChannelTraits.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"
#include "storage/TileGrid.h"

#include <cstdint>
#include <vector>

namespace Tavro::Document::Private {

// Sample types of the fill: -4 is taken as double.
template <int Type>
struct FillSample;
template <>
struct FillSample<DataStorage::kTypeU8> {
  using T = uint8_t;
};
template <>
struct FillSample<DataStorage::kTypeU16> {
  using T = uint16_t;
};
template <>
struct FillSample<DataStorage::kTypeF32> {
  using T = float;
};
template <>
struct FillSample<DataStorage::kTypeF64> {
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
  // The stops a mixed pixel lies between, for colours and for alpha.
  struct Brackets {
    int32_t colorLow = 0, opacityLow = 0, colorHigh = 0, opacityHigh = 0;
  };
  // A piece of a tile's rows: pixels [begin, end) computed, or taken from
  // the mirror columns.
  struct Piece {
    int begin = 0, end = 0;
    bool mirrored = false;
  };
  // The weights of one segment and whether they leave equal stops steady.
  struct RunWeights {
    bool valid = false;
    Brackets brackets;
    GradientKernels::Weight color, alpha;
    bool steadyColor = false, steadyAlpha = false;
  };
  // What one band of tile rows works with: a write cursor per channel, the
  // mask cursor, the stop segment of the band's previous pixel and room for
  // the parameters of one tile. Bands share nothing, so they may run on
  // different threads.
  struct Walker {
    std::vector<Tavro::DataStorage::DataChannel::TileReadWrite> writers;
    Tavro::DataStorage::DataChannel::TileReadOnly maskReader;
    int32_t segment = -1;
    Brackets brackets;
    std::vector<double> t;
    // The draws of the first group of channels over the tile, made with
    // its parameters where that is cheaper (see parameterDrawsRow).
    std::vector<uint64_t> draws;
    bool drawsReady = false;
    // The parameters of the band's mirror columns (see m_mirror), in the
    // places of their images, and which of the band's tiles have put
    // theirs there.
    std::vector<double> mirror;
    std::vector<uint8_t> mirrorFilled;
    // Where m_mirrorDraws: the draws of the mirror columns' images, made
    // with the columns' parameters, laid out as mirror.
    std::vector<uint64_t> mirrorDraws;
    // The colour weights of the mirror columns, laid out as mirror.
    std::vector<double> mirrorWeights;
    // The pieces of the tile's rows (none when the tile's parameters were
    // made row by row).
    Piece pieces[4];
    int pieceCount = 0;
    RunWeights runWeights;
  };

  bool FillRect(const Rect& r, Tavro::DataStorage::ProgressData* progress);
  bool FillTiles(const Rect& r, Tavro::DataStorage::ProgressData* progress);
  // Fills the tiles of one row of tiles crossed by r; false when the
  // progress object asked to stop.
  bool FillTileRow(Walker& walker, const Rect& r, uint32_t row, Tavro::DataStorage::ProgressData* progress);
  // overwrite: every sample of the tile is about to be written.
  int SetupTile(Walker& walker, uint32_t tileNumber, bool overwrite, Tavro::DataStorage::ProgressData* progress);
  // The index of the end stop every one of the n parameters takes, or -1
  // when some parameter lies inside the gradient or they take different
  // ends.
  int CommonEnd(const double* t, int n) const;
  // Pixels x0..x1 of row y inside the tile whose top-left pixel is
  // (tx, ty), with their parameters t; mask is the mask tile or null.
  void FillSpan(Walker& walker, int tx, int ty, int y, int x0, int x1, const double* t, const Mask* mask);
  // Pixels [a, b) of a span that all lie inside one pair of brackets.
  // draws: those of the span's pixels from x0 on, or null.
  void MixRun(Walker& walker, const Brackets& brackets, Sample* const* dst, int y, int x0, int a, int b,
              const double* t, const uint64_t* draws);
  // Whether whole tiles make the first group's draws with their parameters.
  bool DrawsWithParameters() const;
  // The parameters (and, where they go together, the first group's draws)
  // of the whole tile at (tx, ty) into the walker.
  void TileParameters(Walker& walker, uint32_t col, int tx, int ty);
  // The colour weights k of pixels x0 … x0 + n − 1 of row y, with their
  // parameters t: those of mirrored pixels from their mirror columns.
  void ColorWeights(Walker& walker, const GradientKernels::Weight& k, int y, int x0, int n, const double* t,
                    double* w) const;
  // Where the store of mirror columns keeps the value of image pixel
  // (image, y).
  static size_t StoreAt(int image, int y);
  // The values v of mirror columns [from, to) of row y (v[0] that of from)
  // into the places of their images in store.
  template <class T>
  void KeepImages(T* store, const T* v, int from, int to, int y) const;
  // The order of the tiles of a band of r, and where r allows it, the
  // mirror columns of a radial gradient.
  void PlanMirror(const Rect& r, const Tavro::DataStorage::ProgressData* progress);
  void FindSegment(Walker& walker, double t) const;
  GradientKernels::Weight WeightOf(int lo, int hi) const;
  static bool MaskSet(Mask m);
  static int TileOf(int x) { return Tavro::DataStorage::TileGrid::tileOf(x); }

  Rect m_rect;
  uint32_t m_tileRange[4] = {0, 0, 0, 0};
  std::vector<Tavro::DataStorage::DataChannel*> m_targets;
  uint32_t m_tilesAcross = 0;
  const Tavro::DataStorage::DataChannel* m_mask = nullptr;
  std::vector<sGradientStop> m_stops;
  int32_t m_smoothness = 0;
  sGradientGeometry m_geometry;
  float m_s = 0.0f;
  int32_t m_channels = 0;
  int32_t m_alphaIndex = -1;
  std::vector<Sample> m_table;
  // The table's entries as doubles, the form the mix reads them in.
  std::vector<double> m_tableD;
  bool m_someNotColor = false;
  bool m_someNotOpacity = false;
  GradientKernels::Geometry m_row;
  GradientKernels::Level m_level = GradientKernels::kScalar;
  // The stops' positions as the segment search compares them.
  std::vector<double> m_positions;
  bool m_positionsFinite = true;
  float m_levelFactor = 1.0f;
  // A radial gradient whose centre lies on a pixel or halfway between two
  // gives pixels x and m_mirrorSum − x the same parameter bit for bit:
  // x − cx and (2cx − x) − cx are one real number and its negative, which
  // round to one double and its negative, and the rest of the parameter
  // squares that. The mirror columns [m_mirrorLow, m_mirrorHigh) are those
  // left of the centre whose image lies right of it inside the rectangle;
  // a band keeps their parameters for the pixels to the right.
  bool m_mirror = false;
  int m_mirrorSum = 0;
  int m_mirrorLow = 0, m_mirrorHigh = 0;
  // Places for the image tiles a band has mirror columns of (see
  // PlanMirror: two at most at a time).
  static constexpr int kMirrorSlots = 4;
  // The mirror columns' parameters are made together with the draws of
  // their images, to be read back with them (the hash is no vector work at
  // 128 bits and fits beside the square roots).
  bool m_mirrorDraws = false;
  // The columns of the tiles of a band, in the order they are filled.
  std::vector<uint32_t> m_order;
};

}  // namespace Tavro::Document::Private

namespace Tavro::Document::Private {
// Instantiated in one translation unit per plane type.
#define TAVRO_GRADIENT_FILLERS(Dst)                                 \
  extern template class GradientFiller<DataStorage::kTypeU8, Dst>;  \
  extern template class GradientFiller<DataStorage::kTypeU16, Dst>; \
  extern template class GradientFiller<DataStorage::kTypeF32, Dst>; \
  extern template class GradientFiller<DataStorage::kTypeF64, Dst>;
TAVRO_GRADIENT_FILLERS(DataStorage::kTypeU8)
TAVRO_GRADIENT_FILLERS(DataStorage::kTypeU16)
TAVRO_GRADIENT_FILLERS(DataStorage::kTypeF32)
TAVRO_GRADIENT_FILLERS(DataStorage::kTypeF64)
#undef TAVRO_GRADIENT_FILLERS
}  // namespace Tavro::Document::Private
