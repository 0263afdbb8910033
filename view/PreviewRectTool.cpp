/*
 * Moves an effect rectangle over the image and keeps its frame, corner marks and preview in step
 * on the tool's viewport and the navigator. Shapes are laid relative to the rectangle's corner,
 * and UpdateFrame places them through a transform, so zooming or dragging need not rebuild the
 * frame. A press arms dragState 1, DragTo raises it to 2 once the pointer has gone far enough, and
 * the release sets it back to 0. During the drag effectRect runs ahead of emittedRect; EmitIfMoved
 * compares the two, drops the outdated preview and sends the signal. Near the edge of the visible
 * part, DecideScroll runs a timer that shifts the view and repeats the drag.
 */
#include "view/PreviewRectTool.h"

#include "gpu/GPULog.h"
#include "gpu/GPUWidget.h"
#include "storage/PixelPlane.h"
#include "style/StyleIcons.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tavro::DataView {

namespace {

constexpr int kMoveCursorHot = 1;

bool Equal(const IRect& a, const IRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool HasBase(FastViewport* v) {
  if (!v) return false;
  const ISize b = v->BaseImageSize();
  return b.width > 0 && b.height > 0;
}

}  // namespace

PreviewRectTool::PreviewRectTool(int index, QObject* parent)
    : QObject(parent),
      viewportIndex(uint8_t(index)),
      moveCursor(Style::loadCursor("move_select_16x16.png", kMoveCursorHot, kMoveCursorHot)),
      mask(DataStorage::channelBit(kMaskChannel), DataStorage::kTypeU8, QSize(kMaskStartSide, kMaskStartSide), {}) {
  // The shapes are created empty and hidden; later calls address them by their keys to fill them
  // in.
  rectDecoration.Reset(kVectorStyle, true, kOrderKey, 1.0f);
  rectDecoration.SetColor(Qt::white);
  rectDecoration.AddImage(DataStorage::PixelPlane(), IRect(0, 0, 0, 0), DPoint{0, 0}, false, kPreview);
  rectDecoration.SetDrawStyle(kStripeStyle);
  rectDecoration.AddArea(false, true, kFrame, 0, 0, 0, 0);
  rectDecoration.SetDrawStyle(kContrastStyle);
  rectDecoration.AddLines(nullptr, 0, true, kCornerMarks);
  rectDecoration.UpdateBounds();
  rectDecoration.SetVisible(false);

  navDecoration.Reset(kVectorStyle, true, kOrderKey, 1.0f);
  navDecoration.SetColor(Qt::white);
  navDecoration.SetStipple(kNavigatorStipple);
  navDecoration.AddArea(false, true, kFrame, 0, 0, 0, 0);
  navDecoration.UpdateBounds();
  navDecoration.SetVisible(false);

  connect(&scrollTimer, &QTimer::timeout, this, &PreviewRectTool::defferedScroll);
}

PreviewRectTool::~PreviewRectTool() {
  if (FastViewport* v = ToolViewport(); v && v->IsConnected(&rectDecoration)) v->DisconnectDecoration(&rectDecoration);
  if (FastViewport* v = ToolViewport(); v && v->IsConnected(&mask)) {
    // The viewport's own mask colour was replaced in Attach, so it has to be put back whenever the
    // mask is taken off.
    v->SetMaskColor(savedMaskColor);
    v->DisconnectDataSource(&mask);
  }
  if (FastViewport* n = NavigatorViewport(); n && n->IsConnected(&navDecoration))
    n->DisconnectDecoration(&navDecoration);
}

FastViewport* PreviewRectTool::ToolViewport() const {
  if (!window) return nullptr;
  return viewportIndex ? window->SlaveViewport() : window->MasterViewport();
}

DPoint PreviewRectTool::NavigatorScale() const {
  FastViewport* n = NavigatorViewport();
  const DPoint s = n ? n->ImageScale() : DPoint{1, 1};
  const DPoint k = navigator ? navigator->scale : DPoint{1, 1};
  // The navigator's scale is divided out so that the frame can stay in full image pixels: an image
  // scale of 0.5 with a navigator scale of 0.25 gives 2. Without a navigator both fall back to 1.
  return {s.x / k.x, s.y / k.y};
}

void PreviewRectTool::UpdateFrame(FastViewport* v, GPU::Decoration& d, const DPoint& scale) {
  if (!HasBase(v) || effectRect.isEmpty()) return;
  const DPoint o = v->MapImageToViewport(DPoint{0, 0});
  DAffineTransform t;
  t.m[0] = scale.x;
  t.m[4] = scale.y;
  // The image origin on screen plus the scaled corner. With the origin at 10, scale 2 and left 5,
  // the frame starts at 20. An empty rectangle or a view without an image leaves the old transform
  // in place.
  t.m[6] = o.x + scale.x * effectRect.left;
  t.m[7] = o.y + scale.y * effectRect.top;
  d.SetTransform(t);
}

void PreviewRectTool::UpdateViewportDecoration() {
  FastViewport* v = ToolViewport();
  if (!rectVisible || !v || !v->IsVisible()) return;
  // The rectangle may have been laid before the view had its picture.
  LayCornerMarks(false);
  UpdateFrame(v, rectDecoration, v->ImageScale());
}

void PreviewRectTool::UpdateNavigatorDecoration() {
  FastViewport* n = NavigatorViewport();
  if (rectVisible && n && n->IsVisible()) UpdateFrame(n, navDecoration, NavigatorScale());
}

void PreviewRectTool::SetEffectRect(const IRect& rect, bool showImage) {
  rectDecoration.SetVisible(rectVisible && !rect.isEmpty());
  // An empty rectangle hides the decoration but leaves the stored rectangle as it was; forgetting
  // it is the job of SetRectVisible with resetRect.
  if (rect.isEmpty()) return;
  // emittedRect is compared too, because in the middle of a drag effectRect may already equal rect
  // while the last reported place is another. Setting both below marks the owner's rectangle as
  // known, so EmitIfMoved does not report it back.
  if (Equal(effectRect, emittedRect) && Equal(effectRect, rect)) return;
  effectRect = emittedRect = rect;
  const double w = rect.right - rect.left, h = rect.bottom - rect.top;
  FastViewport* v = ToolViewport();
  rectDecoration.BeginUpdate();
  // The frame runs through the last pixel inside: a width of 100 covers 0 to 99.
  rectDecoration.SetArea(kFrame, false, 0, 0, w - 1, h - 1);
  // Length of the marks along each side: a rectangle of 200 by 100 gives 30 across and 15 down.
  const double cw = kCornerShare * w, ch = kCornerShare * h;
  const double threshold = kCornerMinimum * (v ? v->ImageZoom() : 1.0);
  if (std::min(cw, ch) > threshold) {
    // Eight segments two pixels outside the frame, two at each corner.
    cornerMarks = {{-2, ch},    {-2, -2},    {-2, -2},        {cw, -2},       {w - cw, -2},   {w + 1, -2},
                   {w + 1, -2}, {w + 1, ch}, {w + 1, h - ch}, {w + 1, h + 1}, {w + 1, h + 1}, {w - cw, h + 1},
                   {cw, h + 1}, {-2, h + 1}, {-2, h + 1},     {-2, h - ch}};
  }
  // The marks are laid inside the update opened above, hence true; LayCornerMarks then opens none
  // of its own.
  LayCornerMarks(true);
  if (hasPreview) rectDecoration.SetShapeVisible(kPreview, showImage);
  rectDecoration.EndUpdate();
  if (v) {
    UpdateFrame(v, rectDecoration, v->ImageScale());
    if (hasPreview && showImage)
      RebuildMask();
    else
      ShowMask(false);
  }
  navDecoration.BeginUpdate();
  navDecoration.SetArea(kFrame, false, 0, 0, w - 1, h - 1);
  navDecoration.EndUpdate();
  if (FastViewport* n = NavigatorViewport()) UpdateFrame(n, navDecoration, NavigatorScale());
}

// Cuts the marks in cornerMarks to the picture and hands them to the decoration, leaving
// cornerMarks whole for the next position. It has to run again whenever the rectangle moves or the
// picture may have changed, since the cut depends on both.
void PreviewRectTool::LayCornerMarks(bool inUpdate) {
  // Without a picture nothing is known of its edges: the marks stay whole.
  FastViewport* v = ToolViewport();
  const ISize b = v ? v->BaseImageSize() : ISize{0, 0};
  std::vector<DPoint> laid;
  if (b.width <= 0 || b.height <= 0) {
    laid = cornerMarks;
  } else {
    // The picture's pixels in the rectangle's own coordinates; a mark is a
    // row or a column of pixels, kept where it lies on them.
    const double left = -effectRect.left, top = -effectRect.top;
    const double right = left + b.width - 1, bottom = top + b.height - 1;
    // The run from a to e along one axis cut to [from, to], its direction
    // kept; false when nothing of it is left.
    const auto cut = [](double& a, double& e, double from, double to) {
      // The direction matters because a mark may run backwards. One from 15 to -2, cut to start at
      // -1, comes out as 15 to -1.
      const bool forward = a <= e;
      const double lo = std::max(std::min(a, e), from), hi = std::min(std::max(a, e), to);
      if (lo > hi) return false;
      a = forward ? lo : hi;
      e = forward ? hi : lo;
      return true;
    };
    for (std::size_t i = 0; i + 1 < cornerMarks.size(); i += 2) {
      DPoint a = cornerMarks[i], e = cornerMarks[i + 1];
      // A mark with equal y is a row: its y must lie on the picture and its x range is cut.
      // Otherwise it is a column and the axes swap.
      const bool kept = a.y == e.y ? a.y >= top && a.y <= bottom && cut(a.x, e.x, left, right)
                                   : a.x >= left && a.x <= right && cut(a.y, e.y, top, bottom);
      // For a rectangle at the picture's left edge, left is 0 and the column at -2 is dropped;
      // with the rectangle at 2, left is -2 and the column stays.
      if (!kept) continue;
      laid.push_back(a);
      laid.push_back(e);
    }
  }
  const auto same = [](const std::vector<DPoint>& x, const std::vector<DPoint>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const DPoint& p, const DPoint& q) { return p.x == q.x && p.y == q.y; });
  };
  // This runs on each drag step and zoom, and in the middle of the picture the result is the same
  // each time, so the decoration is left alone.
  if (same(laid, laidMarks)) return;
  laidMarks = std::move(laid);
  if (!inUpdate) rectDecoration.BeginUpdate();
  rectDecoration.SetLines(kCornerMarks, laidMarks.data(), laidMarks.size());
  if (!inUpdate) rectDecoration.EndUpdate();
}

