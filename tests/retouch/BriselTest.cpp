// The filter object on a real workspace with a document and no image
// window: construction, options, the task machine with its work thread,
// the transactions and the handling of the work thread's reports.

#include "retouch/filter/Brisel.h"

#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "document/WorkSpace.h"
#include "document/scenegraph/cSceneGraph.h"
#include "retouch/brushes/EffectMaskMerge.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "gui/TavroParam.h"
#include "presets/PresetsComboUI.h"
#include "storage/ChannelTraits.h"
#include "tests/retouch/FilterTestSupport.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/retouch/ToolTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace {

using MessageLog = Tavro::Test::FilterLog;
using Tavro::Document::WorkSpace;
using Tavro::Document::WorkSpaceFilter;
using Tavro::Document::Filters::BriselParams;
using Tavro::Document::Filters::kIncludeFull;
using Tavro::Document::Filters::kIncludeNeutral;
using Tavro::Document::Filters::Rect;
using Tavro::Document::Filters::StrokeJob;
using Tavro::Document::Filters::StrokeRecord;
using Tavro::Test::waitFor;
using Filter = Tavro::Document::Filters::Brisel;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;

constexpr uint32_t kLayerId = 1;

// Suite of the filter object.
class Brisel : public ::testing::Test {
protected:
  // The log is created before a test makes its filter, so that connect warnings from the filter's
  // constructor are caught as well.
  void SetUp() override {
    Tavro::Test::EnsureApplication();
    log = std::make_unique<MessageLog>();
  }

  // The order matters. The filter is taken off the workspace while both still exist, then the
  // fixture drops its own hold, and only then does the workspace go. The log is dropped last
  // because the steps before it can still write to it.
  void TearDown() override {
    if (filter) {
      if (ws) ws->SetFilter(WorkSpaceFilter::ptr_t());
      raw = nullptr;
      filter = WorkSpaceFilter::ptr_t();
    }
    ws.reset();
    // Lets calls that were queued during the test and the teardown run now, so that their warnings
    // still count in the check below.
    QCoreApplication::processEvents();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log->connectWarnings().empty()) << log->connectWarnings().front();
    log.reset();
  }

  // A workspace whose document holds one RGB layer of the plane.
  void openDocument(const PixelPlane& image) { ws = Tavro::Test::openPlaneDocument(image, QStringLiteral("skin")); }

  // The fixture holds the filter through the shared pointer; raw is a plain second view for the
  // members of the concrete class and does not keep the object alive. A further call replaces
  // both.
  Filter* makeFilter() {
    raw = new Filter;
    filter = WorkSpaceFilter::ptr_t(raw);
    return raw;
  }

  // The document comes first, because SetFilter connects the filter at once and the connection
  // reads the image. Calling this again in the same test builds a new workspace and a new filter,
  // so references to the former filter must not be used afterwards.
  Filter* attach(const PixelPlane& image) {
    openDocument(image);
    makeFilter();
    ws->SetFilter(filter);
    return raw;
  }

  // Two conditions are needed: the work thread can be done while the transaction it opened is
  // still waiting to be closed by a report. The result is waitFor's, so callers assert it before
  // they read the filter's planes.
  bool idle() {
    return waitFor([&] { return !raw->IsWorking() && !raw->m_inTransaction.load(); });
  }

  std::unique_ptr<MessageLog> log;
  std::unique_ptr<WorkSpace> ws;
  WorkSpaceFilter::ptr_t filter;
  // Valid only as long as a shared pointer, here or in the workspace, holds the object; TearDown
  // clears it together with filter.
  Filter* raw = nullptr;
};

// --- construction ---

