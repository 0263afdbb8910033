// The blending panel on a real workspace: what it shows, what each control
// changes and tells the scene graph, the one transaction per showing, and
// the command record.

#include "document/combiner/CombinerUI.h"

#include "document/WorkSpace.h"
#include "document/layers/LayerGroup.h"
#include "document/layers/RasterLayer.h"
#include "document/scenegraph/cSceneGraph.h"

#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "gui/Param.h"
#include "gui/RangeGradientSlider.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace Tavro::Document;

namespace {

constexpr uint32_t kRasterId = 1, kGroupId = 2, kBareId = 3;

struct Recorded {
  std::string tag;
  std::map<QString, QVariant> values;
};

class Panel : public ::testing::Test {
protected:
  Panel() : ws(3, false) {
    QObject::connect(&ws, &WorkSpace::WorkSpaceChanges, [this](int w) { words.push_back(uint32_t(w)); });
  }

  // A raster layer with a combiner (Hard Light at 0.5) and a filter, a group
  // without a combiner, a raster layer without one; document channels set.
  void open(uint32_t documentChannels = 0x201C, bool filter = true) {
    DocumentData::ptr_t d(new DocumentData);
    d->SetSize(64, 64);
    d->SetChannels(documentChannels);
    RasterLayer::ptr_t r(new RasterLayer);
    r->SetId(kRasterId);
    LayerCombiner::ptr_t c(new LayerCombiner);
    c->SetMode(32);
    c->SetOpacity(0.5f);
    r->SetCombiner(c);
    if (filter) {
      LayerCombinerFilter::ptr_t f(new LayerCombinerFilter);
      f->ThisLayer = {10, 40, 200, 200};
      r->SetCombinerFilter(f);
    }
    LayerGroup::ptr_t g(new LayerGroup);
    g->SetId(kGroupId);
    RasterLayer::ptr_t bare(new RasterLayer);
    bare->SetId(kBareId);
    d->RootGroup()->children() = {r, g, bare};
    ws.OpenDocument({{d, QString()}}, -1, QStringLiteral("doc"), 1);
    ws.Document()->FindLayer(kRasterId)->SetChannels(documentChannels);
    words.clear();
  }

  Layer* layer(uint32_t id) const { return ws.Document()->FindLayer(id).get(); }

  std::unique_ptr<CombinerUI> panelFor(uint32_t id, bool start = true) {
    std::unique_ptr<CombinerUI> p(new CombinerUI(layer(id)));
    QObject::connect(p.get(), &BaseAutomationUI::WriteCommand,
                     [this](const char* tag, WorkSpace* w, Tavro::SettingsGroupRO* params) {
                       EXPECT_EQ(w, &ws);
                       Recorded r{tag, {}};
                       for (const QString& k : params->allKeys()) r.values[k] = params->value(k);
                       records.push_back(r);
                     });
    if (start) p->start(&ws);
    return p;
  }

  // The scene-graph updates of a layer since the mark.
  std::vector<std::pair<int, uint32_t>> updatesSince(size_t mark, uint32_t id) const {
    std::vector<std::pair<int, uint32_t>> out;
    const auto& all = ws.SceneGraph()->nodeUpdates;
    for (size_t i = mark; i < all.size(); ++i)
      if (all[i].id == id) out.push_back({int(all[i].a), all[i].b});
    return out;
  }
  size_t mark() const { return ws.SceneGraph()->nodeUpdates.size(); }

  static void moveStops(Tavro::GUI::RangeGradientSlider* s, QVector<float> positions) {
    s->setPositions(positions);
    emit s->defferedValueChanged();
  }

  WorkSpace ws;
  std::vector<uint32_t> words;
  std::vector<Recorded> records;
};

template <class T>
T* child(QWidget* w, const char* name) {
  return w->findChild<T*>(QString::fromLatin1(name));
}

TEST_F(Panel, ShowsTheLayersBlendState) {
  open();
  auto p = panelFor(kRasterId, false);
  EXPECT_EQ(p->objectName(), "CombinerUIClass");
  EXPECT_EQ(p->minimumSize(), QSize(230, 190));
  auto* combo = child<QComboBox>(p.get(), "cbBlendMode");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentData().toInt(), 32);
  EXPECT_EQ(combo->findData(1), -1);  // Pass Through only for groups
  EXPECT_EQ(child<Tavro::GUI::Param>(p.get(), "slOpacity")->value(), 50);
  EXPECT_EQ(child<QLabel>(p.get(), "vThisLayerMin")->text(), "10 / 40");
  EXPECT_EQ(child<QLabel>(p.get(), "vThisLayerMax")->text(), "200");
  EXPECT_EQ(child<QLabel>(p.get(), "vUnderLayerMin")->text(), "0");
  EXPECT_EQ(child<QLabel>(p.get(), "vUnderLayerMax")->text(), "255");
  auto* own = child<Tavro::GUI::RangeGradientSlider>(p.get(), "slThisLayer");
  ASSERT_EQ(own->handleCount(), 4);
  EXPECT_FLOAT_EQ(own->position(1), 40 * Tavro::DataStorage::kC8);
  for (const char* name : {"verticalLayout", "gridLayout_2", "gridLayout"})
    EXPECT_NE(p->findChild<QObject*>(name), nullptr) << name;
  for (const char* name : {"groupBox_General", "groupBoxBlendIf", "label", "label_3", "label_4", "label_5", "line",
                           "checkBoxCh1", "checkBoxCh4", "slUnderLayer"})
    EXPECT_NE(p->findChild<QWidget*>(name), nullptr) << name;