void PreviewRectTool::SetRectVisible(bool visible, bool resetRect) {
  if (rectVisible == visible) return;
  rectVisible = visible;
  // Hiding abandons a drag without a signal. The timer must stop too, or it would go on scrolling
  // the view.
  if (!visible) {
    pressActive = false;
    dragState = 0;
    scrollTimer.stop();
    if (resetRect) effectRect = IRect();
  }
  UpdateCursor(0);
  const bool shown = rectVisible && !effectRect.isEmpty();
  if (FastViewport* v = ToolViewport()) {
    if (visible) {
      if (!v->IsConnected(&rectDecoration)) v->ConnectDecoration(&rectDecoration, 1, nullptr);
      // The frame is placed before it is shown, so it does not appear at its old position first.
      UpdateFrame(v, rectDecoration, v->ImageScale());
    }
    rectDecoration.SetVisible(shown);
  }
  if (FastViewport* n = NavigatorViewport()) {
    if (visible) {
      if (!n->IsConnected(&navDecoration)) n->ConnectDecoration(&navDecoration, 1, nullptr);
      UpdateFrame(n, navDecoration, NavigatorScale());
    }
    navDecoration.SetVisible(shown);
  }
}

void PreviewRectTool::SetPreviewImage(const DataStorage::PixelPlane& plane) {
  const bool v = plane.width() > 0 && plane.height() > 0;
  const bool old = hasPreview;
  hasPreview = v;
  // An empty plane means no preview. Going from none to none changes nothing and is skipped.
  if (!old && !v) return;
  if (hasPreview && dragState == 0)
    RebuildMask();
  else
    ShowMask(false);
  rectDecoration.BeginUpdate();
  rectDecoration.SetImage(kPreview, plane, IRect(0, 0, plane.width(), plane.height()), DPoint{0, 0});
  // A preview that arrives during a drag is stored but kept hidden. The release shows it if the
  // rectangle ended where it was; otherwise EmitIfMoved discards it.
  rectDecoration.SetShapeVisible(kPreview, v && dragState == 0);
  rectDecoration.EndUpdate();
}

