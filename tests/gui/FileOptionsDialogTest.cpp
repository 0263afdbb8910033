/*
 * Checks a dialog that lays out its own title bar and handles its own resize edges, then a painter
 * of drop shadows. Positions are compared in exact pixels, and colours are read back from a
 * grabbed or painted image. The edge drag is driven by mouse events built by hand and sent
 * straight to the dialog, after it is exposed, so that local and global points agree.
 */
#include "gui/FileOptionsDialog.h"
#include "style/DropShadow.h"

#include "WidgetTestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Tavro::GUI::FileOptionsDialog;

TEST(FileOptionsDialog, TitleBarAtScale1) {
  WidgetTest::ProductStyle style(1.0);
  FileOptionsDialog dialog(nullptr, FileOptionsDialog::kProductDialog);
  dialog.setWindowTitle(QStringLiteral("Options"));
  dialog.resize(320, 200);
  EXPECT_EQ(dialog.maximizeButton(), nullptr);
  ASSERT_NE(dialog.closeButton(), nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
  const QRect c = dialog.contentsRect();
  EXPECT_EQ(c, QRect(0, 0, 319, 199));
  const QRect close = dialog.closeButton()->geometry();
  EXPECT_EQ(close.size(), QSize(16, 16));
  EXPECT_EQ(close.top(), 6);
  // The contents end at column 318, so the 16 pixel button covers columns 295 to 310 and leaves 8
  // free to its right.
  EXPECT_EQ(close.left(), c.right() - 23);
  // The separator on row 26, the body below it.
  const QImage shot = dialog.grab().toImage();
  const QRgb separator = shot.pixel(c.center().x(), 26);
  EXPECT_EQ(separator, shot.pixel(c.center().x(), 0));  // the outline's colour
  EXPECT_NE(separator, shot.pixel(c.center().x(), 27));
}

TEST(FileOptionsDialog, ProductDialogsHaveNoResizeZones) {
  FileOptionsDialog dialog(nullptr, FileOptionsDialog::kProductDialog);
  dialog.resize(320, 200);
  // The point is on the left edge, where the resizable dialog of the same size below reports Left.
  EXPECT_FALSE(dialog.hitTest(QPoint(2, 100)));
  EXPECT_EQ(dialog.zone(), FileOptionsDialog::NoZone);
  FileOptionsDialog resizable(nullptr, FileOptionsDialog::Resizable);
  resizable.resize(320, 200);
  const struct {
    QPoint p;
    int zone;
  } rows[] = {{{2, 100}, FileOptionsDialog::Left},       {{160, 2}, FileOptionsDialog::Top},
              {{316, 100}, FileOptionsDialog::Right},    {{160, 196}, FileOptionsDialog::Bottom},
              {{2, 2}, FileOptionsDialog::TopLeft},      {{316, 2}, FileOptionsDialog::TopRight},
              {{2, 196}, FileOptionsDialog::BottomLeft}, {{316, 196}, FileOptionsDialog::BottomRight},
              {{160, 100}, FileOptionsDialog::NoZone}};
  for (const auto& r : rows) {
    // The hit test stores its result, which zone() then reads. All rows share one dialog, so the
    // last one, coming straight after a corner, also shows that a point in the middle clears the
    // zone.
    resizable.hitTest(r.p);
    EXPECT_EQ(resizable.zone(), r.zone) << r.p.x() << "," << r.p.y();
  }
}

TEST(FileOptionsDialog, ReserveTitleBar) {
  QWidget w;
  auto* layout = new QVBoxLayout(&w);
  layout->setContentsMargins(1, 2, 3, 4);
  FileOptionsDialog::reserveTitleBar(layout, FileOptionsDialog::Movable);
  FileOptionsDialog::reserveTitleBar(layout, FileOptionsDialog::Resizable);
  // A null layout has to be accepted. Neither this call nor the two flags above may touch the
  // margins, so one comparison covers all three.
  FileOptionsDialog::reserveTitleBar(nullptr, FileOptionsDialog::TitleBarOnly);
  EXPECT_EQ(layout->contentsMargins(), QMargins(1, 2, 3, 4));
  FileOptionsDialog::reserveTitleBar(layout, FileOptionsDialog::TitleBarOnly);
  // Only the top margin grows, by 27: rows 0 to 26 hold the title bar and its separator at scale
  // 1, and 2 + 27 = 29.
  EXPECT_EQ(layout->contentsMargins(), QMargins(1, 29, 3, 4));
}

TEST(FileOptionsDialog, LeftEdgeStopsAtTheMinimumAndTheWarpFollows) {
  FileOptionsDialog dialog(nullptr, FileOptionsDialog::Resizable | FileOptionsDialog::Movable);
  dialog.setMinimumWidth(250);
  dialog.setGeometry(200, 200, 300, 200);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
  // Gives the window time to reach its place, since the right edge and the global press point are
  // taken from it next.
  QTest::qWait(50);
  const int right = dialog.geometry().right();
  const QPoint local(2, 100);
  const QPoint global = dialog.mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&dialog, &press);
  ASSERT_TRUE(dialog.isResizing());
  // The drag asks for a width of 300 - 100 = 200, but the minimum of 250 lets the left edge travel
  // only 50 pixels.
  const QPoint to = global + QPoint(100, 0);
  QMouseEvent move(QEvent::MouseMove, dialog.mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&dialog, &move);
  QTest::qWait(50);
  EXPECT_EQ(dialog.width(), 250);
  EXPECT_EQ(dialog.geometry().right(), right);
  // Events sent with sendEvent() don't move the real pointer. It stands 50 pixels along because
  // the dialog warps it to stay with the edge that stopped.
  EXPECT_EQ(QCursor::pos(), global + QPoint(50, 0));
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&dialog, &release);
  EXPECT_FALSE(dialog.isResizing());
}

