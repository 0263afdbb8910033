// The toolkit layer: a press handed to another widget keeps arriving there,
// also after the pressed widget was hidden; a combo box keeps its items and
// current index across editability switches; clearing an item view's hover
// index clears the view's own hover highlight.
#include "core/ToolkitLayer.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Seen {
  QEvent::Type type;
  QPoint pos;
};

// Records the mouse events it receives; on a press it may hand the rest of
// the press to another widget and hide itself, as a tear-off does.
class Recorder : public QWidget {
public:
  using QWidget::QWidget;
  std::vector<Seen> seen;
  QWidget* handTo = nullptr;
  bool hideOnPress = false;
  QWidget* recordAtPress = nullptr;

protected:
  void mousePressEvent(QMouseEvent* e) override {
    seen.push_back({e->type(), e->pos()});
    recordAtPress = tavro_qt_button_down().data();
    if (handTo) Tavro::GUI::handOverPress(handTo);
    if (hideOnPress) hide();
  }
  void mouseMoveEvent(QMouseEvent* e) override { seen.push_back({e->type(), e->pos()}); }
  void mouseReleaseEvent(QMouseEvent* e) override { seen.push_back({e->type(), e->pos()}); }
};

struct PressWindow {
  QWidget top;
  Recorder* a;
  Recorder* b;
  PressWindow() {
    top.resize(300, 200);
    a = new Recorder(&top);
    a->setGeometry(10, 10, 100, 100);
    b = new Recorder(&top);
    b->setGeometry(150, 50, 100, 100);
    top.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top, 60000));
  }
};

TEST(ToolkitLayer, PressWithoutHandOverStaysWithThePressedWidgetAndClearsOnRelease) {
  PressWindow w;
  QWindow* win = w.top.windowHandle();
  QTest::mousePress(win, Qt::LeftButton, {}, QPoint(20, 30));
  EXPECT_EQ(w.a->recordAtPress, w.a);
  QTest::mouseMove(win, QPoint(40, 50));
  QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(40, 50));
  ASSERT_EQ(w.a->seen.size(), 3u);
  EXPECT_EQ(w.a->seen[0].pos, QPoint(10, 20));
  EXPECT_EQ(w.a->seen[1].type, QEvent::MouseMove);
  EXPECT_EQ(w.a->seen[1].pos, QPoint(30, 40));
  EXPECT_EQ(w.a->seen[2].type, QEvent::MouseButtonRelease);
  EXPECT_TRUE(w.b->seen.empty());
  EXPECT_EQ(tavro_qt_button_down().data(), nullptr);
}

// Table: the pressed widget stays visible, or is hidden as a torn-off
// palette's handle is; either way the rest reaches the new owner.
TEST(ToolkitLayer, HandedOverPressDeliversMovesAndReleaseInTheNewOwnersCoordinates) {
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "pressed widget hidden" : "pressed widget visible");
    PressWindow w;
    w.a->handTo = w.b;
    w.a->hideOnPress = hide;
    QWindow* win = w.top.windowHandle();
    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(tavro_qt_button_down().data(), w.b);
    QTest::mouseMove(win, QPoint(60, 70));
    QTest::mouseMove(win, QPoint(200, 120));
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(200, 120));
    ASSERT_EQ(w.a->seen.size(), 1u);  // the press only
    ASSERT_EQ(w.b->seen.size(), 3u);
    EXPECT_EQ(w.b->seen[0].type, QEvent::MouseMove);
    EXPECT_EQ(w.b->seen[0].pos, QPoint(60 - 150, 70 - 50));
    EXPECT_EQ(w.b->seen[1].pos, QPoint(50, 70));
    EXPECT_EQ(w.b->seen[2].type, QEvent::MouseButtonRelease);
    EXPECT_EQ(w.b->seen[2].pos, QPoint(50, 70));
    EXPECT_EQ(tavro_qt_button_down().data(), nullptr);

    // The next press starts afresh on the widget under it.
    w.a->handTo = nullptr;
    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(160, 60));
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(160, 60));
    ASSERT_EQ(w.b->seen.size(), 5u);
    EXPECT_EQ(w.b->seen[3].type, QEvent::MouseButtonPress);
    EXPECT_EQ(w.b->seen[3].pos, QPoint(10, 10));
  }
}

TEST(ToolkitLayer, OwnerDestroyedMidPressLeavesTheRestToTheToolkit) {
  PressWindow w;
  auto* gone = new Recorder(&w.top);
  w.a->handTo = gone;
  QWindow* win = w.top.windowHandle();
  QTest::mousePress(win, Qt::LeftButton, {}, QPoint(20, 30));
  delete gone;
  EXPECT_EQ(tavro_qt_button_down().data(), nullptr);
  QTest::mouseMove(win, QPoint(30, 40));
  QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(30, 40));
  EXPECT_EQ(w.a->seen.back().type, QEvent::MouseButtonRelease);
}

TEST(ToolkitLayer, SetEditableKeepsItemsAndCurrentIndexBothWays) {
  QComboBox combo;
  combo.addItems({"one", "two", "three"});
  combo.setCurrentIndex(2);
  for (bool editable : {true, false, true, false}) {
    tavro_setEditable(&combo, editable, true);
    EXPECT_EQ(combo.isEditable(), editable);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.currentText(), "three");
  }
  tavro_setEditable(nullptr, true, true);  // ignored
}

// Notes whether the delegate was asked to paint any item hovered.
class HoverProbe : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  mutable int hovered = 0;
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    if (o.state & QStyle::State_MouseOver) ++hovered;
    QStyledItemDelegate::paint(p, o, i);
  }
};

TEST(ToolkitLayer, HoverFollowsTheViewportAndClearingItClearsTheViewsHover) {
  QListWidget view;
  view.addItems({"a", "b", "c"});
  auto* probe = new HoverProbe(&view);
  view.setItemDelegate(probe);
  view.resize(200, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 60000));
  EXPECT_FALSE(tavro_hover(&view).index().isValid());

  const QRect second = view.visualRect(view.model()->index(1, 0));
  QHoverEvent move(QEvent::HoverMove, second.center(), QPoint(-1, -1));
  QCoreApplication::sendEvent(view.viewport(), &move);
  const QPersistentModelIndex& hovered = tavro_hover(&view);
  EXPECT_EQ(hovered.row(), 1);

  probe->hovered = 0;
  view.viewport()->grab();
  EXPECT_GT(probe->hovered, 0);  // the view highlights it too

  tavro_hover(&view) = QModelIndex();
  EXPECT_FALSE(tavro_hover(&view).index().isValid());
  probe->hovered = 0;
  view.viewport()->grab();
  EXPECT_EQ(probe->hovered, 0);
}

}  // namespace