// True implies that ToolViewport() is not null, which is why RebuildMask and ShowMask use it
// without a test.
bool PreviewRectTool::MaskConnected() const {
  FastViewport* v = ToolViewport();
  return maskShown && v && v->IsConnected(const_cast<DataStorage::DataPyramid*>(&mask));
}

void PreviewRectTool::RebuildMask() {
  if (!MaskConnected()) return;
  FastViewport* v = ToolViewport();
  const ISize b = v->BaseImageSize();
  const QSize size(b.width, b.height);
  if (size.isEmpty()) return;
  if (mask.level(0).size() != size) mask.resize(size);
  if (DataStorage::DataChannel* alpha = mask.updateLevel(kMaskChannel)) {
    const uint8_t opaque = 255, clear = 0;
    // The whole mask is filled opaque first and the rectangle is then cleared, which also wipes
    // out its previous position. The intersection keeps the second fill within the picture when
    // the rectangle reaches past it.
    alpha->fill(DataStorage::DataChannel::Rect(0, 0, b.width, b.height), &opaque);
    const IRect inside = effectRect.intersected(IRect(0, 0, b.width, b.height));
    if (!inside.isEmpty()) alpha->fill(inside, &clear);
  }
  mask.clearDirty();
  v->SetSourceVisible(&mask, true, true);
}

