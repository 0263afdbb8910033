// One change in the shapes panel applied to a 4000 × 3000 shapes layer with
// a radial gradient fill: the record written into the transaction's layer,
// the layer redrawn and the region published, measured against the 16 ms of
// one frame at 60 Hz. A change of the fill opacity keeps the rendered
// gradient; a change of the angle renders it again.

#include "bench/BenchApplication.h"
#include "document/ShapesLayerUI.h"
#include "document/WorkSpace.h"
#include "document/layers/ShapesLayer.h"
#include "core/LaneWidth.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Tavro::Document;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr double kFrameSeconds = 0.016;

QApplication* application() {
  return Tavro::Bench::paintApplication("bench_ShapesPanelBench");
}

Shape_Elements::ptr_t rectList(double l, double t, double r, double b) {
  Shape_Elements::ptr_t list(new Shape_Elements);
  const QPointF pts[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  for (int i = 0; i < 5; ++i) list->points.push_back({pts[i].x(), pts[i].y(), i == 0 ? 0u : 1u});
  list->elementFlags |= Shape_Elements::kWinding;
  list->SetChanged(true);
  return list;
}

// Runs change(i) for iteration i on the panel of a gradient-filled layer.
template <class Change>
void panelChanges(benchmark::State& state, Change change) {
  application();
  WorkSpace ws(3, false);
  ShapeDrawContext ctx;
  ShapesLayer::ptr_t layer(new ShapesLayer);
  layer->SetId(1);
  ShapesLayer::sDataHolder::ptr_t h(new ShapesLayer::sDataHolder);
  h->shapes->elements = {rectList(0, 0, kWidth, kHeight)};
  h->style.fillMode = sShapesStyle::kFillGradient;
  h->style.gradientType = 1;
  layer->SetData(h);
  ShapesLayer::NormalizeShapes(*h, *layer, h->shapes->Placement(&ctx, ShapesLayer::Point(), 0), &ctx);
  ShapesLayer::drawShapes(*h, QSize(kWidth, kHeight), layer->dataOrigin(), &ctx, nullptr);
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(kWidth, kHeight);
  d->RootGroup()->children() = {layer};
  ws.OpenDocument({{d, QString()}}, -1, QStringLiteral("doc"), 1);
  auto* source = static_cast<ShapesLayer*>(ws.Document()->FindLayer(1).get());
  ShapesLayerUI panel(source);
  panel.start(&ws);
  // The panel draws with a drawing context of its own, so its first change
  // renders the gradient whatever changed; the loop times the changes that
  // follow it, as a dragged slider sends them.
  int i = 0;
  change(panel, i++);
  for (auto _ : state) change(panel, i++);
  panel.accept(false);
  // The share of one 60 Hz frame a change takes is read off the time per
  // iteration against this budget.
  state.counters["frame_budget_ms"] = kFrameSeconds * 1000;
}

void BM_ShapesPanelChange_GradientLayer(benchmark::State& state) {
  panelChanges(state, [](ShapesLayerUI& panel, int i) { panel.OnOpacityChanged(i % 2 ? 100 : 99); });
}
BENCHMARK(BM_ShapesPanelChange_GradientLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The argument caps the lanes of every kernel the change runs: 512, 256
// or 128 bits.
void BM_ShapesPanelChange_GradientAngle(benchmark::State& state) {
  Tavro::DataStorage::Simd::limitLaneBits(int(state.range(0)));
  panelChanges(state, [](ShapesLayerUI& panel, int i) { panel.OnBgrGradientRotate(i % 2 ? 0 : 30); });
  Tavro::DataStorage::Simd::limitLaneBits(512);
}
BENCHMARK(BM_ShapesPanelChange_GradientAngle)
    ->ArgName("lanes")
    ->Arg(512)
    ->Arg(256)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
