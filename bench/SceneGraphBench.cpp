// The scene graph on a 6000 x 4000, 20-layer document: the time from an
// edit of one tile of the top layer until the graph has validated (with the
// background anchor below the edited layer and without it), and a full
// composite in Mpix/s beside a plain reference loop over the same layers
// and beside memcpy of the bytes the layers hold.

#include <benchmark/benchmark.h>

#include "bench/BenchApplication.h"
#include "bench/MemcpyReference.h"
#include "document/DocumentData.h"
#include "document/combiner/LayerCombiner.h"
#include "document/layers/LayerGroup.h"
#include "document/layers/RasterLayer.h"
#include "document/scenegraph/RegionOps.h"
#include "document/scenegraph/cSceneGraph.h"
#include "storage/TileGrid.h"

#include <QCoreApplication>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::kAlphaId;
using Tavro::DataStorage::PixelPlane;
using Tavro::Document::Detail::cSceneGraph;

// kLayers counts the bottom layer, which fills the document; the other 19 measure kLayerW x
// kLayerH. Those must stay smaller than the document in both directions, because layer origins are
// taken modulo the difference (4464 and 2976 here).
constexpr int kW = 6000, kH = 4000, kLayers = 20;
constexpr int kLayerW = 1536, kLayerH = 1024;

QCoreApplication& app() {
  return *Tavro::Bench::paintApplication<QCoreApplication>("bench_SceneGraphBench");
}

// Fills whole tiles, including any part past the channel's edge, and assumes one byte per element.
// Values wrap at 256: with seed 2, element 3 of tile 1 becomes 2 + 21 + 1 = 24.
void fillTiles(DataChannel& c, uint8_t seed) {
  for (uint32_t t = 0; t < c.tileCount(); ++t) {
    DataChannel::TileReadWrite w(c, t);
    auto* p = static_cast<uint8_t*>(w.data());
    for (uint32_t i = 0; i < Tavro::DataStorage::Detail::kTileElements; ++i) p[i] = uint8_t(seed + i * 7 + t);
  }
}

// The shared test document, plus what the reference loop needs to composite the same pixels
// without the graph. The four vectors run in parallel, index 0 being the bottom layer and the last
// entry the one that gets edited.
struct Stack {
  DocumentData::ptr_t doc;
  std::vector<uint32_t> ids;
  std::vector<PixelPlane::ptr_t> planes;
  std::vector<Layer::Point> origins;
  std::vector<float> opacities;

  Stack() {
    doc = DocumentData::ptr_t(new DocumentData);
    doc->SetSize(kW, kH);
    doc->SetChannels(Tavro::DataStorage::kRgbBits);
    doc->SetChannelType(-1);
    for (int i = 0; i < kLayers; ++i) {
      const bool bottom = i == 0;
      const int w = bottom ? kW : kLayerW, h = bottom ? kH : kLayerH;
      PixelPlane::ptr_t p(new PixelPlane(0x201C, kTypeU8, w, h));
      for (int id : {2, 3, 4}) fillTiles(*p->writableChannel(id), uint8_t(i * 31 + id));
      // An opaque bottom layer makes the composite opaque everywhere; the layers above get varying
      // alpha, so their pixels need real blending.
      if (bottom) {
        const uint8_t full = 255;
        p->writableChannel(kAlphaId)->fill(p->writableChannel(kAlphaId)->bounds(), &full);
      } else {
        fillTiles(*p->writableChannel(kAlphaId), uint8_t(i));
      }
      auto* r = new RasterLayer;
      Layer::ptr_t l(r);
      r->SetPlane(p);
      // The modulo keeps each layer wholly inside the document, which the reference loop relies on
      // since it does not clip. Layer 19 lands at (5263 % 4464, 3629 % 2976) = (799, 653).
      const Layer::Point o = bottom ? Layer::Point() : Layer::Point((i * 277) % (kW - w), (i * 191) % (kH - h));
      r->SetDataOrigin(o);
      LayerCombiner::ptr_t c(new LayerCombiner);
      c->SetOpacity(bottom ? 1.0f : 0.8f);
      r->SetCombiner(c);
      r->SetChannels(0x201C);
      ids.push_back(doc->AddLayer(l, 0, 0, 0));
      planes.push_back(p);
      origins.push_back(o);
      opacities.push_back(c->opacity);
    }
  }

  // The next version with one tile of the top layer changed.
  DocumentData::ptr_t editTop(int round) const {
    // Separates the path from the outside in, root, then layer, then plane, before a byte is
    // written, so that the edit stays out of the shared document every version is cloned from.
    DocumentData::ptr_t v(doc->Clone());
    v->RootForEdit().detach();
    Layer::ptr_t& slot = v->RootForEdit()->FindLayerForEdit(ids.back());
    slot.detach();
    PixelPlane::ptr_t& p = static_cast<RasterLayer*>(slot.get())->PlaneForEdit();
    p = PixelPlane::ptr_t(new PixelPlane(*p));
    // Tile 40 has to exist in a layer of kLayerW x kLayerH, so keep that in mind when changing the
    // layer size.
    DataChannel::TileReadWrite t(*p->writableChannel(2), 40);
    // XOR with a non-zero value is certain to change the byte. Moving on one element per round
    // makes successive versions differ, though only within this tile.
    static_cast<uint8_t*>(t.data())[round % Tavro::DataStorage::Detail::kTileElements] ^= 0x5A;
    return v;
  }
};

// Built on first use and then shared by the benchmarks, so none of them may modify it.
Stack& stack() {
  static Stack s;
  return s;
}