void PreviewRectTool::ShowMask(bool shown) {
  if (MaskConnected()) ToolViewport()->SetSourceVisible(&mask, shown, true);
}

void PreviewRectTool::ShowPreview(bool shown) {
  ShowMask(shown);
  rectDecoration.BeginUpdate();
  rectDecoration.SetShapeVisible(kPreview, shown);
  rectDecoration.EndUpdate();
}

void PreviewRectTool::UpdateCursor(int state) {
  if (state == 0 && !MayShowCursor()) return;
  if (!window || !GPUWidget()) return;
  if (state != 2 && ToolViewport() && rectVisible)
    GPUWidget()->SetCursor(dragState != 0 ? moveCursor : QCursor(Qt::ArrowCursor));
  else
    GPUWidget()->RestoreCursor();
}

void PreviewRectTool::Attach(ImageWindow* w) {
  AbstractTool::Attach(w);
  FastViewport* v = ToolViewport();
  if (!v) return;
  // The connection test also protects savedMaskColor: a second pass would save the transparent
  // colour set here and lose the viewport's own.
  if (maskShown && !v->IsConnected(&mask)) {
    v->ConnectDataSource(&mask, DPoint{0, 0}, kMaskDrawMode, 1, nullptr, 1.0f);
    v->SetSourceVisible(&mask, false, true);
    // Draw mode 5 shows the transparency grid where the mask is clear.
    savedMaskColor = v->MaskColor();
    v->SetMaskColor(Qt::transparent);
  }
  // Hidden until a picture exists and the frame has been placed; without one, the decoration is
  // connected but not seen.
  rectDecoration.SetVisible(false);
  if (!v->IsConnected(&rectDecoration)) v->ConnectDecoration(&rectDecoration, 1, nullptr);
  if (rectVisible && HasBase(v)) {
    LayCornerMarks(false);
    UpdateFrame(v, rectDecoration, v->ImageScale());
    rectDecoration.SetVisible(!effectRect.isEmpty());
    UpdateCursor(0);
  }
}

void PreviewRectTool::Detach() {
  // A drag in progress is dropped without a signal. The base Detach stays last, since
  // ToolViewport() needs window for the disconnects.
  scrollTimer.stop();
  pressActive = false;
  dragState = 0;
  FastViewport* v = ToolViewport();
  if (v && v->IsConnected(&rectDecoration)) v->DisconnectDecoration(&rectDecoration);
  if (v && v->IsConnected(&mask)) {
    v->SetMaskColor(savedMaskColor);
    v->DisconnectDataSource(&mask);
  }
  AbstractTool::Detach();
}

void PreviewRectTool::SetNavigator(Navigator* nav) {
  AbstractTool::SetNavigator(nav);
  FastViewport* n = NavigatorViewport();
  if (!n) return;
  // Half the pattern of the window's own viewport: the navigator shows the
  // image smaller, and a repeated link must not halve it again.
  FastViewport::sSchemePattern p = n->SchemePattern4();
  if (FastViewport* m = window ? window->MasterViewport() : nullptr) p.size = m->SchemePattern4().size / 2;
  n->SetSchemePattern4(p);
  navDecoration.SetVisible(false);
  if (!n->IsConnected(&navDecoration)) n->ConnectDecoration(&navDecoration, 1, nullptr);
  // The test looks at the tool's own viewport, not the navigator's, so a navigator linked before a
  // window with a picture is attached gets the frame connected but hidden.
  if (rectVisible && HasBase(ToolViewport())) {
    UpdateFrame(n, navDecoration, NavigatorScale());
    navDecoration.SetVisible(!effectRect.isEmpty());
  }
}

void PreviewRectTool::ResetNavigator() {
  if (FastViewport* n = NavigatorViewport(); n && n->IsConnected(&navDecoration))
    n->DisconnectDecoration(&navDecoration);
  AbstractTool::ResetNavigator();
}