  auto g = panelFor(kGroupId, false);
  EXPECT_EQ(child<QComboBox>(g.get(), "cbBlendMode")->currentData().toInt(), 1);
  auto b = panelFor(kBareId, false);
  EXPECT_EQ(child<QComboBox>(b.get(), "cbBlendMode")->currentData().toInt(), 2);
  EXPECT_EQ(child<Tavro::GUI::Param>(b.get(), "slOpacity")->value(), 100);
}

// The picture of the started panel, for review.
TEST_F(Panel, Screenshot) {
  open();
  auto p = panelFor(kRasterId);
  p->show();
  p->resize(p->sizeHint().expandedTo(p->size()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get(), 60000));
  const QString path = QString::fromStdString(Tavro::Test::buildPath("combiner/blending-panel.png"));
  QDir().mkpath(QFileInfo(path).path());
  EXPECT_TRUE(Tavro::Test::savePicture(p->grab(), path));
  p->accept(false);
}

TEST_F(Panel, ChannelBoxesFollowTheDocument) {
  struct Case {
    uint32_t channels;
    std::vector<QString> texts;
  } const cases[] = {
      {0x201C, {"R", "G", "B"}},
      {0x21E0, {"C", "M", "Y", "K"}},
      {0x2002, {"Gray"}},
      {0x2E00, {"L", "A", "B"}},
      {0x3000, {}},
  };
  for (const Case& k : cases) {
    open(k.channels);
    auto p = panelFor(kRasterId);
    for (int i = 0; i < 4; ++i) {
      auto* box = child<QCheckBox>(p.get(), QStringLiteral("checkBoxCh%1").arg(i + 1).toLatin1().constData());
      const bool used = i < int(k.texts.size());
      EXPECT_EQ(box->isHidden(), !used) << k.channels << " box " << i;
      if (used) {
        EXPECT_EQ(box->text(), k.texts[size_t(i)]);
        EXPECT_EQ(box->checkState(), Qt::Checked);
      }
    }
    p->accept(false);
  }
}

TEST_F(Panel, StartOpensOneTransactionAndNothingChangedRollsBack) {
  open();
  DocumentData* before = ws.Document().get();
  auto p = panelFor(kRasterId);
  EXPECT_TRUE(ws.InTransaction());
  EXPECT_EQ(ws.History().Pending().name, "Blend Property");
  EXPECT_EQ(ws.BusyStack().back(), 0x12u);
  // Opacity away and back: an edited combiner equal to the layer's.
  auto* opacity = child<Tavro::GUI::Param>(p.get(), "slOpacity");
  opacity->setValue(70);
  opacity->setValue(50);
  p->accept(true);
  EXPECT_FALSE(ws.InTransaction());
  EXPECT_EQ(ws.Document().get(), before);
  EXPECT_TRUE(records.empty());
  // After accept the controls change nothing.
  opacity->setValue(20);
  EXPECT_EQ(layer(kRasterId)->combiner()->opacity, 0.5f);
}