TEST_F(Brisel, MemberDefaultsAfterConstruction) {
  Filter& f = *makeFilter();
  EXPECT_EQ(f.m_isolationGroup, 0);
  EXPECT_EQ(f.m_runMode, 1);
  EXPECT_EQ(f.threadTask(), Tavro::Document::Filters::eTaskNone);
  EXPECT_EQ(f.m_currentTool, 0);
  EXPECT_EQ(f.m_previewSize, 600);
  EXPECT_TRUE(f.m_previewRect.isEmpty());
  EXPECT_FALSE(f.m_expressMode);
  EXPECT_FALSE(f.m_resultReady);
  EXPECT_FALSE(f.m_inTransaction.load());
  EXPECT_EQ(f.m_showMask, 0);
  EXPECT_EQ(f.m_redoAnswer, 0);
  EXPECT_EQ(f.m_strokes.serial, 0);
  EXPECT_EQ(f.m_strokes.carry, 0.0f);
  // No workspace, no thread, no cache thread.
  EXPECT_EQ(f.GetWorkSpace(), nullptr);
  EXPECT_FALSE(f.IsActive());
  EXPECT_FALSE(f.IsWorking());
  EXPECT_FALSE(f.m_cache.thread.isRunning());
  EXPECT_EQ(f.m_layerImage.get(), nullptr);
  // The stroke sentinel.
  const StrokeJob& s = f.m_strokes.sentinel;
  EXPECT_EQ(s.tool, 0);
  EXPECT_EQ(s.action, 0);
  EXPECT_EQ(s.x, 0.0);
  EXPECT_EQ(s.serial, -1);
  EXPECT_EQ(s.historyIndex, -1);
  EXPECT_EQ(s.brushSize, 0);
  EXPECT_EQ(s.hardness, 0.0f);
  EXPECT_EQ(s.pressure, 1.0f);
  // The brush options.
  const Tavro::Document::Filters::BrushState& b = f.m_brushState;
  EXPECT_EQ(b.pressure, 1.0f);
  EXPECT_EQ(b.opacity, 1.0f);
  EXPECT_EQ(b.edgeSmooth, 5);
  EXPECT_EQ(b.tolerance, 50);
  EXPECT_EQ(b.mode, 1);
  EXPECT_EQ(b.source, 0);
  EXPECT_EQ(b.pupilSize, 50);
  EXPECT_FALSE(b.lipGloss);
  EXPECT_EQ(b.blurRadius, 20);
  EXPECT_EQ(b.colour, QColor(Qt::red));
  EXPECT_EQ(b.teethColour, QColor(241, 244, 246));
  // Clone state.
  EXPECT_FALSE(f.m_cloneLink.ctrlHeld);
  EXPECT_FALSE(f.m_cloneLink.aligned);
  EXPECT_EQ(f.m_cloneLink.flip, 0);
  EXPECT_EQ(f.m_cloneLink.scale, 1.0f);
  EXPECT_FALSE(f.m_cloneLink.sourceDefined);
  EXPECT_FALSE(f.m_cloneLink.anchorSet);
  // Histories empty at -1.
  EXPECT_EQ(f.m_maskHistory.count(), 0);
  // An index of -1 goes with an empty history. Connecting to a workspace adds a base entry, and
  // strokes then count from index 1.
  EXPECT_EQ(f.m_strokeHistory.index, -1);
  EXPECT_EQ(f.m_imageHistory.index, -1);
  // Building the panel applies the combo's selected preset, "TAVRO Default"
  // from the built-in file, to the panel and from there to the jobs'
  // parameters; every field the panel does not carry keeps its default.
  ASSERT_NE(f.presetsCombo(), nullptr);
  ASSERT_EQ(f.presetsCombo()->currentIndex(), 0);
  EXPECT_EQ(f.presetsCombo()->presets().at(0).name, QStringLiteral("TAVRO Default"));
  // Starts from the defaults and takes over the four whole-number options of the preset: 20, 29,
  // 55 and 10.
  BriselParams expected;
  expected.baseBlur = 20;
  expected.detailBlur = 29;
  expected.bigSpotBlur = 55;
  expected.noiseAmount = 10;
  EXPECT_FLOAT_EQ(f.m_params.smoothFade, 0.70f);
  EXPECT_FLOAT_EQ(f.m_params.maskingFuzziness, 0.85f);
  EXPECT_FLOAT_EQ(f.m_params.maskingLatitude, 0.70f);
  // The slider value 70 becomes 70 / 100 * 5 + 0.5 = 4.0, so 0 to 100 on the panel would map to
  // 0.5 to 5.5.
  EXPECT_FLOAT_EQ(f.m_params.maskingFeathering, 70.0f / 100.0f * 5.0f + 0.5f);
  // The four float fields have just been checked with a tolerance. Copying them lets the equality
  // below judge the remaining fields without failing on a rounding difference.
  expected.smoothFade = f.m_params.smoothFade;
  expected.maskingFuzziness = f.m_params.maskingFuzziness;
  expected.maskingLatitude = f.m_params.maskingLatitude;
  expected.maskingFeathering = f.m_params.maskingFeathering;
  EXPECT_TRUE(f.m_params == expected);
  // The tone colours too: the file's RGB(230;200;180) and two empty cells.
  EXPECT_EQ(f.m_params.maskingToneColor1, qRgb(230, 200, 180));
  EXPECT_EQ(qAlpha(f.m_params.maskingToneColor2), 0);
  EXPECT_EQ(qAlpha(f.m_params.maskingToneColor3), 0);
  // The shown result's vignette part is out of reach so the first
  // comparison differs.
  EXPECT_EQ(f.m_resultParams.vignetteColor, QColor(Qt::transparent));
  EXPECT_EQ(f.m_resultParams.vignetteAmount, 0);
  EXPECT_EQ(f.m_resultParams.vignetteDistance, 1000);
  EXPECT_EQ(f.m_resultParams.vignetteShape, 1000);
  EXPECT_EQ(f.m_resultParams.vignetteSmoothing, 1000);
  // Applying the preset moved m_params.baseBlur to 20 but not this copy, which describes the shown
  // result and not the wanted one.
  EXPECT_EQ(f.m_resultParams.baseBlur, 15);
  EXPECT_EQ(f.m_vignetteState.colour, QColor(Qt::transparent));
  EXPECT_EQ(f.m_vignetteState.kVMi, 1000);
  EXPECT_EQ(f.m_vignetteState.kVRn, 1000);
  EXPECT_EQ(f.m_vignetteState.kVFe, 1000);
  // The views of the run state are the run state.
  EXPECT_EQ(&f.m_params, &f.runState().params);
  EXPECT_EQ(&f.m_cache, &f.runState().cache);
  // Class information.
  EXPECT_EQ(f.FilterName(), QStringLiteral("Brisel"));
  EXPECT_EQ(f.FilterIcon(), QStringLiteral(":/filter/Brisel"));
}

// A signal connected twice would run its slot twice for each press or move, so the counts are
// checked exactly, not just for being above 0.
TEST_F(Brisel, ConstructorConnectsThePensOnce) {
  Filter& f = *makeFilter();
  const struct {
    QObject* sender;
    const char* signal;
    int expected;
  } cases[] = {
      {&f.m_previewTool, SIGNAL(effectRectChanged(QRect)), 1},
      {&f.m_maskPen, SIGNAL(key_pressed(bool, QPointF)), 1},
      {&f.m_maskPen, SIGNAL(mouse_moved(QPointF, QPointF)), 1},
      {&f.m_retouchPen, SIGNAL(key_pressed(bool, QPointF)), 1},
      {&f.m_retouchPen, SIGNAL(mouse_moved(QPointF, QPointF)), 1},
      {&f.m_spotPen, SIGNAL(key_pressed(bool, QPointF)), 1},
      {&f.m_spotPen, SIGNAL(mouse_moved(QPointF, QPointF)), 0},  // the spot pen reports presses only
      {&f.m_cloneTool, SIGNAL(key_pressed(bool, QPointF)), 1},
      {&f.m_cloneTool, SIGNAL(mouse_moved(QPointF, QPointF)), 1},
  };
  // QObject::receivers is protected, so it is reached through a derived struct. It takes the
  // signal in the form the SIGNAL macro produces.
  struct Probe : QObject {
    static int receiversOf(QObject* o, const char* signal) { return static_cast<Probe*>(o)->receivers(signal); }
  };
  for (const auto& c : cases) EXPECT_EQ(Probe::receiversOf(c.sender, c.signal), c.expected) << c.signal;
  EXPECT_TRUE(f.m_maskPen.innerEnabled);
  EXPECT_TRUE(f.m_retouchPen.innerEnabled);
  EXPECT_FALSE(f.m_spotPen.innerEnabled);
  EXPECT_EQ(f.m_maskPen.viewportIndex, 1);
  EXPECT_EQ(f.m_retouchPen.viewportIndex, 0);
  EXPECT_EQ(f.m_previewTool.viewportIndex, 1);
}

int receiversOf(QObject* sender, const char* signal) {
  struct Peek : QObject {
    using QObject::receivers;
  };
  return static_cast<Peek*>(sender)->receivers(signal);
}