void BM_EditOneTileToValidated(benchmark::State& state) {
  app();
  Stack& s = stack();
  const bool anchor = state.range(0) != 0;
  std::vector<uint32_t> focus;
  if (anchor) focus.push_back(s.ids.back());
  cSceneGraph graph(3, true);
  // The first build and validation run before the loop, so the iterations time only the update
  // from one version to the next.
  graph.Build(s.doc, 0, focus, 1);
  graph.Validate(Detail::kValidateNowLevel0);
  DocumentData::ptr_t current = s.doc;
  int round = 0;
  double tiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DocumentData::ptr_t next = s.editTop(++round);
    graph.reportedPasses.clear();
    state.ResumeTiming();
    graph.Build(next, 0, focus, 1);
    graph.Validate(Detail::kValidateNowLevel0);
    state.PauseTiming();
    // Sums the reported areas in units of one tile: a rectangle of half a tile's area adds 0.5,
    // and an area reported in two passes counts twice.
    for (const auto& r : graph.reportedPasses)
      for (const auto& x : r)
        tiles += double(x.width()) * x.height() / double(Tavro::DataStorage::Detail::kTileElements);
    // Holding the version here lets the reference to the previous one be dropped while the clock
    // is stopped.
    current = next;
    state.ResumeTiming();
  }
  state.counters["tiles"] = benchmark::Counter(tiles / double(state.iterations()));
}
BENCHMARK(BM_EditOneTileToValidated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FullComposite(benchmark::State& state) {
  app();
  Stack& s = stack();
  for (auto _ : state) {
    state.PauseTiming();
    // A new graph per iteration has no earlier result to reuse. Building and destroying it are
    // untimed, leaving validation alone in the figure.
    auto graph = std::make_unique<cSceneGraph>(3, true);
    graph->Build(s.doc, 0, std::vector<uint32_t>{}, 1);
    state.ResumeTiming();
    graph->Validate(Detail::kValidateNowLevel0);
    state.PauseTiming();
    graph.reset();
    state.ResumeTiming();
  }
  state.counters["Mpix/s"] =
      benchmark::Counter(double(kW) * kH * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullComposite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same layers over flat arrays: Normal in float per pixel.
void BM_ReferenceLoop(benchmark::State& state) {
  Stack& s = stack();
  struct Flat {
    int w, h;
    Layer::Point o;
    float opacity;
    std::vector<uint8_t> px;  // RGBA
  };
  // Flattening the tiles into interleaved RGBA happens before the loop and is not timed.
  std::vector<Flat> flat;
  for (std::size_t i = 0; i < s.planes.size(); ++i) {
    const PixelPlane& p = *s.planes[i];
    Flat f{p.width(), p.height(), s.origins[i], s.opacities[i],
           std::vector<uint8_t>(std::size_t(p.width()) * p.height() * 4)};
    for (uint32_t t = 0; t < p.channel(2)->tileCount(); ++t) {
      const auto r = p.channel(2)->tileRect(t);
      for (int k = 0; k < 4; ++k) {
        // A tile without data reads as 255 in whichever channel it belongs to.
        DataChannel::TileReadOnly ro(*p.channel(k == 3 ? kAlphaId : Tavro::DataStorage::kRedId + k), t);
        const auto* src = static_cast<const uint8_t*>(ro.data());
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x)
            f.px[(std::size_t(y) * f.w + x) * 4 + k] =
                src ? src[(y - r.top) * Tavro::DataStorage::Detail::kTileSize + x - r.left] : 255;
      }
    }
    flat.push_back(std::move(f));
  }
  std::vector<uint8_t> out(std::size_t(kW) * kH * 4);
  for (auto _ : state) {
    std::memset(out.data(), 0, out.size());
    for (const Flat& f : flat)
      for (int y = 0; y < f.h; ++y) {
        uint8_t* d = &out[(std::size_t(y + f.o.y) * kW + f.o.x) * 4];
        const uint8_t* sp = &f.px[std::size_t(y) * f.w * 4];
        for (int x = 0; x < f.w; ++x, d += 4, sp += 4) {
          const float a = d[3] / 255.0f, k = sp[3] / 255.0f * f.opacity;
          // Colours are not premultiplied, hence the division by the resulting alpha, skipped when
          // that is zero. Over an opaque 100, a sample of 200 with k = 0.4 gives 200 * 0.4 + 100 *
          // 0.6 = 140; over a transparent pixel the sample's colour passes through unchanged.
          const float ar = a + k - a * k;
          if (ar > 0)
            for (int c = 0; c < 3; ++c) d[c] = uint8_t((sp[c] * k + d[c] * a * (1 - k)) / ar + 0.5f);
          d[3] = uint8_t(ar * 255.0f + 0.5f);
        }
      }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["Mpix/s"] =
      benchmark::Counter(double(kW) * kH * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferenceLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// memcpy of the bytes the layers hold.
void BM_MemcpyOfLayerBytes(benchmark::State& state) {
  // 96,000,000 bytes for the bottom layer plus 119,537,664 for the other 19. The rate below still
  // counts the document's 24 Mpix per iteration, which keeps it comparable with the composites.
  std::size_t bytes = std::size_t(kW) * kH * 4 + std::size_t(kLayers - 1) * kLayerW * kLayerH * 4;
  Tavro::Bench::copyBytes(state, bytes);
  state.counters["Mpix/s"] =
      benchmark::Counter(double(kW) * kH * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemcpyOfLayerBytes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
