// The filter object's parameter interface, the logs of an empty commit and
// of a rollback without a transaction, and what a rolled-back stroke leaves
// behind, on a filter without a workspace.
#include "presets/ParamTree.h"
#include "retouch/Brisel.h"
#include "retouch/BriselParamsGlue.h"
#include "tests/retouch/RetouchFixtures.h"
#include "tests/retouch/ToolTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::Test::LogCapture;

namespace {

bool logged(const LogCapture& log, const char* text) {
  for (const auto& l : log.lines())
    if (l.text == text) return true;
  return false;
}

bool connectWarnings(const LogCapture& log) {
  for (const auto& l : log.lines())
    if (l.text.rfind("QObject::connect:", 0) == 0) return true;
  return false;
}

// A filter held as the workspace holds it, with its message boxes counted.
struct Filter {
  Tavro::Document::WorkSpaceFilter::ptr_t holder;
  Brisel* f = nullptr;
  QStringList boxes;
  Filter() {
    Tavro::Test::EnsureApplication();
    LogCapture log;
    f = new Brisel;
    holder = Tavro::Document::WorkSpaceFilter::ptr_t(f);
    EXPECT_FALSE(connectWarnings(log));
    f->setMessageHook([this](QWidget*, const QString&, const QString& text) { boxes.append(text); });
  }
  // Binds an image as the connection would, with the layer covering it.
  void bind(const PixelPlane& image) {
    bindImage(f->m_run, image);
    f->m_layerGeometry.origin = QPoint(0, 0);
    f->m_layerGeometry.size = QSize(image.width(), image.height());
  }
  StrokeJob job(int tool, int action, double x, double y, int size, int serial) {
    StrokeJob j;
    j.tool = tool;
    j.action = action;
    j.x = x;
    j.y = y;
    j.serial = serial;
    j.brushSize = size;
    j.hardness = 0.5f;
    j.pressure = 1.0f;
    return j;
  }
};

PixelPlane texture(int w, int h) {
  return Tavro::Test::rgbPlane(w, h, [](int x, int y) { return uint32_t((x * 5 & 255) << 16 | (y * 3 & 255) << 8 | ((x ^ y) & 255)); });
}

TEST(setParamValue, AcceptsEachIdOnlyWithItsValueType) {
  Filter t;
  const struct {
    int id;
    QVariant value;
    int answer;
  } cases[] = {
      {1, QVariant(), 0},
      {1, QVariant(QStringLiteral("400")), 0},
      {1, QVariant(450), 1},
      {1, QVariant(500u), 1},
      {3, QVariant(1), 0},
      {5, QVariant(true), 0},
      {6, QVariant(true), 1},
      {6, QVariant(2), 0},
      {7, QVariant(true), 0},
      {2, QVariant(3), 0},
      {2, QVariant(QStringLiteral("no preset text")), 0},
      {4, QVariant(1), 0},
      {99, QVariant(1), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(t.f->setParamValue(c.id, c.value), c.answer) << c.id << " " << c.value.typeName();
  EXPECT_EQ(t.f->paramValue(1).toInt(), 500);
  EXPECT_TRUE(t.f->paramValue(6).toBool());
  EXPECT_FALSE(t.f->paramValue(5).toBool());
  EXPECT_FALSE(t.f->paramValue(4).isValid());
  EXPECT_EQ(t.f->paramValue(8).toStringList(), QStringList());
}

TEST(setParamValue, AParameterTextWithoutAPanelKeepsTheJobsParameters) {
  Filter t;
  BriselParams wanted;
  wanted.baseBlur = 45;  // clamped to 30 on the way in
  Tavro::XmlTools::Preset p;
  toPreset(wanted, p);
  p.setInt(kSSm, 45);
  QString text;
  p.toString(text);
  EXPECT_EQ(t.f->setParamValue(2, text), 1);
  // Without a panel nothing reads the text into the parameters.
  EXPECT_EQ(t.f->m_params.baseBlur, 15);
}

TEST(paramValue, TheParameterTextIsThatOfTheShownResult) {
  Filter t;
  t.f->m_resultParams = BriselParams();
  t.f->m_resultParams.baseBlur = 27;
  t.f->m_resultParams.maskingFeathering = 2.0f;
  const QString text = t.f->paramValue(2).toString();
  Tavro::XmlTools::Preset p;
  ASSERT_TRUE(presetFromText(text, p));
  EXPECT_EQ(p.intValue(kSSm, -1), 27);
  EXPECT_EQ(p.intValue(kMFe, -1), 30);
}

TEST(TransactionCommit, AStrokeThatPaintsNothingRecordsNothing) {
  Filter t;
  t.bind(texture(64, 48));
  const StrokeJob press = t.job(2, StrokeJob::kPress, 300.0, 300.0, 20, 5);
  t.f->m_strokeOptions[5] = QMap<int, QVariant>{{1, 2}};
  LogCapture log;
  ASSERT_TRUE(t.f->TransactionBegin(&press, 6));
  t.f->strokeDab(press);  // outside the layer: paints nothing
  t.f->TransactionCommit(&press);
  EXPECT_TRUE(logged(log, "TransactionCommit( rg.empty ).-\n"));
  EXPECT_EQ(t.f->m_maskHistory.count(), 0);
  EXPECT_FALSE(t.f->m_inTransaction.load());
  EXPECT_FALSE(t.f->m_strokeOptions.contains(5));
  // A second commit finds no transaction.
  LogCapture again;
  t.f->TransactionCommit(&press);
  ASSERT_EQ(again.lines().size(), 1u);
  EXPECT_EQ(again.lines()[0].text, "TransactionCommit().+\n");
}

TEST(TransactionCommit, AFailedPointClickShowsItsReason) {
  Filter t;
  t.bind(texture(64, 48));
  const StrokeJob click = t.job(7, StrokeJob::kPress, -40.0, 10.0, 40, 6);
  t.f->m_strokeOptions[6] = QMap<int, QVariant>{{1, 7}, {14, QPointF(-40.0, 10.0)}, {15, 40}};
  ASSERT_TRUE(t.f->TransactionBegin(&click, 6));
  t.f->strokeDab(click);
  EXPECT_FALSE(t.f->m_errMess.isEmpty());
  LogCapture log;
  t.f->TransactionCommit(&click);
  EXPECT_TRUE(logged(log, "TransactionCommit( rg.empty ).-\n"));
  QCoreApplication::processEvents();
  EXPECT_EQ(t.boxes, QStringList{t.f->m_errMess});
  EXPECT_FALSE(t.f->m_strokeOptions.contains(6));
}

TEST(TransactionRollback, WithoutATransactionOnlyLogs) {
  Filter t;
  t.f->m_errMess = QStringLiteral("No find red eye");
  const StrokeJob job = t.job(7, StrokeJob::kPress, 1.0, 1.0, 10, 1);
  LogCapture log;
  t.f->TransactionRollback(&job);
  QCoreApplication::processEvents();
  EXPECT_TRUE(logged(log, "TransactionRollback().-???\n"));
  EXPECT_TRUE(t.boxes.isEmpty());
}

TEST(TransactionRollback, ARolledBackImageStrokeRestoresThePixelsBeforeIt) {
  Filter t;
  t.bind(texture(160, 120));
  // The History Brush paints the retouched image without strokes: make it
  // differ everywhere.
  t.f->m_originalPlane = Tavro::Test::rgbPlane(160, 120, [](int, int) { return 0x10F020u; });
  const PixelPlane before(t.f->m_resultPlane);
  t.f->m_strokeOptions[9] = QMap<int, QVariant>{{1, 12}, {5, 1.0f}, {9, 1}};
  const StrokeJob press = t.job(12, StrokeJob::kPress, 40.0, 40.0, 30, 9);
  ASSERT_TRUE(t.f->TransactionBegin(&press, 6));
  for (int i = 0; i < 6; ++i) t.f->strokeDab(t.job(12, StrokeJob::kMove, 40.0 + 12.0 * i, 40.0 + 8.0 * i, 30, 9));
  t.f->applyStroke(press, false, false);
  t.f->TransactionUpdate(&press);
  using Tavro::Test::readAll;
  ASSERT_NE(readAll<uint8_t>(*t.f->m_resultPlane.channel(2)), readAll<uint8_t>(*before.channel(2)));  // painted

  t.f->TransactionRollback(&press);
  for (int id = 2; id <= 4; ++id)
    EXPECT_EQ(readAll<uint8_t>(*t.f->m_resultPlane.channel(id)), readAll<uint8_t>(*before.channel(id))) << id;
  EXPECT_FALSE(t.f->m_strokeOptions.contains(9));
}

TEST(TransactionRollback, ARolledBackMaskStrokeRestoresTheMaskBeforeIt) {
  Filter t;
  t.bind(texture(160, 120));
  t.f->m_maskHistory.push(t.f->m_includeMask);
  using Tavro::Test::readAll;
  const auto before = readAll<uint16_t>(t.f->m_includeMask);
  const StrokeJob press = t.job(3, StrokeJob::kPress, 60.0, 50.0, 40, 4);
  t.f->m_strokeOptions[4] = QMap<int, QVariant>{{1, 3}};
  ASSERT_TRUE(t.f->TransactionBegin(&press, 6));
  for (int i = 0; i < 5; ++i) t.f->strokeDab(t.job(3, StrokeJob::kMove, 60.0 + 10.0 * i, 50.0, 40, 4));
  t.f->applyStroke(press, false, false);
  ASSERT_NE(readAll<uint16_t>(t.f->m_includeMask), before);
  t.f->TransactionRollback(&press);
  EXPECT_EQ(readAll<uint16_t>(t.f->m_includeMask), before);
}

TEST(pen_key_pressed, AReleaseWithoutATransactionIsDropped) {
  Filter t;
  LogCapture log;
  emit t.f->m_maskPen.key_pressed(false, QPointF(3.0, 4.0));
  EXPECT_TRUE(logged(log, "pen_key_pressed( no ): exit by no transaction"));
  EXPECT_EQ(t.f->threadTask(), Brisel::eTaskNone);
}

}  // namespace
