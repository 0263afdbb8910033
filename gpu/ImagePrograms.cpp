/*
 * A draw mode picks one of seven GPU programs, whose set-up, per-tile and finish functions then
 * run in that order over a texture grid. The mode chooses the set-up call and its arguments, while
 * the program number indexes the tile and finish tables, so the switch and the mode table must
 * agree. Tiles that get drawn are flagged in their grid node.
 */
#include "gpu/ImagePrograms.h"

#include "gpu/DrawItemGPU.h"
#include "gpu/DrawPrograms.h"
#include "gpu/FastViewport.h"
#include "gpu/TextureGrid.h"

namespace Tavro::GPU {

namespace {
using TileFn = void (*)(GPUWidget*, const float[8], const float[2], const int[2], sTexture*);
using FinishFn = void (*)(GPUWidget*);
// Indexed by program number, in step with kFinish; an entry out of place would pair one program's
// set-up with another's tiles.
constexpr TileFn kTiles[] = {DrawImageTile0, DrawImageTile1, DrawImageTile2, DrawImageTile3,
                             DrawImageTile4, DrawImageTile5, DrawImageTile6};
constexpr FinishFn kFinish[] = {FinishImageDraw0, FinishImageDraw1, FinishImageDraw2, FinishImageDraw3,
                                FinishImageDraw4, FinishImageDraw5, FinishImageDraw6};
}  // namespace

int ImageProgramOf(int mode) {
  // Modes 2 and 7 share program 1, and modes 5, 6 and 8 share program 5; mode 1 maps to program 2,
  // not 1.
  static constexpr int kPrograms[] = {0, 2, 1, 3, 4, 5, 5, 1, 5, 6};
  return mode >= 0 && mode <= 9 ? kPrograms[mode] : -1;
}

bool DrawGridTiles(FastViewport* vp, cTextureGrid& grid, int mode, float opacity, const Tavro::Detail::Region& region) {
  const int program = ImageProgramOf(mode);
  if (program < 0) return false;
  GPUWidget* w = vp->Widget();
  bool ok = false;
  switch (mode) {
  case 0: ok = SetupImageDraw0(w, vp->TransparencyGridTexture()); break;
  case 1: ok = SetupImageDraw2(w, vp->Pattern2Texture(), opacity); break;
  case 2:
  case 7: ok = SetupImageDraw1(w, grid.TextureFormat(), opacity); break;
  case 3: ok = SetupImageDraw3(w); break;
  case 4: ok = SetupImageDraw4(w); break;
  case 5: ok = SetupImageDraw5(w, vp->TransparencyGridTexture(), vp->MaskColor(), false); break;
  case 6:
  case 8: ok = SetupImageDraw5(w, vp->TransparencyGridTexture(), vp->MaskColor(), true); break;
  case 9: ok = SetupImageDraw6(w); break;
  default: break;
  }
  if (!ok) return false;
  // A grid without nodes skips the tiles, yet the finish still runs and the result is true.
  if (!grid.nodes.empty()) {
    // The first corner of the first node: pattern textures stay fixed to the image.
    const float origin[2] = {grid.nodes[0].corners[0], grid.nodes[0].corners[1]};
    using Node = cTextureGrid::sNodeInfo;
    for (Node& n : grid.nodes) {
      if (!(n.flags & Node::kUpToDate) || !n.texture || !HasTextureName(*n.texture)) continue;
      if (!RegionMeets(region, IRect(n.box[0], n.box[1], n.box[2], n.box[3]))) continue;
      n.flags |= Node::kDrawn;
      kTiles[program](w, n.corners, origin, n.size, n.texture.get());
    }
  }
  kFinish[program](w);
  return true;
}

}  // namespace Tavro::GPU