TEST_F(Brisel, SetRunModeConnections) {
  Filter& f = *makeFilter();
  ASSERT_NE(f.PropertyUI(), nullptr);  // the constructor builds the panel
  const Ui::BriselUIClass& ui = f.panel()->form();
  const struct {
    QObject* sender;
    const char* signal;
  } pairs[] = {{ui.btnRun, SIGNAL(clicked())}, {ui.buttonBox, SIGNAL(accepted())}, {ui.buttonBox, SIGNAL(rejected())}};
  struct Step {
    int mode;
    int connections;
    bool stripShown;
  };
  // Modes 2 and 1 each follow themselves once, so a repeated call must neither add a second
  // connection nor fail on one that is already gone. The way back from 2 to 1 checks that the
  // connections are made again.
  const Step steps[] = {{1, 1, true}, {2, 0, false}, {2, 0, false}, {1, 1, true}, {1, 1, true}};
  for (const Step& step : steps) {
    f.setRunMode(step.mode);
    EXPECT_EQ(f.runMode(), step.mode);
    for (const auto& p : pairs) EXPECT_EQ(receiversOf(p.sender, p.signal), step.connections) << p.signal;
    // isHidden tells whether the strip itself was hidden. isVisible would not do here, because it
    // is false for any widget whose window has not been shown.
    EXPECT_EQ(!ui.widgetInnerCtrl->isHidden(), step.stripShown) << step.mode;
  }
  // Without the panel only the mode is stored.
  delete f.PropertyUI();
  // The panel was deleted just above, so setRunMode must find out that it is gone before it
  // reaches for the button or the strip.
  f.setRunMode(2);
  EXPECT_EQ(f.runMode(), 2);
}

// --- contract ---

TEST_F(Brisel, NotApplicableReason) {
  openDocument(Tavro::Test::skinPlane(64, 48));
  Filter& f = *makeFilter();
  // The word has one bit per channel: 0x001C is bits 2, 3 and 4 for R, G and B, 0x01E0 is CMYK,
  // 0x0E00 is Lab, 0x2000 adds alpha and 0x4000 the mask. So 0x41E0 is CMYK plus mask and is
  // refused for the mask, though CMYK alone is accepted. 0x000C lacks the bit of B and is no full
  // set.
  const struct {
    uint32_t channels;
    const char* reason;
  } cases[] = {
      {0x41E0u, "Not applicable to the mask"},  // CMYK with the mask channel
      {0x401Cu, "Not applicable to the mask"},
      {0x201Cu, ""},  // RGB with alpha still counts as RGB
      {0x001Cu, ""},
      {0x000Cu, "Not applicable to current channel set"},  // R and G alone
      {0x0002u, ""},                                       // grey
      {0x01E0u, ""},                                       // CMYK
      {0x0E00u, ""},                                       // Lab
      {0x1000u, ""},                                       // index
      {0x101Cu, "Not applicable to current channel set"},  // RGB and index
  };
  for (const auto& c : cases) {
    ws->SceneGraph()->channelWord = c.channels;
    EXPECT_EQ(f.NotApplicableReason(ws.get()), QString::fromLatin1(c.reason)) << std::hex << c.channels;
  }
  // The channel word is still 0x101C from the last case, which alone would give the channel set
  // reason. Getting the layer reason instead shows that the selection is tested first.
  ws->Selection().layerIds = {};
  EXPECT_EQ(f.NotApplicableReason(ws.get()), QStringLiteral("No layer selected"));
}

TEST_F(Brisel, LoadOptionsClampsThePreviewSize) {
  Filter& f = *makeFilter();
  const struct {
    QVariant stored;
    int expected;
  } cases[] = {{50, 200}, {5000, 1000}, {200, 200}, {1000, 1000}, {750, 750}, {QVariant(), 750}};
  // The cases share one filter and their order counts: the last one stores nothing and expects
  // 750, the value the case before it left behind. The limits are 200 and 1000, so 50 becomes 200
  // and 5000 becomes 1000.
  for (const auto& c : cases) {
    Tavro::SettingsMap store;
    // An invalid QVariant stands for an absent key, so nothing is written for it.
    if (c.stored.isValid()) store.setValue(QStringLiteral("Brisel/Option/PreviewSize"), c.stored);
    f.LoadOptions(Tavro::SettingsGroupRO(&store, QString()), false);
    EXPECT_EQ(f.m_previewSize, c.expected) << c.stored.toInt();
  }
  Tavro::SettingsMap out;
  Tavro::SettingsGroupRW group(&out, QString());
  f.SaveOptions(group, false);
  EXPECT_EQ(out.value(QStringLiteral("Brisel/Option/PreviewSize")).toInt(), 750);
}

