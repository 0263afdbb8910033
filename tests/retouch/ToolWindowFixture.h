#pragma once
// The product window on the drawn face with a whole-image result shown alone
// in the view, ready for the brush tools: clicks and drags land on the view
// as the pointer's events, at image positions.

#include "gui/PowerParam.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "tests/retouch/FacePortrait.h"
#include "tests/retouch/PlaneImage.h"
#include "tests/retouch/ProductWindowFixture.h"
#include "tests/retouch/RetouchFixtures.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <string>
#include <vector>

namespace Tavro::Test {

class ToolWindow : public ProductWindow {
protected:
  struct Message {
    QString title, text;
  };

  // Opens the window on the face and computes the whole-image result that
  // the image brushes paint over.
  PluginUI& openFace() {
    state->image = Face::portrait();
    PluginUI& w = open();
    filter().setMessageHook([this](QWidget*, const QString& title, const QString& text) {
      messages.push_back({title, text});
    });
    w.runFilter();
    idle();
    EXPECT_TRUE(filter().m_resultReady);
    w.mainView->SetSplitMode(0, w.mainView->SplitDirection());  // the result alone
    settle(100);
    return w;
  }

  QWidget* drawing() { return window->mainView->GPUWidget(); }

  // The view position over image position p, in the viewport the tool
  // works in.
  QPoint at(QPointF p) {
    Tavro::DataView::AbstractTool* tool = window->mainView->Tool();
    Tavro::GPU::FastViewport* vp = tool && tool->ViewportMask() == 2 ? window->mainView->SlaveViewport()
                                                                     : window->mainView->MasterViewport();
    const DPoint v = vp->MapImageToViewport(DPoint{p.x(), p.y()});
    const auto& r = vp->ViewportRect();
    return QPoint(int(std::lround(v.x)) + r.left, int(std::lround(v.y)) + r.top);
  }

  void click(QPointF p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(drawing(), Qt::LeftButton, mods, at(p));
    QTest::mouseRelease(drawing(), Qt::LeftButton, mods, at(p));
  }

  // Press, moves in steps of about two pixels, release: as a hand drags.
  void drag(QPointF from, QPointF to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(drawing(), Qt::LeftButton, mods, at(from));
    const int steps = std::max(1, int(std::hypot(to.x() - from.x(), to.y() - from.y()) / 2.0));
    for (int i = 1; i <= steps; ++i) {
      const QPoint pos = at(from + (to - from) * (double(i) / steps));
      QMouseEvent move(QEvent::MouseMove, pos, drawing()->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, mods);
      QCoreApplication::sendEvent(drawing(), &move);
      if (i % 8 == 0) QCoreApplication::processEvents();
    }
    QTest::mouseRelease(drawing(), Qt::LeftButton, mods, at(to));
  }

  // The retouched image, channel after channel.
  std::vector<uint8_t> resultBytes() {
    std::vector<uint8_t> out;
    const Tavro::DataStorage::PixelPlane& p = filter().m_resultPlane;
    for (int id = 1; id <= 13; ++id)
      if (const DataChannel* c = p.channel(id)) {
        const auto v = readAll<uint8_t>(*c);
        out.insert(out.end(), v.begin(), v.end());
      }
    return out;
  }

  QRgb resultAt(int x, int y) { return rgb(filter().m_resultPlane, x, y); }

  static QRgb rgb(const Tavro::DataStorage::PixelPlane& p, int x, int y) {
    uint8_t c[3] = {};
    for (int i = 0; i < 3; ++i) Tavro::DataStorage::getData(*p.channel(2 + i), Rect(x, y, x + 1, y + 1), &c[i], 1);
    return qRgb(c[0], c[1], c[2]);
  }

  // Before and after side by side, cut around the place the tool worked
  // and enlarged, for review.
  void saveBeforeAfter(const Tavro::DataStorage::PixelPlane& before, const QRect& area, const std::string& name) {
    const QString dir = screenshotDir(QStringLiteral("tools"));
    QDir().mkpath(dir);
    const QImage a = rgbPlaneImage(before).copy(area), b = rgbPlaneImage(filter().m_resultPlane).copy(area);
    const int kZoom = std::max(1, 420 / std::max(area.width(), area.height()));
    constexpr int kGap = 8;
    QImage both(area.width() * kZoom * 2 + kGap, area.height() * kZoom, QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(QRect(0, 0, area.width() * kZoom, area.height() * kZoom), a);
    painter.drawImage(QRect(area.width() * kZoom + kGap, 0, area.width() * kZoom, area.height() * kZoom), b);
    painter.end();
    Tavro::Test::savePicture(both, dir + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png"));
  }

  std::vector<Message> messages;
};

}  // namespace Tavro::Test