TEST_F(Panel, EachControlEditsTheLayerAndTellsTheSceneGraph) {
  open();
  auto p = panelFor(kRasterId);
  p->recording = true;
  p->show();
  auto* combo = child<QComboBox>(p.get(), "cbBlendMode");

  size_t m = mark();
  combo->setCurrentIndex(combo->findData(3));  // Hard Light to Dissolve
  EXPECT_EQ(layer(kRasterId)->combiner()->mode, 3);
  EXPECT_EQ(updatesSince(m, kRasterId).back().first, -3);

  m = mark();
  combo->setCurrentIndex(combo->findData(31));  // Dissolve to Soft Light
  EXPECT_EQ(updatesSince(m, kRasterId).back().first, -3);
  m = mark();
  combo->setCurrentIndex(combo->findData(30));
  EXPECT_EQ(updatesSince(m, kRasterId).back().first, -2);

  m = mark();
  child<Tavro::GUI::Param>(p.get(), "slOpacity")->setValue(25);
  EXPECT_EQ(layer(kRasterId)->combiner()->opacity, 0.25f);
  ASSERT_FALSE(updatesSince(m, kRasterId).empty());
  EXPECT_EQ(updatesSince(m, kRasterId).back(), std::make_pair(-2, 0x2000u));

  m = mark();
  QTest::mouseClick(child<QCheckBox>(p.get(), "checkBoxCh2"), Qt::LeftButton);  // clear G
  EXPECT_EQ(layer(kRasterId)->channels(), 0x2014u);
  EXPECT_EQ(updatesSince(m, kRasterId).back(), std::make_pair(-2, 0x8u));

  m = mark();
  moveStops(child<Tavro::GUI::RangeGradientSlider>(p.get(), "slUnderLayer"), {0.2f, 0.5f, 1.0f, 1.0f});
  EXPECT_EQ(child<QLabel>(p.get(), "vUnderLayerMin")->text(), "51 / 128");
  ASSERT_NE(layer(kRasterId)->combinerFilter(), nullptr);
  EXPECT_EQ(layer(kRasterId)->combinerFilter()->UnderlyingLayer, (BlendIfRange{51, 128, 255, 255}));
  EXPECT_EQ(updatesSince(m, kRasterId).back().first, -3);

  // The version before the panel is untouched until the end.
  words.clear();
  p->accept(true);
  ASSERT_EQ(records.size(), 1u);
  const Recorded& r = records[0];
  EXPECT_EQ(r.tag, "SetLayerBlendParams");
  EXPECT_EQ(r.values.at("Combiner/Mode").toString(), "Overlay");
  EXPECT_FLOAT_EQ(r.values.at("Combiner/OpacityCoeff").toFloat(), 0.25f);
  EXPECT_EQ(r.values.at("BlendChannels/Set").toString(), "Red|Blue");
  EXPECT_EQ(r.values.at("CombinerFilter/UnderlyingLayer/MinEnd").toInt(), 128);
  EXPECT_EQ(r.values.at("CombinerFilter/ThisLayer/MinEnd").toInt(), 40);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.back() & 0xC0, 0xC0u);  // held words published with the step
  EXPECT_FALSE(ws.InTransaction());
}

TEST_F(Panel, OutOfOrderStopsAndTheirLabels) {
  open();
  auto p = panelFor(kRasterId);
  auto* own = child<Tavro::GUI::RangeGradientSlider>(p.get(), "slThisLayer");
  moveStops(own, {0.1f, 0.9f, 0.5f, 0.7f});  // stop 1 above stop 2
  EXPECT_EQ(layer(kRasterId)->combinerFilter()->ThisLayer, (BlendIfRange{26, 128, 128, 179}));
  EXPECT_EQ(child<QLabel>(p.get(), "vThisLayerMin")->text(), "26 / 128");
  EXPECT_EQ(child<QLabel>(p.get(), "vThisLayerMax")->text(), "128 / 179");
  moveStops(own, {-0.5f, 0.0f, 1.5f, 2.0f});  // saturates
  EXPECT_EQ(layer(kRasterId)->combinerFilter()->ThisLayer, (BlendIfRange{0, 0, 255, 255}));
  p->accept(false);
  EXPECT_EQ(layer(kRasterId)->combinerFilter()->ThisLayer, (BlendIfRange{10, 40, 200, 200}));
}

TEST_F(Panel, RemovingANonNeutralFilterIsRecorded) {
  open();
  auto p = panelFor(kRasterId);
  p->recording = true;
  moveStops(child<Tavro::GUI::RangeGradientSlider>(p.get(), "slThisLayer"), {0.0f, 0.0f, 1.0f, 1.0f});
  p->accept(true);
  EXPECT_EQ(layer(kRasterId)->combinerFilter(), nullptr);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].values.size(), 1u);
  EXPECT_EQ(records[0].values.at("CombinerFilter/remove"), QVariant(true));
}

TEST_F(Panel, ANeutralFilterOnALayerWithoutOneRollsBack) {
  open(0x201C, false);
  DocumentData* before = ws.Document().get();
  auto p = panelFor(kRasterId);
  auto* under = child<Tavro::GUI::RangeGradientSlider>(p.get(), "slUnderLayer");
  moveStops(under, {0.2f, 0.3f, 1.0f, 1.0f});
  moveStops(under, {0.0f, 0.0f, 1.0f, 1.0f});
  p->accept(true);
  EXPECT_EQ(ws.Document().get(), before);
}

