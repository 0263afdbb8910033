// Every brush tool of the product window, tried as a user does: one click or
// drag on the drawn face, then Ctrl+Z and Ctrl+Y. Undo gives back the image
// (or the mask) as it was, redo the tool's result, and the window takes input
// again at once after each key.

#include "tests/retouch/ToolWindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <functional>

using Tavro::Test::readAll;
using Tavro::Test::settle;
using Tavro::Test::waitUntil;
namespace Face = Tavro::Test::Face;

namespace {

class ToolUndoRedo : public Tavro::Test::ToolWindow {
protected:
  // Fires the key's action; true when the window takes input again after it:
  // the action has returned, the wait cursor is gone, the undo buttons are
  // enabled and a timer posted behind it runs (the limit only keeps a hung
  // window from hanging the test).
  bool pressAndAnswer(const QKeySequence& key) {
    pressShortcut(key);
    bool answered = false;
    QTimer::singleShot(0, [&] { answered = true; });
    waitUntil([&] { return answered; }, 60000);
    return answered && !QApplication::overrideCursor() && window->frameUndoRedo->isEnabled();
  }

  // The user's mask and the effect mask made from it.
  std::vector<uint8_t> maskBytes() {
    const auto include = readAll<uint16_t>(filter().m_includeMask);
    std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(include.data()),
                             reinterpret_cast<const uint8_t*>(include.data() + include.size()));
    const auto merged = readAll<uint8_t>(filter().m_cache.mergedMask);
    out.insert(out.end(), merged.begin(), merged.end());
    return out;
  }
};

struct ToolCase {
  const char* name;
  int tool;
  bool mask;   // the tool paints the user's mask, not the image
  QRect area;  // where to look at the result
  std::function<void()> prepare;
  std::function<void()> act;
};

TEST_F(ToolUndoRedo, OneActionUndoneAndRedoneByteForByte) {
  PluginUI& w = openFace();
  Filter& f = filter();
  const QPointF cheek = Face::kCheek;
  const QPointF sleeve(40, 466), sleeveEnd(110, 466);
  const auto setSize = [&](int size) {
    f.panel()->form().toolsPenSize->setValue(size);
    f.syncToolState();
  };
  // The mask is painted where it shows: on the second tab.
  const auto showMask = [&] {
    w.mainView->SetSplitMode(1, w.mainView->SplitDirection());
    f.panel()->form().briselShowMask->setCurrentIndex(1);
    idle();
  };

  const ToolCase cases[] = {
      {"spot remover", 8, false, QRect(Face::kDots[0] - QPoint(30, 30), QSize(60, 60)), [] {},
       [&] { click(Face::kDots[0]); }},
      {"red eye", 7, false, QRect(Face::kPupils[0] - QPoint(30, 30), QSize(60, 60)), [] {},
       [&] { click(Face::kPupils[0]); }},
      {"teeth", 6, false, QRect(Face::kTeeth - QPoint(60, 40), QSize(120, 80)), [] {},
       [&] { drag(Face::kTeeth - QPointF(20, 0), Face::kTeeth + QPointF(20, 0)); }},
      {"blur", 11, false, QRect(Face::kHair - QPoint(60, 40), QSize(120, 80)), [&] { setSize(40); },
       [&] { drag(Face::kHair - QPointF(30, 0), Face::kHair + QPointF(30, 0)); }},
      {"history", 12, false, QRect(Face::kCheek - QPoint(60, 60), QSize(120, 120)), [&] { setSize(60); },
       [&] { drag(cheek - QPointF(0, 40), cheek + QPointF(0, 40)); }},
      {"Vexlar", 10, false, QRect(0, 400, 160, 112),
       [&] {
         setSize(40);
         click(Face::kBackdrop, Qt::AltModifier);
       },
       [&] { drag(sleeve, sleeveEnd); }},
      // The clone through a scale and a flip takes the warped path.
      {"clone", 10, false, QRect(150, 100, 160, 100),
       [&] {
         setSize(40);
         click(QPointF(300, 60), Qt::AltModifier);
         f.m_cloneLink.scale = 2.0f;
         f.m_cloneLink.flip = 1;
       },
       [&] { drag(QPointF(200, 150), QPointF(260, 150)); }},
      {"mask keep", 2, true, QRect(), showMask, [&] { drag(cheek - QPointF(40, 0), cheek + QPointF(40, 0)); }},
      {"mask drop", 3, true, QRect(), [] {}, [&] { drag(cheek - QPointF(0, 40), cheek + QPointF(0, 40)); }},
      {"eraser", 4, true, QRect(), [] {}, [&] { drag(cheek - QPointF(40, 40), cheek + QPointF(40, 40)); }},
  };

  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.name);
    choose(c.tool);
    c.prepare();
    idle();
    const auto bytes = [&] { return c.mask ? maskBytes() : resultBytes(); };
    const std::vector<uint8_t> before = bytes();
    const Tavro::DataStorage::PixelPlane beforePlane = f.m_resultPlane;

    c.act();
    idle();
    ASSERT_FALSE(f.m_inTransaction.load()) << "the action left its transaction open";
    const std::vector<uint8_t> result = bytes();
    ASSERT_NE(result, before) << "the tool changed nothing";
    if (!c.mask) saveBeforeAfter(beforePlane, c.area, std::string("undo-redo-") + c.name);
    EXPECT_TRUE(w.btnUndo->isEnabled());

    EXPECT_TRUE(pressAndAnswer(QKeySequence(QStringLiteral("Ctrl+Z"))));
    idle();
    EXPECT_TRUE(bytes() == before) << "undo";
    EXPECT_TRUE(w.btnRedo->isEnabled());

    EXPECT_TRUE(pressAndAnswer(QKeySequence(QStringLiteral("Ctrl+Y"))));
    idle();
    EXPECT_TRUE(bytes() == result) << "redo";
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    messages.clear();
  }
}

}  // namespace
