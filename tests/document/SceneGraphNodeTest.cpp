// Region operations, change kinds, layer comparison and the builder.

#include "LogCapture.h"
#include "SceneGraphSupport.h"
#include "document/layers/AdjustLayer.h"
#include "document/scenegraph/BuildSceneGraph.h"
#include "document/scenegraph/RegionOps.h"
#include "document/scenegraph/cClippingMaskSG.h"
#include "document/scenegraph/cGroupLayerSG.h"
#include "document/scenegraph/cRasterLayerSG.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Tavro::Test::SG {
namespace {

using namespace Tavro::Document::Detail;
using Tavro::DataStorage::ChannelRegions;
using R = Tavro::Detail::RectT<int>;

Region region(std::initializer_list<R> rects) {
  Region r;
  for (const R& x : rects) r.add(x);
  return r;
}

// Adds up the rectangles one by one, so a pixel lying in two of them would count twice.
long area(const Region& r) {
  long a = 0;
  for (const R& x : r) a += long(x.width()) * x.height();
  return a;
}

// Bit n of a mask stands for channel n: 0x1C is channels 2 to 4 and 0x201C adds channel 13. Right
// and bottom edges are exclusive, so R(0, 0, 10, 10) has an area of 100.
TEST(SceneGraphRegions, SubtractAndIntersectPerChannel) {
  struct Case {
    const char* name;
    uint32_t maskA;
    R a;
    uint32_t maskB;
    R b;
    uint32_t maskAfterSubtract;
    long colourAreaAfterSubtract;
    uint32_t maskAfterIntersect;
    long colourAreaAfterIntersect;
  };
  // In "inner hole" the 6 x 6 hole takes 36 of 100, which leaves 64. A channel whose region
  // becomes empty also drops out of the mask, as in "covers all". Equal rectangles on different
  // channels do not touch each other.
  const Case cases[] = {
      {"disjoint", 0x201C, R(0, 0, 10, 10), 0x201C, R(20, 20, 30, 30), 0x201C, 100, 0, 0},
      {"inner hole", 0x1C, R(0, 0, 10, 10), 0x1C, R(2, 2, 8, 8), 0x1C, 64, 0x1C, 36},
      {"covers all", 0x201C, R(0, 0, 10, 10), 0x201C, R(-5, -5, 20, 20), 0, 0, 0x201C, 100},
      {"other channel only", 0x1C, R(0, 0, 10, 10), 0x2000, R(0, 0, 10, 10), 0x1C, 100, 0, 0},
      {"half", 0x1C, R(0, 0, 10, 10), 0x1C, R(5, 0, 10, 10), 0x1C, 50, 0x1C, 50},
  };
  for (const Case& c : cases) {
    ChannelRegions a, b;
    a.set(c.maskA, c.a);
    b.set(c.maskB, c.b);
    // Both operations change their first argument in place, so each works on its own copy of a.
    ChannelRegions s = a;
    SubtractRegions(s, b);
    EXPECT_EQ(s.mask(), c.maskAfterSubtract) << c.name;
    EXPECT_EQ(area(s.region(2)), c.colourAreaAfterSubtract) << c.name;
    ChannelRegions i = a;
    IntersectRegions(i, b);
    EXPECT_EQ(i.mask(), c.maskAfterIntersect) << c.name;
    EXPECT_EQ(area(i.region(2)), c.colourAreaAfterIntersect) << c.name;
  }
  // Both arguments are the same object here, so the subtraction has to cope with its operand
  // changing while it runs.
  ChannelRegions self;
  self.set(0x201C, R(0, 0, 64, 64));
  EXPECT_TRUE(SubtractRegions(self, self));
  EXPECT_EQ(self.mask(), 0u);
}

TEST(SceneGraphRegions, TranslateUnionAndScale) {
  Region r = region({R(0, 0, 10, 10)});
  TranslateRegion(r, {5, -3});
  EXPECT_EQ(r.rects()[0], R(5, -3, 15, 7));
  EXPECT_EQ(r.bounds(), R(5, -3, 15, 7));
  ChannelRegions c;
  // Channel 14 is accepted, while 20 is refused with false and adds nothing to the unions below.
  EXPECT_TRUE(AddRegionToChannel(c, 14, r));
  EXPECT_FALSE(AddRegionToChannel(c, 20, r));
  c.add(0x1C, R(100, 100, 110, 110));
  // The square on channel 14 and the one shared by channels 2 to 4 are 100 pixels each. The shared
  // one counts once, not three times.
  EXPECT_EQ(area(UnionOfRegions(c, 0x1FFFE)), 200);
  EXPECT_EQ(area(UnionOfRegions(c, 0x4000)), 100);
  Region clip = region({R(0, 0, 8, 8)});
  // The moved square covers x 5 to 14 and y -3 to 6; the clip leaves x 5 to 7 and y 0 to 6, which
  // is 21 pixels.
  EXPECT_EQ(area(IntersectedCopy(r, clip)), 3 * 7);
  EXPECT_TRUE(IntersectedCopy(r, Region()).isEmpty());
  EXPECT_TRUE(SubtractRegion(c, 0x4000, clip));
  EXPECT_EQ(area(c.region(14)), 100 - 21);
  // Scaling down rounds outward so that no touched pixel is lost: 1/2 goes down to 0 and 5/2 up to
  // 3. Going to level 2 and back therefore turns 129 into 33 and then 132.
  EXPECT_EQ(ScaleToLevel(R(1, 1, 5, 5), 1), R(0, 0, 3, 3));
  EXPECT_EQ(ScaleToLevel(R(64, 64, 129, 130), 2), R(16, 16, 33, 33));
  EXPECT_EQ(ScaleToLevelZero(R(16, 16, 33, 33), 2), R(64, 64, 132, 132));
}

// The overrides do nothing, so what the tests observe comes from cBaseNodeSG itself.
class TestNode : public cBaseNodeSG {
public:
  TestNode() : cBaseNodeSG(kRaster) {}
  void SetFormat(const Format&, const QSize&, const ProfilePtr&, cBaseNodeSG*, int) override {}
  void CollectChanges(ChannelRegions&, bool, bool, bool&) override {}
  void Compose(Level&, const ChannelRegions&, bool, Rect&, const Cancel&, WorkingCaches&) override {}
};

TEST(SceneGraphNode, InvalidateKinds) {
  struct Case {
    int kind;
    uint32_t content, blend, own;
  };
  // Kind -2 marks the blend and -3 the node's own result. The others, including the unlisted 7,
  // fall back to content.
  const Case cases[] = {{-2, 0, 0x1C, 0}, {-3, 0, 0, 0x1C}, {-1, 0x1C, 0, 0}, {-4, 0x1C, 0, 0}, {7, 0x1C, 0, 0}};
  for (const Case& c : cases) {
    TestNode n;
    n.Invalidate(0x1C, c.kind);
    EXPECT_EQ(n.staleContent, c.content) << c.kind;
    EXPECT_EQ(n.staleBlend, c.blend) << c.kind;
    EXPECT_EQ(n.staleOwn, c.own) << c.kind;
  }
  cGroupLayerSG g;
  g.pyramid = Tavro::GPU::PlanePyramid(0x201C, -1, 128, 128, {}, 512);
  g.pyramid.ClearDirty();
  // A group treats -4 differently from the plain node above: the blend becomes stale instead of
  // the content. Its pending mask also covers channel 13, though only 0x1C was passed.
  g.Invalidate(0x1C, -4);
  EXPECT_EQ(g.staleBlend, 0x1Cu);
  EXPECT_EQ(g.pending.mask(), 0x201Cu);
}

// Two versions of one layer, compared by a node that shows the new one.
struct Versions {
  Layer::ptr_t before, after;
  // The node is declared last and so destroyed first; the raw layer pointers it holds stay valid
  // for its whole life.
  TestNode node;
  Versions() {
    before = makeRaster(makePlane(
                            128, 128, -1, [](int, int) { return 0.5; }, [](int, int) { return 0.5; },
                            [](int, int) { return 0.5; }, [](int, int) { return 1.0; }),
                        {0, 0}, 1.0f, makeMask(128, 128, [](int, int) { return 1.0; }));
    after = Layer::ptr_t(before->Clone());
    // The pyramid is larger than the 128 x 128 layer, so "everything changed" (65536 pixels) can
    // be told from "the whole layer changed" (16384).
    node.pyramid = Tavro::GPU::PlanePyramid(0x201C, -1, 256, 256, {}, 512);
    node.validatedLayer = before.get();
    node.currentLayer = after.get();
  }
};

// In these cases -1 means that the layers match. A difference gives 1 when the second argument is
// true and 0 when it is false.
TEST(SceneGraphNode, CompareLayers) {
  {
    Versions v;  // nothing changed but the object
    EXPECT_EQ(v.node.CompareLayers(&v.node, true), -1);
    EXPECT_EQ(v.node.pending.mask(), 0u);
  }
  {
    Versions v;
    v.node.currentLayer = v.before.get();
    EXPECT_EQ(v.node.CompareLayers(&v.node, false), -1);
  }
  {
    Versions v;  // the mask moved without a change of pixels
    // No mask pixel differs, yet the mask now covers other places, so the whole area of channel 14
    // is pending.
    v.after->SetMaskOffset({64, 0});
    EXPECT_EQ(v.node.CompareLayers(&v.node, true), 1);
    EXPECT_EQ(area(v.node.pending.region(14)), 256L * 256);
  }
  {
    Versions v;  // one tile of the mask differs
    // The mask is copied before the write so that the old version keeps its pixels. In a 128-pixel
    // mask with two tiles per row, tile 3 is the lower right one, and a single changed byte marks
    // all of it.
    DataChannel::ptr_t m(new DataChannel(*v.before->mask()));
    DataChannel::TileReadWrite t(*m, 3);
    static_cast<uint8_t*>(t.data())[0] = 7;
    t.release();
    v.after->SetMask(m);
    EXPECT_EQ(v.node.CompareLayers(&v.node, true), 1);
    EXPECT_EQ(v.node.pending.region(14).rects().size(), 1u);
    EXPECT_EQ(v.node.pending.region(14).rects()[0], R(64, 64, 128, 128));
  }
  {
    Versions v;  // a copy of the same mask: no tile differs
    // The pointer differs but the pixels do not, so the result must come from comparing tiles and
    // not channel objects.
    v.after->SetMask(DataChannel::ptr_t(new DataChannel(*v.before->mask())));
    EXPECT_EQ(v.node.CompareLayers(&v.node, true), -1);
  }
  {
    Versions v;  // the data origin moved: everything
    v.after->SetDataOrigin({3, 0});
    EXPECT_EQ(v.node.CompareLayers(&v.node, false), 0);
    EXPECT_EQ(area(v.node.pending.region(2)), 256L * 256);
  }
  struct ModeCase {
    uint32_t from, to;
    float opacity;
    uint32_t content, blend, own;
  };
  // Each row makes exactly one of the three masks stale. An opacity change touches only the blend,
  // while a mode change can touch blend, own result or content, depending on the pair.
  const ModeCase modes[] = {
      {2, 2, 0.5f, 0, 0x201C, 0}, {2, 11, 1.0f, 0, 0x201C, 0}, {2, 3, 1.0f, 0, 0, 0x201C}, {1, 2, 1.0f, 0x201C, 0, 0}};
  for (const ModeCase& c : modes) {
    Versions v;
    v.before->SetCombiner(combiner(1.0f, c.from));
    v.after->SetCombiner(combiner(c.opacity, c.to));
    EXPECT_EQ(v.node.CompareLayers(&v.node, false), 0);
    EXPECT_EQ(v.node.staleContent, c.content) << c.from << "->" << c.to;
    EXPECT_EQ(v.node.staleBlend, c.blend) << c.from << "->" << c.to;
    EXPECT_EQ(v.node.staleOwn, c.own) << c.from << "->" << c.to;
  }
  {
    Versions v;  // a full-range filter counts as none
    v.after->SetCombinerFilter(LayerCombinerFilter::ptr_t(new LayerCombinerFilter));
    // The new filter object still gives 0 rather than -1, but it makes no own result stale.
    EXPECT_EQ(v.node.CompareLayers(&v.node, false), 0);
    EXPECT_EQ(v.node.staleOwn, 0u);
    LayerCombinerFilter::ptr_t f(new LayerCombinerFilter);
    // Raising the low end of the range makes the filter count, and the own result becomes stale.
    f->ThisLayer = {10, 20, 255, 255};
    v.after->SetCombinerFilter(f);
    EXPECT_EQ(v.node.CompareLayers(&v.node, false), 0);
    EXPECT_EQ(v.node.staleOwn, 0x201Cu);
  }
}

TEST(SceneGraphNode, CollectCommonVisibility) {
  Versions v;
  v.node.bounds = R(0, 0, 64, 64);
  ChannelRegions changes, own;
  v.after->SetFlags(v.after->flags() & ~Layer::kVisible);
  // The first call sees the layer turn from visible to hidden and stores that in the node. The
  // second call depends on this state, so the two cannot be swapped.
  EXPECT_EQ(v.node.CollectCommon(changes, own, true), 0);
  EXPECT_FALSE(v.node.visible);
  EXPECT_EQ(changes.mask(), 0x2000u);  // its bounds as alpha, nothing else
  ChannelRegions again, own2;
  own2.set(0x1C, R(0, 0, 200, 200));
  v.node.CollectCommon(again, own2, true);
  EXPECT_EQ(again.mask(), 0u);  // staying invisible contributes nothing
}

// The builder's node lists as text: kind letter and layer id, groups and
// clipping sets nested.
std::string print(const cBaseNodeSG::List& list) {
  std::ostringstream os;
  // Indexed by the node's kind, so the letters must stay in the order of the kind values.
  const char* letters = "GARTSPCN";
  bool firstItem = true;
  for (const auto& n : list) {
    if (!firstItem) os << ' ';
    firstItem = false;
    os << letters[n->kind];
    if (n->kind == cBaseNodeSG::kClipping) {
      auto* c = static_cast<cClippingMaskSG*>(n.get());
      // The base is a single node and is wrapped in a list so that the same function can print it.
      os << '(' << print({c->base}) << ';' << print(c->clipped) << ')';
    } else {
      os << n->layerId;
    }
    if (n->kind == cBaseNodeSG::kGroup) os << '[' << print(static_cast<cGroupLayerSG*>(n.get())->children) << ']';
  }
  return os.str();
}

class FakeAdjustment : public Adjustment {
public:
  explicit FakeAdjustment(bool supports) : supports(supports) {}
  FakeAdjustment* Clone() const override { return new FakeAdjustment(*this); }
  // Even a supporting adjustment accepts only code 2, so the builder has to pass on the document's
  // colour space.
  bool SupportsColorSpace(int code) const override { return supports && code == 2; }
  void Reset() override {}
  bool supports;
};

Layer::ptr_t raster(bool clipped = false) {
  Layer::ptr_t l = makeRaster(makePlane(
                                  64, 64, -1, [](int, int) { return 1.0; }, [](int, int) { return 1.0; },
                                  [](int, int) { return 1.0; }, [](int, int) { return 1.0; }),
                              {0, 0}, 1.0f);
  if (clipped) l->SetFlags(l->flags() | Layer::kClippedToBelow);
  return l;
}

Layer::ptr_t adjust(bool supports, bool clipped = false) {
  auto* a = new AdjustLayer;
  Layer::ptr_t l(a);
  a->SetAdjustment(Adjustment::ptr_t(new FakeAdjustment(supports)));
  if (clipped) l->SetFlags(l->flags() | Layer::kClippedToBelow);
  return l;
}

std::string build(DocumentData& d) {
  cBaseNodeSG::List list;
  BuildSceneGraph b(BuildSceneGraph::ColourSpaceOf(d.Channels()), &list);
  // A document without any area is not visited, and its list stays empty.
  if (d.Width() >= 1 && d.Height() >= 1) d.Root()->Accept(b);
  // After the walk each group that was entered must have been left again.
  EXPECT_TRUE(b.groupStack.empty());
  EXPECT_FALSE(b.currentGroup);
  return print(list);
}

TEST(SceneGraphBuilder, Stacks) {
  struct Case {
    const char* name;
    std::function<void(DocumentData&)> make;
    const char* expected;
  };
  // Layer ids count up from 1 in the order of adding, and dropped layers keep theirs: "R1 A3"
  // shows that layer 2 was left out.
  const Case cases[] = {
      {"flat",
       [](DocumentData& d) {
         add(d, raster());
         add(d, raster());
       },
       "R1 R2"},
      {"clipped run",
       [](DocumentData& d) {
         add(d, raster());
         add(d, raster(true));
         add(d, raster(true));
       },
       "C(R1;R2 R3)"},
      {"two runs",
       [](DocumentData& d) {
         add(d, raster());
         add(d, raster(true));
         add(d, raster());
         add(d, raster(true));
       },
       "C(R1;R2) C(R3;R4)"},
      {"clipped at bottom",
       [](DocumentData& d) {
         // There is no layer below to clip to, so clipped layers at the bottom come out as
         // ordinary ones.
         add(d, raster(true));
         add(d, raster(true));
         add(d, raster());
       },
       "R1 R2 R3"},
      {"clipped group",
       [](DocumentData& d) {
         add(d, raster());
         Layer::ptr_t g = makeGroup({});
         // The group itself carries the flag, so it is clipped as a whole and its child stays
         // nested inside it.
         g->SetFlags(g->flags() | Layer::kClippedToBelow);
         const uint32_t gid = add(d, g);
         add(d, raster(), gid);
       },
       "C(R1;G2[R3])"},
      {"unsupported adjustment",
       [](DocumentData& d) {
         add(d, raster());
         add(d, adjust(false, true));
         add(d, adjust(true));
       },
       "R1 A3"},
      {"empty group dropped, masked kept",
       [](DocumentData& d) {
         add(d, makeGroup({}));
         add(d, makeGroup({}, makeMask(8, 8, [](int, int) { return 1.0; })));
       },
       "G2[]"},
      {"group of an unsupported adjustment",
       [](DocumentData& d) {
         const uint32_t g = add(d, makeGroup({}));
         // The only child is left out, which makes the group empty, and so the group goes as well.
         add(d, adjust(false), g);
       },
       ""},
      {"nested",
       [](DocumentData& d) {
         const uint32_t g = add(d, makeGroup({}));
         add(d, raster(), g);
         const uint32_t h = add(d, makeGroup({}), g);
         add(d, raster(), h);
         add(d, raster(true), h);
       },
       "G1[R2 G3[C(R4;R5)]]"},
  };
  for (const Case& c : cases) {
    // Each case gets a new document, so the ids start again at 1.
    DocumentData::ptr_t d = makeDocument(64, 64, -1);
    c.make(*d);
    EXPECT_EQ(build(*d), c.expected) << c.name;
  }
  DocumentData::ptr_t empty = makeDocument(0, 64, -1);
  add(*empty, raster());
  EXPECT_EQ(build(*empty), "");
}

}  // namespace
}  // namespace Tavro::Test::SG