TEST_F(Brisel, ConnectionPreparesImageHistoriesAndCache) {
  const PixelPlane image = Tavro::Test::skinPlane(300, 200);
  Filter& f = *attach(image);
  EXPECT_NE(f.m_isolationGroup, 0);
  EXPECT_TRUE(
      log->contains("OnConnectWorkSpace(): CreateIsolationGroup( " + std::to_string(f.m_isolationGroup) + " )\n"));
  ASSERT_EQ(f.m_sourcePyramid.levelCount() > 0, true);
  EXPECT_EQ(f.m_sourcePyramid.level(0).size(), QSize(300, 200));
  EXPECT_EQ(f.m_resultPlane.width(), 300);
  EXPECT_EQ(f.m_originalPlane.height(), 200);
  EXPECT_EQ(f.m_includeMask.type(), Tavro::DataStorage::kTypeU16);
  uint16_t v = 0;
  // isUniform writes the common value into v, which is why v is read only after this check.
  EXPECT_TRUE(f.m_includeMask.isUniform(&v));
  EXPECT_EQ(v, kIncludeNeutral);
  EXPECT_EQ(f.m_maskHistory.count(), 1);
  // The mask step has the id of the current mask history entry, and the cache's core state carries
  // the same number. That ties a cache to the mask it belongs to, so the three must agree.
  EXPECT_EQ(f.m_includeMaskStep, f.m_maskHistory.currentId());
  EXPECT_EQ(f.m_imageHistory.count(), 1);
  EXPECT_EQ(f.m_strokeHistory.count(), 1);
  // The one entry is the base state with tool 0, not a stroke. It is why later tests expect one
  // entry more than there are strokes.
  EXPECT_EQ(f.m_strokeHistory.current().tool, 0);
  EXPECT_EQ(f.m_cache.coreState.includeVersion, f.m_includeMaskStep);
  EXPECT_EQ(f.m_cache.toneMask.size(), QSize(300, 200));
  EXPECT_EQ(f.m_maskPyramid.level(0).size(), QSize(300, 200));
  EXPECT_TRUE(f.m_hasAlpha);  // the document adds an opaque alpha channel
  EXPECT_TRUE(f.m_alphaOpaque);
  EXPECT_TRUE(f.IsActive());
  // Connecting resets this from 15 to 0, while the vignette distance stays at the unreachable
  // 1000.
  EXPECT_EQ(f.m_resultParams.baseBlur, 0);
  EXPECT_EQ(f.m_resultParams.vignetteDistance, 1000);
  // The preview rectangle is centred: min(600, w) x min(600, h).
  EXPECT_EQ(f.m_previewTool.effectRect, Rect(0, 0, 300, 200));
  EXPECT_TRUE(log->contains("updatePreviewSize() exec"));
  // The cache thread is posted, not started at once.
  ASSERT_TRUE(waitFor([&] { return f.m_cache.isReady; }));
  // The workspace disconnects a filter through its image window; called
  // here as the workspace would.
  f.OnDisconnectWorkSpace();
  EXPECT_EQ(f.m_isolationGroup, 0);
  EXPECT_EQ(f.m_sourcePyramid.levelCount(), 0);
  EXPECT_EQ(f.m_resultPlane.width(), 0);
  EXPECT_EQ(f.m_maskHistory.count(), 0);
  EXPECT_EQ(f.m_strokeHistory.count(), 0);
  EXPECT_FALSE(f.m_cache.isReady);
  EXPECT_FALSE(f.IsActive());
}

TEST_F(Brisel, UpdatePreviewSizeGeometry) {
  Filter& f = *attach(Tavro::Test::skinPlane(1000, 600));
  // Centred: (1000 - 400) / 2 = 300 and (600 - 400) / 2 = 100; with 333 the halves 333.5 and 133.5
  // are rounded down. Near the right edge the old centre is x = 925, so 400 would span 725 to
  // 1125; the rectangle is moved left to 600 to 1000 instead of being cut. Near the top left,
  // centre 50 would give -150, which is moved to 0.
  const struct {
    const char* name;
    int size;
    bool centre;
    Rect old;
    Rect expected;
  } cases[] = {
      {"centred", 400, true, Rect(0, 0, 0, 0), Rect(300, 100, 700, 500)},
      {"centred, odd rest", 333, true, Rect(0, 0, 0, 0), Rect(333, 133, 666, 466)},
      {"larger than the image", 1200, false, Rect(10, 10, 20, 20), Rect(0, 0, 1000, 600)},
      {"kept centre", 200, false, Rect(400, 200, 600, 400), Rect(400, 200, 600, 400)},
      {"grows about the centre", 400, false, Rect(400, 200, 600, 400), Rect(300, 100, 700, 500)},
      {"near the right edge", 400, false, Rect(850, 200, 1000, 400), Rect(600, 100, 1000, 500)},
      {"near the top left", 400, false, Rect(0, 0, 100, 100), Rect(0, 0, 400, 400)},
      {"no old rectangle", 400, false, Rect(0, 0, 0, 0), Rect(0, 0, 400, 400)},
  };
  for (const auto& c : cases) {
    f.m_previewTool.SetEffectRect(c.old, false);
    // Set directly, past the limits that LoadOptions applies, so that sizes such as 1200 can reach
    // the geometry.
    f.m_previewSize = c.size;
    f.updatePreviewSize(c.centre, true);
    EXPECT_EQ(f.m_previewTool.effectRect, c.expected) << c.name;
  }
  // Without an image window no preview job is started.
  EXPECT_EQ(f.threadTask(), Tavro::Document::Filters::eTaskNone);
}

TEST_F(Brisel, ToolOptionsRoundTripThroughTheSettings) {
  Filter& f = *makeFilter();
  ASSERT_FALSE(f.m_tools.empty());
  // Every tool with bindings keeps its values under its untranslated text.
  std::vector<std::pair<std::string, std::string>> keys;
  for (auto& kv : f.m_tools) {
    Tavro::Document::Filters::ToolEntry& e = kv.second;
    if (e.id == 0 || e.options.isEmpty()) continue;
    for (Tavro::Document::Filters::OptionBinding& b : e.options) {
      // 100 * id + optionId gives tool 6 with option 5 the value 605. A value that comes back
      // under another tool or control is thereby noticed.
      b.value = QVariant(int(100 * e.id + b.optionId));
      // The settings key is built from the tool's text and the control's object name, so renaming
      // either one makes stored values unreachable.
      keys.emplace_back(e.text, b.control->objectName().toStdString());
    }
  }
  // Guards the loops below, which would pass without checking anything if no tool had bindings.
  ASSERT_FALSE(keys.empty());
  Tavro::SettingsMap store;
  Tavro::SettingsGroupRW group(&store, QString());
  f.SaveOptions(group, false);
  for (const auto& k : keys)
    EXPECT_TRUE(store.contains(QString::fromStdString("Brisel/Tools/" + k.first + "/" + k.second))) << k.first;
  // The values are wiped before loading, so that what is found afterwards must have come out of
  // the store.
  for (auto& kv : f.m_tools)
    for (Tavro::Document::Filters::OptionBinding& b : kv.second.options) b.value = QVariant();
  f.LoadOptions(Tavro::SettingsGroupRO(&store, QString()), false);
  for (auto& kv : f.m_tools)
    for (const Tavro::Document::Filters::OptionBinding& b : kv.second.options)
      EXPECT_EQ(b.value.toInt(), 100 * kv.second.id + b.optionId) << kv.second.text;
}