TEST_F(Panel, LayersWithoutACombinerGetANormalOne) {
  open();
  {
    auto g = panelFor(kGroupId);
    auto* combo = child<QComboBox>(g.get(), "cbBlendMode");
    combo->setCurrentIndex(combo->findData(1));  // Pass Through again: nothing
    EXPECT_EQ(layer(kGroupId)->combiner(), nullptr);
    combo->setCurrentIndex(combo->findData(2));
    ASSERT_NE(layer(kGroupId)->combiner(), nullptr);
    EXPECT_EQ(layer(kGroupId)->combiner()->mode, 2);
    g->accept(true);
  }
  {
    auto b = panelFor(kBareId);
    b->recording = true;
    moveStops(child<Tavro::GUI::RangeGradientSlider>(b.get(), "slThisLayer"), {0.0f, 0.1f, 1.0f, 1.0f});
    ASSERT_NE(layer(kBareId)->combiner(), nullptr);
    EXPECT_EQ(layer(kBareId)->combiner()->mode, 2);
    EXPECT_EQ(layer(kBareId)->combiner()->opacity, 1.0f);
    b->accept(true);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].values.at("Combiner/Mode").toString(), "Normal");
    EXPECT_EQ(records[0].values.at("CombinerFilter/ThisLayer/MinEnd").toInt(), 26);
  }
}

TEST_F(Panel, SlotsBeforeStartOrWithoutTheLayerDoNothing) {
  open();
  auto p = panelFor(kRasterId, false);
  child<Tavro::GUI::Param>(p.get(), "slOpacity")->setValue(10);
  p->accept(true);
  EXPECT_EQ(layer(kRasterId)->combiner()->opacity, 0.5f);
  EXPECT_FALSE(ws.InTransaction());

  // The layer leaves the document while the panel is open.
  Layer::ptr_t held = ws.Document()->FindLayer(kBareId);
  auto gone = std::unique_ptr<CombinerUI>(new CombinerUI(held.get()));
  ws.TransactionBegin("remove", QString(), 0);
  ws.ChangeData().detach();
  ws.ChangeData()->RootForEdit().detach();
  ws.ChangeData()->RootGroup()->children().pop_back();
  ws.TransactionCommit();
  gone->start(&ws);
  child<Tavro::GUI::Param>(gone.get(), "slOpacity")->setValue(10);
  auto* combo = child<QComboBox>(gone.get(), "cbBlendMode");
  combo->setCurrentIndex(combo->findData(21));
  gone->accept(true);
  EXPECT_FALSE(ws.InTransaction());
  EXPECT_EQ(ws.Document()->FindLayer(kBareId), nullptr);
}

TEST(CombinerUIChannels, SaveChannelSetNames) {
  Tavro::SettingsMap map;
  Tavro::SettingsGroupRW g(&map, QStringLiteral("G"));
  struct {
    uint32_t set;
    const char* text;
  } const cases[] = {{0x14, "Red|Blue"},
                     {0x1C, "Red|Green|Blue"},
                     {0, ""},
                     {0x1001, "(None)|Indexed"},
                     {0x2000000 | 0x1000000, "(UserType7)|(wrong channel id)"},
                     {0x1E0, "Cyan|Magenta|Yellow|Black"}};
  for (const auto& c : cases) {
    CombinerUI::SaveChannelSet(c.set, g);
    EXPECT_EQ(map.value("G/Set").toString(), c.text) << c.set;
  }
}

// Each control's change word reaches the workspace's listeners with the step.
TEST_F(Panel, ChangeWordsPerControl) {
  struct Case {
    const char* what;
    std::function<void(CombinerUI*)> edit;
    uint32_t word;
  } const cases[] = {
      {"mode",
       [](CombinerUI* p) {
         auto* c = child<QComboBox>(p, "cbBlendMode");
         c->setCurrentIndex(c->findData(11));
       },
       0x80},
      {"opacity", [](CombinerUI* p) { child<Tavro::GUI::Param>(p, "slOpacity")->setValue(80); }, 0x80},
      {"channels", [](CombinerUI* p) { child<QCheckBox>(p, "checkBoxCh3")->click(); }, 0xC0},
      {"Blend If",
       [](CombinerUI* p) {
         moveStops(child<Tavro::GUI::RangeGradientSlider>(p, "slThisLayer"), {0, 0.1f, 1, 1});
       },
       0x80},
  };
  for (const Case& k : cases) {
    open();
    auto p = panelFor(kRasterId);
    k.edit(p.get());
    words.clear();
    p->accept(true);
    ASSERT_FALSE(words.empty()) << k.what;
    EXPECT_EQ(words.back() & 0xC0, k.word) << k.what;
  }
}

}  // namespace
