// The whole layer stack composed by the scene graph against a compositor
// written straight from the blend formulas in double precision.

#include "ImageViewFixture.h"
#include "SceneGraphSupport.h"
#include "document/scenegraph/cGroupLayerSG.h"
#include "document/scenegraph/cSceneGraph.h"
#include "storage/QImageConversion.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tavro::Test::SG {
namespace {

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using Tavro::Document::Detail::cSceneGraph;

// The size is no multiple of the 64-pixel tile: 1000 leaves a last tile column 40 wide and 700 a
// last row 60 high, so partly filled edge tiles are compared too.
constexpr int kW = 1000, kH = 700;

// What the reference needs to know of one layer. The plane and mask are the same objects that
// buildScene hands to the document's layer; a null mask means unmasked.
struct RefLayer {
  PixelPlane::ptr_t plane;
  Layer::Point origin;
  double opacity;
  DataChannel::ptr_t mask;
  Layer::Point maskOffset;
  bool visible = true;
};

// Colour is not premultiplied by alpha. A fresh Px is fully transparent, which is the backdrop a
// stack starts from.
struct Px {
  double c[3] = {0, 0, 0};
  double a = 0;
};

// Rounds as storing into a channel would, so the loss at each stored step enters the reference
// too. In 8 bits 0.5 becomes 127.5, then 128, hence 128/255. Each type other than kTypeF32 takes
// the 8-bit path.
double roundTo(double v, int type) {
  if (type == kTypeF32) return double(float(v));
  return std::round(v * 255.0) / 255.0;
}

// Normal over (cb, ab) with source colour cs, alpha as and opacity o.
void over(Px& b, const double* cs, double as, double o, int type) {
  // With an opaque backdrop of 0.2, a source of 0.8 and k = 0.5, ar is 1 and the colour is 0.8 *
  // 0.5 + 0.2 * 0.5 = 0.5 before rounding.
  const double k = as * o;
  const double ar = b.a + k - b.a * k;
  for (int i = 0; i < 3; ++i) {
    // Source and backdrop are both fully transparent here, and dividing would turn the colour into
    // NaN.
    if (ar == 0) continue;
    b.c[i] = roundTo((cs[i] * k + b.a * b.c[i] * (1 - k)) / ar, type);
  }
  // Alpha is written last because the loop still reads the old b.a.
  b.a = roundTo(ar, type);
}

void drawLayer(Px& b, const RefLayer& l, int x, int y, int type) {
  if (!l.visible) return;
  // From document to plane coordinates: pixel (0, 130) of a layer at (-20, 130) reads plane pixel
  // (20, 0). Outside the plane sample gives 0, so k is 0 and the backdrop stays as it was.
  const int px = x - l.origin.x, py = y - l.origin.y;
  double as = sample(*l.plane->channel(13), px, py);
  // The mask is placed by its own offset, independent of the layer's origin. The product is
  // rounded before over applies the opacity, so the order of these two steps matters in 8 bits.
  if (l.mask) as = roundTo(as * sample(*l.mask, x - l.maskOffset.x, y - l.maskOffset.y), type);
  const double cs[3] = {sample(*l.plane->channel(2), px, py), sample(*l.plane->channel(3), px, py),
                        sample(*l.plane->channel(4), px, py)};
  over(b, cs, as, l.opacity, type);
}

// One stack described twice: as a document for the graph and as RefLayers for the reference. A
// change to one side must be made to the other.
struct Scene {
  DocumentData::ptr_t doc;
  std::vector<RefLayer> below;  // top level, under the group
  std::vector<RefLayer> inGroup;
  double groupOpacity = 0.8;
  DataChannel::ptr_t groupMask;
  RefLayer top;
  uint32_t topId = 0;
};

Fn wave(double fx, double fy, double phase) {
  return [=](int x, int y) { return 0.5 + 0.5 * std::sin(fx * x + fy * y + phase); };
}

Scene buildScene(int type) {
  Scene s;
  s.doc = makeDocument(kW, kH, type);
  auto one = [](int, int) { return 1.0; };
  // Climbs from 0 at x = 0 to 1 at x = 299, then starts again at 300.
  auto ramp = [](int x, int) { return (x % 300) / 299.0; };
  // Bottom: opaque background over the whole document.
  s.below.push_back({makePlane(kW, kH, type, wave(0.01, 0.0, 0), wave(0.0, 0.013, 1), wave(0.007, 0.005, 2), one),
                     {0, 0},
                     1.0,
                     {},
                     {}});
  s.below.push_back(
      {makePlane(400, 300, type, wave(0.05, 0.02, 0), one, wave(0.0, 0.03, 1), ramp), {37, 23}, 0.6, {}, {}});
  // Opaque white over 500 x 500 pixels, so a graph that ignored the visible flag would show a
  // large difference.
  RefLayer hidden{makePlane(500, 500, type, one, one, one, one), {100, 100}, 1.0, {}, {}};
  hidden.visible = false;
  s.below.push_back(hidden);
  // Starts 20 columns left of the document, so its left edge is cut off. Alpha steps through 0,
  // 0.5 and 1 in blocks of 16 pixels.
  s.below.push_back({makePlane(450, 380, type, wave(0.02, 0.0, 3), wave(0.03, 0.01, 0), one,
                               [](int x, int y) { return ((x / 16 + y / 16) % 3) / 2.0; }),
                     {-20, 130},
                     0.8,
                     makeMask(
                         kW, kH, [](int x, int y) { return (x + y) % 251 / 250.0; }, type),
                     {0, 0}});
  // The two group layers overlap at x 510 to 599 and y 200 to 459, so they must blend with each
  // other before the group's mask and opacity apply.
  s.inGroup.push_back({makePlane(300, 260, type, one, wave(0.04, 0.04, 0), wave(0.02, 0.06, 2),
                                 [](int x, int y) { return x < 150 || y < 100 ? 1.0 : 0.5; }),
                       {300, 200},
                       1.0,
                       {},
                       {}});
  s.inGroup.push_back({makePlane(380, 420, type, wave(0.06, 0.0, 1), wave(0.0, 0.02, 2), wave(0.01, 0.01, 0), ramp),
                       {510, 90},
                       0.4,
                       makeMask(
                           kW, kH, [](int x, int) { return x > 700 ? 0.2 : 0.9; }, type),
                       {0, 0}});
  s.groupMask = makeMask(
      kW, kH, [](int x, int y) { return y < 350 ? 1.0 : (x % 200) / 199.0; }, type);
  s.top = {makePlane(256, 200, type, wave(0.1, 0.0, 0), wave(0.0, 0.1, 0), one,
                     [](int x, int) { return x < 128 ? 0.8 : 1.0; }),
           {700, 450},
           1.0,
           {},
           {}};
  // Layers are added bottom to top, the order in which reference draws them.
  for (const RefLayer& l : s.below) {
    Layer::ptr_t r = makeRaster(l.plane, l.origin, float(l.opacity), l.mask, l.maskOffset);
    if (!l.visible) r->SetFlags(r->flags() & ~Layer::kVisible);
    add(*s.doc, r);
  }
  const uint32_t g = add(*s.doc, makeGroup(combiner(float(s.groupOpacity)), s.groupMask));
  // The mask offset and visible flag are not passed on here, so layers in the group must keep
  // offset (0, 0) and stay visible to agree with drawLayer.
  for (const RefLayer& l : s.inGroup) add(*s.doc, makeRaster(l.plane, l.origin, float(l.opacity), l.mask), g);
  s.topId = add(*s.doc, makeRaster(s.top.plane, s.top.origin, 1.0f));
  return s;
}

Px reference(const Scene& s, int x, int y, int type) {
  Px b;
  for (const RefLayer& l : s.below) drawLayer(b, l, x, y, type);
  // The group is blended on its own over transparency, then goes onto the backdrop as a single
  // source. Its mask and opacity therefore apply once to the finished group, not to each child.
  Px g;
  for (const RefLayer& l : s.inGroup) drawLayer(g, l, x, y, type);
  const double ga = roundTo(g.a * sample(*s.groupMask, x, y), type);
  over(b, g.c, ga, s.groupOpacity, type);
  drawLayer(b, s.top, x, y, type);
  return b;
}

struct Diff {
  double worst = 0;
  long overOneStep = 0;  // samples off by more than one 8-bit step
};

// Largest difference over every pixel and channel.
Diff compare(const Scene& s, const PixelPlane& out, int type) {
  double worst = 0;
  int wx = -1, wy = -1, wc = -1;
  long over1 = 0;
  auto note = [&](double d, int x, int y, int c) {
    // The limit lies halfway between one and two 8-bit steps, so floating-point noise cannot push
    // a one-step difference over it.
    if (d > 1.5 / 255.0) ++over1;
    if (d > worst) {
      worst = d;
      wx = x, wy = y, wc = c;
    }
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Px r = reference(s, x, y, type);
      note(std::fabs(sample(*out.channel(13), x, y) - r.a), x, y, 13);
      // Where nothing covers the pixel its colour has no meaning, so only alpha is compared.
      if (r.a == 0) continue;
      for (int i = 0; i < 3; ++i) note(std::fabs(sample(*out.channel(2 + i), x, y) - r.c[i]), x, y, 2 + i);
    }
  if (worst > 1e-6 && getenv("SGDEBUG"))
    std::cerr << over1 << " over one step; worst " << worst << " at " << wx << "," << wy << " channel " << wc << "\n";
  return {worst, over1};
}

struct TypeCase {
  int type;
  double tolerance;
};

// The pipeline blends in single precision and rounds each layer half up;
// the double-precision reference rounds half away from zero. A sample that
// lands on a half can step one way in one and the other way in the other,
// and the next layer can carry that step once more: two steps at most, on
// a handful of samples.
void expectClose(const Diff& d, const TypeCase& tc) {
  if (tc.type == kTypeF32) {
    EXPECT_LE(d.worst, tc.tolerance);
    return;
  }
  EXPECT_LE(d.worst, 2.0 / 255.0 + 1e-9);
  // 1000 * 700 pixels with 4 channels are 2,800,000 samples, so at most 280 may be off by more
  // than one step.
  EXPECT_LE(d.overOneStep, long(kW) * kH * 4 / 10000) << "samples more than one step off";
}

class SceneGraphComposite : public ::testing::TestWithParam<TypeCase> {};

TEST_P(SceneGraphComposite, MatchesReferenceBeforeAndAfterATileEdit) {
  const TypeCase tc = GetParam();
  Scene s = buildScene(tc.type);
  cSceneGraph graph(3, true);
  Tavro::Test::ImageViewFixture image(kW, kH);
  image.show(0, 0, kW, kH);
  graph.SetImageViewport(&image.view);
  graph.Build(s.doc, 0, std::vector<uint32_t>{s.topId}, 1);
  // Build leaves the graph in state 3 and Validate takes it to 4; only then is the output
  // compared.
  ASSERT_EQ(graph.state, 3);
  graph.Validate(Tavro::Document::Detail::kValidateNowLevel0);
  ASSERT_EQ(graph.state, 4);
  expectClose(compare(s, graph.output.level(0).plane, tc.type), tc);
  // Prints one pixel as each node and the reference see it. SGX and SGY must be set along with
  // SGDEBUG to choose that pixel.
  if (getenv("SGDEBUG")) {
    int x = atoi(getenv("SGX")), y = atoi(getenv("SGY"));
    for (auto& n : graph.nodes) {
      const auto& p = n->pyramid.level(0).plane;
      std::cerr << "node kind " << n->kind << " id " << n->layerId << " own r " << sample(*p.channel(2), x, y) << " a "
                << sample(*p.channel(13), x, y) << "\n";
      if (n->kind == 0)
        for (auto& c : static_cast<Tavro::Document::Detail::cGroupLayerSG*>(n.get())->children) {
          const auto& q = c->pyramid.level(0).plane;
          std::cerr << "  child id " << c->layerId << " own r " << sample(*q.channel(2), x, y) << " a "
                    << sample(*q.channel(13), x, y) << "\n";
        }
    }
    Px g;
    for (const RefLayer& l : s.inGroup) {
      drawLayer(g, l, x, y, tc.type);
      std::cerr << "ref g r " << g.c[0] << " a " << g.a << "\n";
    }
    Px r = reference(s, x, y, tc.type);
    std::cerr << "ref r " << r.c[0] << " a " << r.a << " out r "
              << sample(*graph.output.level(0).plane.channel(2), x, y) << "\n";
  }

  if (tc.type == kTypeU8) {
    QImage image;
    ASSERT_TRUE(Tavro::DataStorage::toQImage(image, graph.output.level(0).plane, true));
    QDir().mkpath(QString::fromStdString(Tavro::Test::buildPath("scenegraph")));
    EXPECT_TRUE(
        Tavro::Test::savePicture(image, QString::fromStdString(Tavro::Test::buildPath("scenegraph/composite.png"))));
  }

  // Edit one tile of the top layer in a new document version.
  DocumentData::ptr_t d2(s.doc->Clone());
  // Detaching goes from the root down: first the root, then the layer found through it, then the
  // plane. The edit must stay within d2, as the graph has already validated the first version.
  d2->RootForEdit().detach();
  Layer::ptr_t& slot = d2->RootForEdit()->FindLayerForEdit(s.topId);
  slot.detach();
  auto* top = static_cast<RasterLayer*>(slot.get());
  PixelPlane::ptr_t& plane = top->PlaneForEdit();
  plane = PixelPlane::ptr_t(new PixelPlane(*plane));
  auto* red = plane->writableChannel(2);
  // Tiles are numbered row by row, so tile 1 covers plane columns 64 to 127 of rows 0 to 63. With
  // the layer at (700, 450) that is x 764 to 827 and y 450 to 513 in the document.
  DataChannel::TileReadWrite tile(*red, 1);
  for (int i = 0; i < 64 * 64; ++i)
    storeUnit(static_cast<uint8_t*>(tile.data()) + i * red->elementSize(), tc.type, 0.25);
  tile.release();
  // The reference must draw the edited plane from here on, or the second comparison would expect
  // the old picture.
  s.top.plane = plane;

  graph.Build(d2, 0, std::vector<uint32_t>{s.topId}, 1);
  // The anchor below the edited layer restores the image below it: no node
  // under it is composed again.
  std::vector<Tavro::Document::Detail::cBaseNodeSG*> belowAnchor;
  // The size stands for "no anchor found", which the assertion after the loop catches. With
  // several anchors the last one counts.
  std::size_t anchorAt = graph.nodes.size();
  for (std::size_t i = 0; i < graph.nodes.size(); ++i)
    if (graph.nodes[i]->kind == Tavro::Document::Detail::cBaseNodeSG::kAnchor) anchorAt = i;
  ASSERT_LT(anchorAt, graph.nodes.size());
  for (std::size_t i = 0; i < anchorAt; ++i) belowAnchor.push_back(graph.nodes[i].get());
  const auto level0 = graph.output.level(0).bounds();
  graph.Validate(Tavro::Document::Detail::kValidateNowLevel0);
  ASSERT_EQ(graph.state, 4);
  for (auto* n : belowAnchor) EXPECT_EQ(n->composeCount.load(), 0) << "node kind " << n->kind;
  // At least one pass must have been reported, so the zero counts above cannot come from a
  // Validate that did nothing.
  ASSERT_FALSE(graph.reportedPasses.empty());
  // The mask selects channels 1 to 16; none of them may still have a dirty region.
  const auto redone = Tavro::Document::Detail::UnionOfRegions(graph.output.level(0).dirty, 0x1FFFE);
  EXPECT_TRUE(redone.isEmpty());
  (void)level0;
  // The whole picture is compared again, so pixels outside the edited tile must have survived as
  // well.
  expectClose(compare(s, graph.output.level(0).plane, tc.type), tc);
}

INSTANTIATE_TEST_SUITE_P(Types, SceneGraphComposite,
                         ::testing::Values(TypeCase{-1, 1.0 / 255.0 + 1e-9}, TypeCase{-3, 1e-5}), [](const auto& info) {
                           return info.param.type == kTypeU8 ? std::string("U8") : std::string("F32");
                         });

}  // namespace
}  // namespace Tavro::Test::SG