TEST_F(Brisel, ExitSlotsCloseTheIsolationGroup) {
  {
    Filter& f = *attach(Tavro::Test::skinPlane(64, 48));
    ASSERT_NE(f.m_isolationGroup, 0);
    f.OnExitAccepted();  // runs the whole image and waits for it
    EXPECT_EQ(f.m_isolationGroup, 0);
    EXPECT_TRUE(f.m_resultReady);
    EXPECT_FALSE(f.PropertyUI()->isEnabled());
    EXPECT_TRUE(log->contains("OnCalcResult(): m_threadTask = eTaskRun"));
  }
  {
    // A fresh workspace and filter, because the accepted exit has closed the first group and
    // disabled the panel.
    Filter& f = *attach(Tavro::Test::skinPlane(64, 48));
    log->clear();
    f.OnExitCanceled();
    EXPECT_EQ(f.m_isolationGroup, 0);
    EXPECT_FALSE(f.m_resultReady);
    // Without a group only the job is stopped.
    f.OnExitCanceled();
    EXPECT_EQ(f.threadTask(), Tavro::Document::Filters::eTaskNone);
  }
}

// --- task machine ---

TEST_F(Brisel, RequestsWithoutAWindowOrDocumentAreDropped) {
  Filter& f = *makeFilter();
  f.OnCalcResult();
  f.OnCalcResultAndRedo();
  f.recalcPreview();
  f.recalcMask();
  f.OnViewAreaChanged();
  EXPECT_EQ(f.threadTask(), Tavro::Document::Filters::eTaskNone);
  // A task that starts logs a line with m_threadTask, so the absence of that text shows that none
  // of the five requests began one.
  for (const std::string& l : log->lines()) EXPECT_EQ(l.find("m_threadTask"), std::string::npos) << l;
  // A document but no image window: the preview, mask and view-area requests
  // still drop; their "exec" lines of the outer slots remain.
  attach(Tavro::Test::skinPlane(64, 64));
  // From here on the test uses raw: attach has put a new filter into the fixture and dropped its
  // hold on the one that f refers to.
  log->clear();
  raw->OnCalcPreview();
  raw->OnCalcMask();
  raw->OnViewAreaChanged();
  EXPECT_EQ(raw->threadTask(), Tavro::Document::Filters::eTaskNone);
  EXPECT_TRUE(log->contains("OnCalcPreview() exec"));
  EXPECT_TRUE(log->contains("OnCalcMask() exec"));
  // The outer slot logs before it passes the request on, the inner one only after its checks. So
  // this line is absent when the request was dropped.
  EXPECT_FALSE(log->contains("recalcPreview() exec"));
  EXPECT_FALSE(log->contains("OnViewAreaChanged() exec"));
}

TEST_F(Brisel, WholeImageRunLogsItsTaskAndCommits) {
  Filter& f = *attach(Tavro::Test::skinPlane(96, 64));
  BriselParams strong;
  strong.baseBlur = 30;
  f.toScreenFrom(strong);  // the run reads the panel
  log->clear();
  f.OnCalcResult();
  // The 30 was put on the panel only; finding it here shows that the run read the panel into
  // m_params before starting.
  EXPECT_EQ(f.m_params.baseBlur, 30);
  EXPECT_TRUE(log->contains("OnCalcResult(): m_threadTask = eTaskRun"));
  ASSERT_TRUE(idle());
  // The job reports back to the filter, which logs this line when it handles the commit. Waiting
  // for it makes sure that the members read below are the final ones.
  ASSERT_TRUE(waitFor([&] { return log->contains("SignalFromWorkThread( ST_Commit ): m_threadTask = eTaskNone"); }));
  EXPECT_EQ(f.threadTask(), Tavro::Document::Filters::eTaskNone);
  EXPECT_TRUE(f.m_resultReady);
  EXPECT_FALSE(f.m_resultStale);
  EXPECT_TRUE(f.m_resultParams == f.m_params);
  EXPECT_TRUE(f.m_maskViewReady);
  EXPECT_TRUE(ws->BusyStack().empty());
  // A whole-image run renews the base image and adds no undo step.
  EXPECT_EQ(f.m_imageHistory.count(), 1);
  // The display shows the result.
  const PixelPlane shown(f.m_resultPyramid.level(0));
  EXPECT_EQ(Tavro::Test::samples(shown, Rect(0, 0, 96, 64)), Tavro::Test::samples(f.m_resultPlane, Rect(0, 0, 96, 64)));
  // The result is also compared with the source, since a run that changed nothing would pass the
  // check above.
  EXPECT_NE(Tavro::Test::samples(shown, Rect(0, 0, 96, 64)),
            Tavro::Test::samples(Tavro::Test::skinPlane(96, 64), Rect(0, 0, 96, 64)));

  // Must be emptied first: the commit line of the first run would otherwise satisfy the wait below
  // at once.
  log->clear();
  f.OnCalcResultAndRedo();
  EXPECT_TRUE(log->contains("OnCalcResultAndRedo(): m_threadTask = eTaskRunAndRedo"));
  ASSERT_TRUE(idle());
  ASSERT_TRUE(waitFor([&] { return log->contains("SignalFromWorkThread( ST_Commit ): m_threadTask = eTaskNone"); }));
}

// The memory log names where the tiles go: shared tiles count once, for
// the first owner, in whole tiles of 64 x 64 elements.
TEST_F(Brisel, MemoryLogCountsEachTileOnceForItsFirstOwner) {
  // Switches the memory category on for this test only. The destructor turns it off again also
  // when an ASSERT leaves the test early.
  struct Rules {
    Rules() { QLoggingCategory::setFilterRules(QStringLiteral("lib.brisel.memory.debug=true")); }
    ~Rules() { QLoggingCategory::setFilterRules(QStringLiteral("lib.brisel.memory.debug=false")); }
  } rules;
  // 1000 x 1000 pixels take 16 x 16 whole tiles.
  Filter& f = *attach(Tavro::Test::skinPlane(1000, 1000));
  BriselParams strong;
  strong.baseBlur = 30;
  f.toScreenFrom(strong);
  log->clear();
  f.OnCalcResult();
  ASSERT_TRUE(idle());
  ASSERT_TRUE(waitFor([&] { return log->contains("SignalFromWorkThread( ST_Commit ): m_threadTask = eTaskNone"); }));
  std::string line;
  // Several such lines may have been logged; the last one wins, which is the state after the run.
  for (const std::string& l : log->lines())
    if (l.rfind("tile MiB held ", 0) == 0) line = l;
  ASSERT_FALSE(line.empty());
  // 1000 / 64 is 15.6, so 16 tiles a side and 256 in all. At 4096 elements each that is 1 MiB per
  // 8-bit channel and 4 MiB per float channel: 3.0 for the image, 36.0 for the blurs and 4.0 for
  // the grain.
  const double tiles = 16.0 * 16.0, mib = 1048576.0;
  const double u8 = tiles * 4096.0 / mib, f32 = tiles * 4096.0 * 4.0 / mib;
  // Reads the number that follows an owner's name in the line. An absent owner gives -1, which
  // none of the checks accepts.
  auto part = [&](const char* owner) {
    const std::string key = std::string(owner) + " ";
    const std::size_t at = line.find(key);
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + key.size()));
  };
  // The expected value is rounded to one decimal, as the log prints it.
  EXPECT_DOUBLE_EQ(part("image"), std::round(3 * u8 * 10) / 10) << line;
  // The working plane of an RGB image without a working profile is the image.
  EXPECT_DOUBLE_EQ(part("working"), 0.0) << line;
  EXPECT_DOUBLE_EQ(part("blurs"), std::round(9 * f32 * 10) / 10) << line;
  EXPECT_DOUBLE_EQ(part("grain"), std::round(f32 * 10) / 10) << line;
  // The result image and its history share the cells' tiles.
  EXPECT_GT(part("cells"), 0.0) << line;
  EXPECT_DOUBLE_EQ(part("history"), 0.0) << line;
}