void PreviewRectTool::OnSplitTabbedIndexChanged(int) {
  scrollTimer.stop();
  pressActive = false;
  UpdateViewportDecoration();
}

// The mouse handlers check this before they call ImagePoint, which uses the viewport without a
// null test.
bool PreviewRectTool::CanHandle() const {
  return rectVisible && !effectRect.isEmpty() && window && HasBase(ToolViewport());
}

IPoint PreviewRectTool::ImagePoint(const QPoint& pos) const {
  const DPoint p = ToolViewport()->MapViewportToImage(DPoint{double(pos.x()), double(pos.y())});
  return {int32_t(std::trunc(p.x)), int32_t(std::trunc(p.y))};
}

void PreviewRectTool::OnMousePress(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                                   bool* accepted, qint64, const TabletInfo*) {
  if (!CanHandle()) return;
  qCDebug(logCategory(), "OnMousePress() enter\n");
  // Set before the rectangle test, so a press outside it is also paired with its release, although
  // it is not accepted.
  pressActive = true;
  const IPoint p = ImagePoint(pos);
  const IRect& r = effectRect;
  // Right and bottom are exclusive: a rectangle from 10 to 20 contains 19 but not 20.
  if (!(r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom)) return;
  *accepted = true;
  if ((button == Qt::LeftButton || button == Qt::RightButton) && hasPreview) ShowPreview(false);
  if (button == Qt::LeftButton) {
    // Armed but not yet moving. The start values are kept so that DragTo can work from the press
    // and not from the previous move.
    dragState = 1;
    pressPos = pos;
    pressImagePos = p;
    rectAtPress = effectRect;
    UpdateCursor(0);
  }
}

void PreviewRectTool::EmitIfMoved() {
  if (Equal(effectRect, emittedRect)) return;
  // The order matters: the rectangle is marked as reported and the old preview removed before the
  // signal, so a handler may set a new preview at once without having it cleared afterwards.
  emittedRect = effectRect;
  SetPreviewImage(DataStorage::PixelPlane());
  emit effectRectChanged(ToQRect(effectRect));
}

void PreviewRectTool::OnMouseDblClick(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers,
                                      Qt::MouseButton button, bool* accepted, qint64, const TabletInfo*) {
  if (!CanHandle()) return;
  qCDebug(logCategory(), "OnMouseDblClick() enter\n");
  pressActive = true;
  if (button != Qt::LeftButton || dragState != 0) return;
  *accepted = true;
  const IPoint p = ImagePoint(pos);
  const ISize b = ToolViewport()->BaseImageSize();
  const IRect& r = effectRect;
  const bool inImage = 0 <= p.x && p.x < b.width && 0 <= p.y && p.y < b.height;
  const bool inRect = r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
  if (!inImage || inRect) return;
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Centres the rectangle on the click at its old size. For 101 by 60 at (300, 200) it becomes 250
  // to 351 and 170 to 230; adding w to the left edge, and not w / 2 to the centre, keeps the odd
  // pixel.
  rectAtPress = IRect(p.x - w / 2, p.y - h / 2, p.x - w / 2 + w, p.y - h / 2 + h);
  pressPos = pos;
  pressImagePos = p;
  // State 2 passes over the drag distance. As the pointer equals the press point, DragTo shifts
  // nothing and just applies the limits and redraws.
  dragState = 2;
  DragTo(pos);
  dragState = 0;
  EmitIfMoved();
}

void PreviewRectTool::OnMouseMove(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, bool* accepted, qint64,
                                  const TabletInfo*) {
  if (!rectVisible || effectRect.isEmpty() || dragState == 0 || !ToolViewport()) return;
  *accepted = true;
  DragTo(pos);
  // Comes after DragTo because it tests the rectangle's new position against the visible part.
  DecideScroll(pos);
}

void PreviewRectTool::OnMouseRelease(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                                     bool* accepted, qint64, const TabletInfo*) {
  if (!CanHandle()) return;
  qCDebug(logCategory(), "OnMouseRelease() enter\n");
  if (!pressActive) return;
  pressActive = false;
  if (dragState != 0) {
    *accepted = true;
    scrollTimer.stop();
    DragTo(pos);
    // Must be 0 before EmitIfMoved, since SetPreviewImage shows an image in that state alone and a
    // handler may supply one straight away.
    dragState = 0;
    UpdateCursor(0);
    // A moved rectangle waits for a new preview, so the code returns here. A click without a move
    // goes on and brings back the preview hidden at the press.
    if (!Equal(effectRect, emittedRect)) {
      EmitIfMoved();
      return;
    }
  }
  if (hasPreview) {
    *accepted = true;
    ShowPreview(true);
  }
}