TEST(FileOptionsDialog, MaximiseAndRestore) {
  FileOptionsDialog dialog(nullptr, FileOptionsDialog::MaximizeButton | FileOptionsDialog::CloseButton);
  dialog.setGeometry(100, 120, 300, 200);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
  const QRect before = dialog.geometry();
  dialog.maximizeWindow();
  EXPECT_TRUE(dialog.isMaximized());
  EXPECT_EQ(dialog.maximizeButton()->property("tavroIcon").toString(), QStringLiteral("skin/top-icon-restoresize"));
  // The same call toggles: on a maximised dialog it restores the earlier geometry.
  dialog.maximizeWindow();
  EXPECT_EQ(dialog.geometry(), before);
  // This is 24 columns left of the place the close button has in the title bar test, right() - 23.
  EXPECT_EQ(dialog.maximizeButton()->geometry().left(), dialog.contentsRect().right() - 47);
}

// The shadow falls right and below only; without an inset its corner
// squares start one pixel outside the rectangle.
// A frameless dialog is placed by whoever asks first: one nobody placed
// asks for the middle of its parent's window, so a window manager keeps it
// there and its drop-down lists open under their boxes; one placed by its
// caller stays where it was put.
TEST(FileOptionsDialog, FirstShownInTheMiddleOfItsParentUnlessPlaced) {
  QWidget owner;
  owner.setGeometry(200, 150, 900, 700);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, 60000));
  FileOptionsDialog dialog(&owner, FileOptionsDialog::kProductDialog);
  dialog.resize(300, 200);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
  const QRect o = owner.geometry();
  // Half of the space left over on each axis: (900 - 300) / 2 = 300 and (700 - 200) / 2 = 250,
  // which puts the dialog at 500, 400.
  EXPECT_EQ(dialog.pos(), o.topLeft() + QPoint(300, 250));
  dialog.hide();
  // Moving the hidden dialog counts as placing it, so the second show must not centre it again.
  dialog.move(40, 30);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
  EXPECT_EQ(dialog.pos(), QPoint(40, 30));

  FileOptionsDialog placed(&owner, FileOptionsDialog::kProductDialog);
  placed.resize(300, 200);
  // Here the move comes before the first show, which must skip the centring altogether.
  placed.move(10, 20);
  placed.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&placed, 60000));
  EXPECT_EQ(placed.pos(), QPoint(10, 20));
}

TEST(DropShadow, CornerSquaresWithoutInset) {
  QImage image(200, 160, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, and the checks for zero alpha need a clear start.
  image.fill(Qt::transparent);
  const QRect r(20, 20, 100, 80);
  {
    QPainter p(&image);
    Tavro::GUI::drawDropShadow(p, r, 8, 0, 1.0);
  }
  // The shadow begins this far along each side: 8 / 2 + 2 = 6. On the right, row 25 is still clear
  // and the 8 pixel corner square runs from row 26 to row 33.
  const int h = 8 / 2 + 2;
  const int S = 8;
  auto alpha = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
  // The rectangle ends at column 119 and row 99. Starting from 0, the loop also covers the space
  // to its left and above it, where no shadow may fall.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x <= r.right(); ++x)
      if (y <= r.bottom()) {
        ASSERT_EQ(alpha(x, y), 0) << x << "," << y;  // nothing over the rectangle
      }
  EXPECT_EQ(alpha(r.right() + 1, r.top() + h - 1), 0);
  EXPECT_GT(alpha(r.right() + 1, r.top() + h + S - 1), 200);  // the corner's centre
  EXPECT_GT(alpha(r.right() + 1, r.bottom() + 1), 200);
  EXPECT_EQ(alpha(r.left() + h - 1, r.bottom() + 1), 0);
}

}  // namespace