TEST_F(Brisel, CancelledRunRollsBackAndKeepsTheShownResult) {
  Filter& f = *attach(Tavro::Test::skinPlane(400, 300));
  f.m_params.baseBlur = 30;
  f.OnCalcResult();
  f.CancelEval();  // waits, pumping events, until the job has reported
  ASSERT_TRUE(idle());
  EXPECT_FALSE(f.m_resultReady);
  EXPECT_TRUE(ws->BusyStack().empty());
  EXPECT_FALSE(f.m_inTransaction.load());
  // Either the job was stopped before it began, or it reported a rollback.
  if (log->contains("OnCalcResult(): m_threadTask = eTaskRun") &&
      log->count("SignalFromWorkThread( ST_Rollback ): m_threadTask = eTaskNone") == 1) {
    EXPECT_EQ(f.threadTask(), Tavro::Document::Filters::eTaskNone);
  }
  // Timing decides which of the two ways the job ended, but neither may leave a commit behind.
  EXPECT_FALSE(log->contains("SignalFromWorkThread( ST_Commit ): m_threadTask = eTaskNone"));
}

// One answer to the question and what must follow from it.
struct Answer {
  int button;
  int asked;
  bool ok;
  // Remembered answer: 1 after Yes, 2 after No, and 0 when nothing is remembered, as after Cancel.
  int redoAnswer;
  // Log line of the run that must start, or null when none may start.
  const char* line;
};