void PreviewRectTool::DragTo(const QPoint& pos) {
  if (dragState == 1) {
    // The horizontal and vertical distances are added: with a drag distance of 10, a move by (6,
    // 3) gives 9 and leaves the rectangle still. This keeps a shaky click from moving it.
    if (std::abs(pos.x() - pressPos.x()) + std::abs(pos.y() - pressPos.y()) < QApplication::startDragDistance()) return;
    dragState = 2;
  }
  FastViewport* v = ToolViewport();
  if (!v) return;
  const IPoint p = ImagePoint(pos);
  // The offset is taken from the press in image pixels, so rounding does not build up, and a
  // rectangle held at an edge follows again once the pointer returns.
  const int dx = p.x - pressImagePos.x, dy = p.y - pressImagePos.y;
  IRect R(rectAtPress.left + dx, rectAtPress.top + dy, rectAtPress.right + dx, rectAtPress.bottom + dy);
  const ISize b = v->BaseImageSize();
  if (keepInside) {
    // Each step shifts the rectangle and keeps its size, working on the result of the one before.
    // In a picture 800 wide, 750 to 850 becomes 700 to 800.
    if (R.left < 0) R = IRect(0, R.top, R.right - R.left, R.bottom);
    if (R.top < 0) R = IRect(R.left, 0, R.right, R.bottom - R.top);
    if (R.right > b.width) R = IRect(R.left - (R.right - b.width), R.top, b.width, R.bottom);
    if (R.bottom > b.height) R = IRect(R.left, R.top - (R.bottom - b.height), R.right, b.height);
  }
  if (Equal(R, effectRect)) return;
  effectRect = R;
  LayCornerMarks(false);
  UpdateFrame(v, rectDecoration, v->ImageScale());
  if (FastViewport* n = NavigatorViewport()) UpdateFrame(n, navDecoration, NavigatorScale());
}

void PreviewRectTool::DecideScroll(const QPoint& pos) {
  FastViewport* v = ToolViewport();
  const DRect V = v->VisibleImageRect(nullptr, true);
  const IRect& r = effectRect;
  // Nothing to scroll for while the whole rectangle is visible, wherever the pointer is.
  if (r.left >= std::trunc(V.left) && r.top >= std::trunc(V.top) && r.right <= std::trunc(V.right) &&
      r.bottom <= std::trunc(V.bottom)) {
    scrollStep = {0, 0};
    scrollTimer.stop();
    return;
  }
  const DPoint p = v->MapViewportToImage(DPoint{double(pos.x()), double(pos.y())});
  const ISize b = v->BaseImageSize();
  auto axis = [](double at, double lo, double hi, int extent) {
    // Scrolls just while the pointer is past the visible edge and picture remains beyond it. With
    // extent 800 and hi 796.5, 2.5 pixels are left, so the step is 2.5 and not the full 6.
    if (at > hi && extent - 1 > hi) return std::min(extent - 1 - hi, kScrollStep);
    if (at < lo && lo > 0) return -std::min(lo, kScrollStep);
    return 0.0;
  };
  const double sx = axis(p.x, V.left, V.right, b.width), sy = axis(p.y, V.top, V.bottom, b.height);
  // Steps are cut to whole pixels below, so anything under 1 on both axes would leave the timer
  // running with no effect.
  if (std::abs(sx) >= 1 || std::abs(sy) >= 1) {
    scrollStep = {int32_t(std::trunc(sx)), int32_t(std::trunc(sy))};
    lastPos = pos;
    // Starting a running QTimer resets its countdown; moves arriving faster than kScrollMs would
    // keep putting off the tick.
    if (!scrollTimer.isActive()) scrollTimer.start(kScrollMs);
  } else {
    scrollStep = {0, 0};
    scrollTimer.stop();
  }
}

void PreviewRectTool::defferedScroll() {
  if ((scrollStep.x == 0 && scrollStep.y == 0) || !window) return;
  const DPoint pivot = window->ImagePivot();
  window->SetImagePivot(DPoint{pivot.x + scrollStep.x, pivot.y + scrollStep.y}, true);
  // The pointer has not moved but the image under it has, so the same viewport position now maps
  // to a new image point and the rectangle goes along with the scroll.
  DragTo(lastPos);
}

}  // namespace Tavro::DataView