TEST_F(Brisel, OnCheckAndCalcResult) {
  // No stroke on the history: no question.
  {
    Filter& f = *attach(Tavro::Test::skinPlane(64, 48));
    int asked = 0;
    // The hook would answer Cancel, so an unwanted question would show twice: in the count and in
    // ok turning false.
    f.setAskHook([&](QWidget*, const QString&, const QString&) { return ++asked, int(QMessageBox::Cancel); });
    bool ok = false;
    f.OnCheckAndCalcResult(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(log->contains("OnCalcResult(): m_threadTask = eTaskRun"));
    ASSERT_TRUE(idle());
    // Taken off by hand before the next attach replaces the workspace, in the same order as in
    // TearDown.
    ws->SetFilter(WorkSpaceFilter::ptr_t());
    filter = WorkSpaceFilter::ptr_t();
  }
  const Answer answers[] = {
      {QMessageBox::Yes, 1, true, 1, "OnCalcResultAndRedo(): m_threadTask = eTaskRunAndRedo"},
      {QMessageBox::No, 1, true, 2, "OnCalcResult(): m_threadTask = eTaskRun"},
      {QMessageBox::Cancel, 1, false, 0, nullptr},
  };
  for (const Answer& a : answers) {
    Filter& f = *attach(Tavro::Test::skinPlane(64, 48));
    // The three records follow the base entry and bring the index to 3. An index above the base is
    // what makes the filter ask.
    for (int i = 0; i < 3; ++i) {
      StrokeRecord r;
      r.tool = 11;
      f.m_strokeHistory.push(r);
    }
    QString title, text;
    int asked = 0;
    f.setAskHook([&](QWidget*, const QString& t, const QString& x) {
      title = t;
      text = x;
      ++asked;
      return a.button;
    });
    log->clear();
    // Starts as the opposite of the expected value, so the slot has to write it in each case.
    bool ok = !a.ok;
    f.OnCheckAndCalcResult(&ok);
    EXPECT_EQ(asked, a.asked);
    EXPECT_EQ(title, QStringLiteral("Warning"));
    EXPECT_EQ(text, QStringLiteral("Repeat the changes made with Retouching Tools ?"));
    EXPECT_EQ(ok, a.ok);
    EXPECT_EQ(f.m_redoAnswer, a.redoAnswer);
    if (a.line) {
      EXPECT_TRUE(log->contains(a.line)) << a.button;
      ASSERT_TRUE(idle());
      // The answer is remembered: the next run asks nothing.
      f.m_strokeHistory.index = 3;
      f.OnCheckAndCalcResult();
      EXPECT_EQ(asked, 1);
      ASSERT_TRUE(idle());
    } else {
      EXPECT_EQ(f.threadTask(), Tavro::Document::Filters::eTaskNone);
      for (const std::string& l : log->lines()) EXPECT_EQ(l.find("m_threadTask = "), std::string::npos) << l;
    }
    ws->SetFilter(WorkSpaceFilter::ptr_t());
    filter = WorkSpaceFilter::ptr_t();
  }
}

// --- transactions ---

TEST_F(Brisel, TransactionLogsOfEmptyAndMissingWork) {
  Filter& f = *attach(Tavro::Test::skinPlane(64, 48));
  // The lines below are pinned whole: the thumbnails' preparation and the
  // startup cache, which attaching starts on threads of their own, log too,
  // so both are over (or stopped) before the first line is taken.
  if (Tavro::XmlTools::PresetsComboUI* combo = f.presetsCombo()) combo->stopRendering();
  QCoreApplication::processEvents();
  f.m_cache.thread.waitIdle();
  StrokeJob job;
  job.tool = 2;
  job.action = StrokeJob::kPress;
  job.serial = 5;
  // Option maps are stored by stroke serial, then by option key. This entry belongs to the job
  // with serial 5 and lets the test see when it is removed.
  f.m_strokes.options[5][1] = 2;

  log->clear();
  EXPECT_TRUE(f.TransactionBegin(&job, 6));
  EXPECT_TRUE(f.m_inTransaction.load());
  // Nothing was added to the dirty region, so the commit takes its empty way: it closes the
  // transaction without a history entry.
  f.TransactionCommit(&job);
  EXPECT_EQ(log->lines(), (std::vector<std::string>{"TransactionBegin().+\n", "TransactionBegin( eToolPen-before ).-\n",
                                                    "TransactionCommit().+\n", "TransactionCommit( rg.empty ).-\n"}));
  EXPECT_EQ(f.m_maskHistory.count(), 1);          // nothing recorded
  EXPECT_FALSE(f.m_strokes.options.contains(5));  // but the option map goes

  log->clear();
  // The commit above has already closed the transaction, so the rollback must only log and leave
  // everything as it is.
  f.TransactionRollback(&job);  // nothing open
  EXPECT_EQ(log->lines(), (std::vector<std::string>{"TransactionRollback().+\n", "TransactionRollback().-???\n"}));

  log->clear();
  EXPECT_FALSE(f.TransactionBegin(nullptr, 6));
  EXPECT_EQ(log->lines(), (std::vector<std::string>{"TransactionBegin().+\n", "TransactionBegin( null ).-\n"}));

  // A commit with a null job closes the transaction; a second commit only logs.
  f.TransactionBegin(&job, 6);
  log->clear();
  f.TransactionCommit(nullptr);
  f.TransactionCommit(nullptr);
  EXPECT_EQ(log->lines(), (std::vector<std::string>{"TransactionCommit().+\n", "TransactionCommit( null ).-\n",
                                                    "TransactionCommit().+\n"}));
  EXPECT_FALSE(f.m_inTransaction.load());

  // Point tools and other tools.
  StrokeJob spot = job;
  spot.tool = 8;
  log->clear();
  f.TransactionBegin(&spot, 6);
  EXPECT_TRUE(log->contains("TransactionBegin( eToolSpot ).-\n"));
  f.TransactionCommit(&spot);
  StrokeJob other = job;
  // strokeKind gives None for tool 1, so this job goes through neither the brush nor the point
  // tool branch. Its begin opens a transaction on the workspace, and the rollback has to close it
  // again.
  other.tool = 1;
  log->clear();
  f.TransactionBegin(&other, 6);
  EXPECT_TRUE(log->contains("TransactionBegin().-\n"));
  EXPECT_TRUE(ws->InTransaction());
  f.TransactionRollback(&other);
  EXPECT_TRUE(log->contains("TransactionRollback().rollback\n"));
  EXPECT_FALSE(ws->InTransaction());
}

TEST_F(Brisel, RollbackBoxIsShownAfterTheHandlerReturns) {
  Filter& f = *attach(Tavro::Test::skinPlane(64, 48));
  std::vector<QString> shown;
  f.setMessageHook([&](QWidget*, const QString& title, const QString& text) { shown.push_back(title + "|" + text); });
  StrokeJob job;
  job.tool = 7;
  job.serial = 9;
  f.TransactionBegin(&job, 6);
  // Set by hand here in place of the work thread, after the begin and before the report that ends
  // the transaction.
  f.m_errMess = QStringLiteral("No find red eye");
  f.TransactionRollback(&job);
  EXPECT_TRUE(shown.empty());  // not inside the report handler
  EXPECT_TRUE(log->contains("m_errMess = 'No find red eye'\n"));
  // Rollback only queues the box; this delivers it. A modal box inside the handler would run its
  // own event loop while the rollback is still under way.
  QCoreApplication::processEvents();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Brisel|No find red eye"));

  // A point tool whose commit finds nothing still tells why.
  shown.clear();
  // This transaction ends with a commit instead. With an empty dirty region there is nothing to
  // record, but the text must reach the user all the same.
  f.TransactionBegin(&job, 6);
  f.m_errMess = QStringLiteral("No find pupil border");
  f.TransactionCommit(&job);
  QCoreApplication::processEvents();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Brisel|No find pupil border"));

  // Without an open transaction the text is not shown.
  shown.clear();
  f.m_errMess = QStringLiteral("stale");
  // No begin came before this, so the text must be left unshown, even once the event queue has
  // run.
  f.TransactionRollback(&job);
  QCoreApplication::processEvents();
  EXPECT_TRUE(shown.empty());
}

TEST_F(Brisel, RolledBackStrokesRestoreWhatTheyPainted) {
  const PixelPlane image = Tavro::Test::skinPlane(128, 96);
  Filter& f = *attach(image);
  const Rect all(0, 0, 128, 96);
  const Rect painted(16, 16, 48, 40);
  const auto before = Tavro::Test::samples(f.m_resultPlane, all);

  // An image brush paints into the result, then is rolled back.
  StrokeJob brush;
  brush.tool = 11;
  brush.serial = 1;
  f.m_strokes.options[1][16] = 20;
  ASSERT_TRUE(f.TransactionBegin(&brush, 6));
  const uint8_t white = 255;
  // Channels 2, 3 and 4 are R, G and B. They are painted directly, as the brush would do it.
  for (int id : {2, 3, 4}) f.m_resultPlane.writableChannel(id)->fill(painted, &white);
  // A painted area has to be entered here as well: update and rollback work from this region and
  // not from the pixels.
  f.m_strokes.dirtyRegion.add(painted);
  f.TransactionUpdate(&brush);
  // Shows that the update did carry the paint into the display pyramid. Without this, the equality
  // after the rollback would hold even if nothing had ever been shown.
  EXPECT_NE(Tavro::Test::samples(PixelPlane(f.m_resultPyramid.level(0)), all), before);
  f.TransactionRollback(&brush);
  EXPECT_EQ(Tavro::Test::samples(f.m_resultPlane, all), before);
  EXPECT_EQ(Tavro::Test::samples(PixelPlane(f.m_resultPyramid.level(0)), all), before);
  EXPECT_EQ(f.m_strokeHistory.count(), 1);
  EXPECT_FALSE(f.m_strokes.options.contains(1));

  // A mask brush edits the include mask, then is rolled back.
  const DataChannel maskBefore = f.m_includeMask;
  StrokeJob pen;
  pen.tool = 2;
  pen.serial = 2;
  ASSERT_TRUE(f.TransactionBegin(&pen, 6));
  const uint16_t include = kIncludeFull;
  f.m_includeMask.fill(painted, &include);
  f.m_strokes.dirtyRegion.add(painted);
  f.TransactionRollback(&pen);
  uint16_t v = 0;
  // The painted part was set to kIncludeFull, so the mask can be uniform again only if the
  // rollback restored each pixel of it.
  EXPECT_TRUE(f.m_includeMask.isUniform(&v));
  EXPECT_EQ(v, kIncludeNeutral);
  EXPECT_EQ(f.m_maskHistory.count(), 1);
}

TEST_F(Brisel, CommittedStrokesAreRecorded) {
  Filter& f = *attach(Tavro::Test::skinPlane(128, 96));
  int stackSignals = 0;
  QObject::connect(&f, &Filter::stackStateChanged, [&] { ++stackSignals; });
  StrokeJob brush;
  brush.tool = 11;
  brush.serial = 3;
  f.m_strokes.options[3][1] = 11;
  f.m_strokes.options[3][16] = 20;
  ASSERT_TRUE(f.TransactionBegin(&brush, 6));
  const uint16_t full = 65535;
  f.m_strokes.coverage.fill(Rect(10, 10, 30, 30), &full);
  // Reaches 5 px beyond the left edge on purpose; the recorded area must start at 0.
  f.m_changedRect = Rect(-5, 10, 30, 30);
  // Needed for the commit to record at all, since an empty region ends it early.
  f.m_strokes.dirtyRegion.add(Rect(0, 0, 64, 64));
  f.TransactionCommit(&brush);
  ASSERT_EQ(f.m_strokeHistory.count(), 2);
  const StrokeRecord& r = f.m_strokeHistory.current();
  EXPECT_EQ(r.tool, 11);
  // The option map moves from the running strokes into the record, where a later replay finds it;
  // the serial's own entry is gone afterwards.
  EXPECT_EQ(r.options.value(16).toInt(), 20);
  EXPECT_EQ(r.area, Rect(0, 10, 30, 30));  // clipped to the image
  EXPECT_EQ(r.mask.size(), QSize(128, 96));
  EXPECT_EQ(f.m_imageHistory.count(), 2);
  EXPECT_EQ(stackSignals, 1);
  EXPECT_FALSE(f.m_strokes.options.contains(3));

  // A mask stroke makes a new mask step and clears the result flag.
  f.m_resultReady = true;
  StrokeJob pen;
  pen.tool = 3;
  pen.serial = 4;
  const int step = f.m_includeMaskStep;
  ASSERT_TRUE(f.TransactionBegin(&pen, 6));
  // The mask itself is not edited; a region that is not empty is enough for a new step, and its id
  // is one higher.
  f.m_strokes.dirtyRegion.add(Rect(0, 0, 64, 64));
  f.TransactionCommit(&pen);
  EXPECT_EQ(f.m_maskHistory.count(), 2);
  EXPECT_EQ(f.m_includeMaskStep, step + 1);
  EXPECT_FALSE(f.m_resultReady);
}

// Three recorded strokes over the image, as the stroke history keeps them.
void recordThreeStrokes(Filter& f) {
  const uint16_t full = 65535;
  const Rect areas[] = {Rect(4, 4, 20, 20), Rect(30, 10, 50, 30), Rect(60, 40, 90, 70)};
  for (const Rect& a : areas) {
    StrokeRecord r;
    r.tool = 11;
    r.options[1] = 11;
    r.options[16] = 20;
    r.area = a;
    r.mask = DataChannel(f.m_resultPlane.width(), f.m_resultPlane.height(), Tavro::DataStorage::kTypeU16);
    const uint16_t zero = 0;
    // The coverage is cleared over the whole image before the stroke's area is filled, so a replay
    // affects that area only.
    r.mask.fill(r.mask.bounds(), &zero);
    r.mask.fill(a, &full);
    f.m_strokeHistory.push(r);
  }
}

TEST_F(Brisel, ReplayOfRecordedStrokes) {
  Filter& f = *attach(Tavro::Test::skinPlane(128, 96));
  recordThreeStrokes(f);
  ASSERT_EQ(f.m_strokeHistory.count(), 4);
  // Four entries, the base and three strokes, with the index on the last one.
  ASSERT_EQ(f.m_strokeHistory.index, 3);

  f.OnCalcResult();
  ASSERT_TRUE(idle());
  ASSERT_TRUE(waitFor([&] { return f.m_resultReady; }));
  // Without replay the index goes back to the base, but the strokes stay in the list.
  EXPECT_EQ(f.m_strokeHistory.index, 0);  // three redo entries
  EXPECT_EQ(f.m_strokeHistory.count(), 4);
  EXPECT_EQ(f.m_imageHistory.count(), 1);

  // The flag is still true from the first run, and the wait below would end at once if it were
  // left so.
  f.m_resultReady = false;
  f.OnCalcResultAndRedo();
  ASSERT_TRUE(idle());
  ASSERT_TRUE(waitFor([&] { return f.m_resultReady; }));
  EXPECT_EQ(f.m_strokeHistory.index, 3);
  EXPECT_EQ(f.m_strokeHistory.count(), 4);  // replays add no stroke entry
  // The base image and one step for each of the three replayed strokes, in line with the stroke
  // index of 3.
  EXPECT_EQ(f.m_imageHistory.count(), 4);
  EXPECT_FALSE(f.m_inTransaction.load());
  EXPECT_TRUE(f.m_strokes.options.isEmpty());
}

TEST_F(Brisel, StrokeJobsQueueUnderTheirLock) {
  Filter& f = *attach(Tavro::Test::skinPlane(64, 48));
  // The queue hooks as the work thread calls them, with no task running.
  f.m_threadTask.store(Tavro::Document::Filters::eTaskRunPen);
  f.SetActive(false);
  StrokeJob a;
  a.tool = 2;
  a.serial = 7;
  f.StartJob(&a);
  // A null job must not enter the queue, so the size below stays at 1.
  f.StartJob(nullptr);
  EXPECT_EQ(f.m_strokes.pending.size(), 1u);
  EXPECT_EQ(f.m_strokes.pending.front().serial, 7);
  // The pen task was only pretended and has no thread that would end it, so the value is put back
  // by hand before the teardown.
  f.m_threadTask.store(Tavro::Document::Filters::eTaskNone);
}

}  // namespace
