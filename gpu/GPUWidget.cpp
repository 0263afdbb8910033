/*
 * Ties a GL context to the visibility of a QWidget and turns repaints into cycles of asking,
 * painting and presenting. A show event checks the card, completes the format and creates the
 * context; a hide event frees the GL objects and destroys it. Paint events reach RepaintGPU, which
 * follows size changes, makes the context current and calls PaintFrame, where signal handlers
 * draw. MakeCurrent and DoneCurrent work on a context stack shared between widgets, so calls must
 * be paired. Without a context, the widget paints the last error as text.
 */
#include "gpu/GPUWidget.h"

#include "gpu/CurrentContextStack.h"
#include "gpu/GLEntryPoints.h"
#include "gpu/GPUCaps.h"
#include "gpu/GPULog.h"
#include "gpu/RequiredCaps.h"
#include "gpu/ViewTypes.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QPainter>
#include <QSurfaceFormat>
#include <QThread>
#include <QWindow>

#include <algorithm>

#include <GL/gl.h>
#include <GL/glext.h>

namespace Tavro::GPU {

namespace {
constexpr int kFontSize = 10;

// Watches the native window: an expose means the window lost what covered
// it, so the next cycle must redraw everything; an update request is the
// widget's own repaint.
class NativeWindowWatcher : public QObject {
public:
  // The widget is the parent and deletes the watcher, so m_widget needs no ownership of its own.
  explicit NativeWindowWatcher(GPUWidget* w) : QObject(w), m_widget(w) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Expose) {
      m_widget->forceRepaint = true;
    } else if (e->type() == QEvent::UpdateRequest) {
      m_widget->update();
    }
    // The base version returns false, so the event goes on to its normal handling.
    return QObject::eventFilter(o, e);
  }

private:
  GPUWidget* m_widget;
};
}  // namespace

GPUWidget::GPUWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), d(std::make_unique<GPUWidgetPrivate>()) {
  // The context draws on an X window, so the widget needs a native one and cannot share its
  // parent's.
  setAttribute(Qt::WA_NativeWindow);
  EnablePaintOnScreen();
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Highlight);
  setForegroundRole(QPalette::HighlightedText);
  setFocusPolicy(Qt::WheelFocus);
  QPalette pal = palette();
  pal.setBrush(QPalette::All, QPalette::Highlight, QBrush(Qt::blue));
  pal.setBrush(QPalette::All, QPalette::HighlightedText, QBrush(Qt::white));
  setPalette(pal);
  setFont(QFont(QStringLiteral("Arial"), kFontSize));
}

// GL objects can be freed only while their context is current, so textures and CleanupGPU
// listeners come before Destroy. Derived destructors have already run by then, so listeners must
// not count on a derived part of this widget.
GPUWidget::~GPUWidget() {
  if (d->ogl && MakeCurrent()) {
    DeleteTextures(d->ogl.get(), false);
    emit CleanupGPU(false);
    DoneCurrent();
  }
  if (d->ogl) {
    d->ogl->Destroy();
    d->ogl.reset();
  }
  cursorStack.clear();
}

// The handle is tested first because winId() would create the native window as a side effect.
unsigned long GPUWidget::NativeWindowId() const {
  QWindow* w = windowHandle();
  return w && w->handle() ? static_cast<unsigned long>(w->winId()) : 0;
}

bool GPUWidget::HasGLContext() const {
  return d->ogl && d->ogl->context;
}

int GPUWidget::ScreenNumber() const {
  // With one screen (or none) it is the primary one, the first.
  if (QGuiApplication::screens().size() <= 1) return 0;
  return QApplication::desktop()->screenNumber(this);
}

GPUCaps* GPUWidget::Caps() const {
  return ScreenInfo(ScreenNumber());
}

bool GPUWidget::CheckRequiredCaps() {
  return CheckScreenCaps(Caps());
}

// On a wrong thread, or without a record, nothing is pushed and the result is false. The
// capabilities are looked up on each successful call, because the widget may have moved to another
// screen since the last one.
bool GPUWidget::MakeCurrent() {
  if (QThread::currentThread() != thread()) {
    qCCritical(DataView::logCategory(), "Attempt call GPU function from other thread\n");
    return false;
  }
  if (!d->ogl) {
    currentContext = nullptr;
    currentCaps = nullptr;
    return false;
  }
  CurrentContextStack::Push(d->ogl.get());
  currentContext = d->ogl.get();
  currentCaps = ScreenInfo(ScreenNumber());
  return true;
}

// After nested use, currentContext may become another widget's record from further down the stack.
// The capabilities are cleared once the stack is empty.
void GPUWidget::DoneCurrent() {
  if (!d->ogl) return;
  CurrentContextStack::PopIfTop(d->ogl.get());
  currentContext = CurrentContextStack::Top();
  if (!currentContext) currentCaps = nullptr;
}

// The request comes back to NativeWindowWatcher as an UpdateRequest event, which schedules the
// paint. Hidden or unexposed windows are skipped.
void GPUWidget::RequestUpdate() {
  QWindow* w = windowHandle();
  if (w && w->handle() && w->isExposed()) w->requestUpdate();
}

// Does not make the context current itself; the caller must do that first, as handleHide does.
void GPUWidget::CleanupGPUObjects(bool onlyVRAM) {
  if (!d->ogl) return;
  DeleteTextures(d->ogl.get(), onlyVRAM);
  emit CleanupGPU(onlyVRAM);
}

// cursor() also reports a cursor inherited from the parent, so the attribute is saved with it.
// RestoreCursor can then unset the cursor instead of fixing the inherited one on this widget.
void GPUWidget::PushCursor() {
  cursorStack.push_back({testAttribute(Qt::WA_SetCursor), cursor()});
}

void GPUWidget::PopCursor() {
  if (cursorStack.empty()) return;
  RestoreCursor();
  cursorStack.pop_back();
}

// Leaves the entry on the stack, so it can be called repeatedly; PopCursor is what removes it.
void GPUWidget::RestoreCursor() {
  if (cursorStack.empty()) return;
  const sCursorEntry& e = cursorStack.back();
  if (e.hadCursor)
    setCursor(e.cursor);
  else
    unsetCursor();
}

void GPUWidget::SetBlankCursor() {
  setCursor(HasGLContext() ? Qt::BlankCursor : Qt::ArrowCursor);
}

// Keeps Qt's backing store and background erasing away from the area that GL draws.
void GPUWidget::EnablePaintOnScreen() {
  if (testAttribute(Qt::WA_PaintOnScreen)) return;
  setAttribute(Qt::WA_PaintOnScreen, true);
  setAttribute(Qt::WA_NoSystemBackground, true);
}

// QPainter needs this off: with the attribute set it would ask paintEngine(), which returns null,
// and could draw nothing.
void GPUWidget::DisablePaintOnScreen() {
  if (!testAttribute(Qt::WA_PaintOnScreen)) return;
  setAttribute(Qt::WA_PaintOnScreen, false);
  setAttribute(Qt::WA_NoSystemBackground, false);
}

bool GPUWidget::event(QEvent* e) {
  switch (e->type()) {
  case QEvent::ScreenChangeInternal: emit ScreenChanged(); break;
  case QEvent::Show:
    // A show while a record exists is ignored, so a repeated show cannot replace a live context.
    if (!d->ogl && !d->recreatingWindow) handleShow();
    break;
  case QEvent::Hide:
    if (d->ogl && !d->recreatingWindow) handleHide();
    break;
  default: break;
  }
  return QWidget::event(e);
}

// Painting on screen is switched on again because an earlier failed show may have switched it off.
// One negative value in the format marks it as unset, and the screen's values then replace the
// size and colour fields together. VisibleChanged is sent whether or not a context was made.
void GPUWidget::handleShow() {
  EnablePaintOnScreen();
  if (CheckRequiredCaps()) {
    if (format.width < 0 || format.height < 0 || format.colorBits < 0) {
      const sScreenDepth s = CheckScreenDepth(ScreenNumber());
      format.width = s.width;
      format.height = s.height;
      format.colorBits = s.colorBits;
      format.redBits = s.redBits;
      format.greenBits = s.greenBits;
      format.blueBits = s.blueBits;
      format.alphaBits = s.alphaBits;
    }
    if (format.windowed) {
      format.width = width();
      format.height = height();
    }
    d->CreateContext(this, std::make_unique<OGL>(format, this));
    ++m_presentSerial;
  }
  if (!HasGLContext()) DisablePaintOnScreen();
  emit VisibleChanged(true);
}

// The caller has checked that the record exists. glFinish waits for the queued GL commands before
// the context goes away.
void GPUWidget::handleHide() {
  if (MakeCurrent()) {
    CleanupGPUObjects(false);
    glFinish();
    DoneCurrent();
  }
  d->ogl->Destroy();
  d->ogl.reset();
  emit VisibleChanged(false);
}

void GPUWidgetPrivate::CreateContext(GPUWidget* q, std::unique_ptr<OGL> record) {
  ogl = std::move(record);
  if (!ogl->Create()) {
    ogl->Destroy();
    ogl.reset();
    return;
  }
  q->winId();  // the native window must exist to carry the context
  QWindow* w = q->windowHandle();
  if (!w) return;
  const sGLPixelFormat& f = ogl->format;
  QSurfaceFormat requested = w->requestedFormat();
  QSurfaceFormat wanted = requested;
  wanted.setRenderableType(QSurfaceFormat::OpenGL);
  wanted.setSwapBehavior(f.doubleBuffer ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
  wanted.setDepthBufferSize(f.depthBits);
  wanted.setStencilBufferSize(f.stencilBits);
  wanted.setRedBufferSize(f.redBits);
  wanted.setGreenBufferSize(f.greenBits);
  wanted.setBlueBufferSize(f.blueBits);
  wanted.setAlphaBufferSize(f.alphaBits);
  // A windowed format syncs to the display whatever vsync says; a full-screen one gets interval 1
  // or 0 from vsync.
  wanted.setSwapInterval(f.windowed ? 1 : (f.vsync ? 1 : 0));
  // A window that never chose a swap behaviour would differ from the wanted format for that reason
  // alone and be re-created needlessly.
  if (requested.swapBehavior() == QSurfaceFormat::DefaultSwapBehavior) requested.setSwapBehavior(wanted.swapBehavior());
  if (!w->findChild<NativeWindowWatcher*>()) w->installEventFilter(new NativeWindowWatcher(q));
  // A native window takes its format and surface type when it is created, so a mismatch means
  // destroying and creating it again. A window that already fits is kept.
  if (w->handle() && requested == wanted && w->surfaceType() == QSurface::OpenGLSurface) return;
  // Must be read before destroy(), which hides the window.
  const bool visible = q->testAttribute(Qt::WA_WState_Visible);
  w->setSurfaceType(QSurface::OpenGLSurface);
  w->setFormat(wanted);
  recreatingWindow = true;
  w->destroy();
  w->create();
  if (visible) q->show();
  recreatingWindow = false;
}

void GPUWidget::paintEvent(QPaintEvent* e) {
  if (HasGLContext()) {
    RepaintGPU();
    return;
  }
  // Must come before the QPainter below, or the text could not be drawn.
  DisablePaintOnScreen();
  QWidget::paintEvent(e);
  QPainter p(this);
  p.setPen(palette().color(QPalette::HighlightedText));
  p.drawText(rect().translated(1, 1), Qt::AlignLeft | Qt::TextWordWrap, Caps()->LastError());
}

void GPUWidget::RepaintGPU() {
  if (testAttribute(Qt::WA_UpdatesDisabled) || !HasGLContext()) return;
  QWindow* w = windowHandle();
  if (!w || !w->handle() || !w->isExposed()) return;
  if (format.windowed && (width() != format.width || height() != format.height)) {
    format.width = width();
    format.height = height();
    d->ogl->SetSize(width(), height());
    forceRepaint = true;
  }
  if (MakeCurrent()) {
    // The reset issues GL calls, so it waits until the context is current, and it precedes
    // PaintFrame so that the handlers start from the default state.
    if (d->ogl->resetPending) {
      ResetGLState(this, false);
      d->ogl->resetPending = 0;
      forceRepaint = true;
    }
    PaintFrame();
  }
  DoneCurrent();
}

// Handlers of the ask report through the two counters and may call AddPresentRect or PresentWhole,
// so the rectangle list and the whole flag are reset just before it. forceRepaint is cleared only
// after something painted; otherwise the next cycle asks with it again.
void GPUWidget::PaintFrame() {
  OGL* ogl = d->ogl.get();
  if (!ogl || !ogl->MarkFrame()) return;
  int paints = 0, present = 0;
  m_presentWhole = forceRepaint;
  m_presentRects.clear();
  emit TestPaintGPU(forceRepaint, &paints, &present);
  if (paints != 0) {
    emit PaintGPU();
    forceRepaint = false;
  }
  // A double-buffered frame that drew nothing has nothing to show: its back
  // buffer is not a picture of its own.
  if (present == 0 || (paints == 0 && ogl->format.doubleBuffer)) {
    // This path leaves m_lastPresented as it was and does not send FramePresented.
    SwapBuffers(ogl, false);
    return;
  }
  // A frame that changed in a few places goes to the screen there alone.
  if (paints != 0 && !m_presentWhole && !m_presentRects.empty()) {
    const int H = DeviceSize().height();
    std::vector<int> gl;
    gl.reserve(m_presentRects.size() * 4);
    for (const QRect& r : m_presentRects) {
      const QRect d = DeviceCover(r);
      // GL counts y from the bottom, so the lower edge is subtracted from the height. At a ratio
      // of 1.25, a widget 480 high has H = 600. The logical rectangle at 10, 20 of size 30 by 40
      // covers x 12 to 50 and y 25 to 75, which gives 12, 525, 38, 50.
      gl.insert(gl.end(), {d.left(), H - (d.top() + d.height()), d.width(), d.height()});
    }
    // When presenting parts fails, control falls through to presenting the whole frame.
    if (PresentRects(ogl, gl)) {
      m_lastPresented = m_presentRects;
      emit FramePresented();
      return;
    }
  }
  SwapBuffers(ogl, true);
  // A single buffer stays what the screen shows; a swapped-in back buffer
  // holds what it held.
  if (ogl->format.doubleBuffer) ++m_presentSerial;
  m_lastPresented.assign(1, rect());
  emit FramePresented();
}

double GPUWidget::PixelRatio() const {
  // The window's own factor: the widget's metric holds it to 1/65536, off
  // the one the native window was scaled by at a factor the screen chose.
  const QWindow* w = windowHandle();
  return std::max(w ? w->devicePixelRatio() : devicePixelRatioF(), kViewEpsilon);
}

// Multiplying a QSize rounds both sides to the nearest integer: 333 at a ratio of 1.5 becomes 500.
QSize GPUWidget::DeviceSize() const {
  return size() * PixelRatio();
}

QRect GPUWidget::DeviceCover(const QRect& r) const {
  // Right and bottom are passed as exclusive edges, left + width and top + height, because
  // QRect::right() and bottom() are one less.
  const IRect d = GPU::DeviceCover(IRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()), PixelRatio());
  return QRect(d.left, d.top, d.width(), d.height());
}

// Clipped to the widget; a rectangle wholly outside is dropped. If none remains, PaintFrame
// presents the whole widget.
void GPUWidget::AddPresentRect(const QRect& r) {
  const QRect c = r.intersected(rect());
  if (!c.isEmpty()) m_presentRects.push_back(c);
}

void GPUWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (format.windowed && (width() != format.width || height() != format.height)) {
    // The format is updated before ResizeGPU is sent, so listeners already see the new size, and
    // RepaintGPU later finds no difference to handle.
    format.width = width();
    format.height = height();
    forceRepaint = true;
    emit ResizeGPU(width(), height());
    if (d->ogl) {
      d->ogl->SetSize(width(), height());
      RequestUpdate();
    }
    return;
  }
  emit ResizeGPU(width(), height());
}

// Needs a current context, since it consists of GL calls.
void ResetGLState(GPUWidget* widget, bool) {
  glClearDepth(1.0);
  glClearStencil(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
  glShadeModel(GL_FLAT);
  glPolygonMode(GL_FRONT, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DEPTH_TEST);
  // The mask also applies to glClear, so code that clears the depth buffer must switch depth
  // writing on first.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glDepthRange(0.0, 1.0);
  glDisable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.0f);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  GPUCaps* caps = widget ? widget->Caps() : ScreenInfo(-1);
  // A record not yet probed holds -1 units and is treated as having one.
  const int units = caps->textureUnits > 0 ? caps->textureUnits : 1;
  for (int u = 0; u < units; ++u) {
    // The texture settings below belong to the active unit, so each unit is selected in turn.
    // Without multitexture the pointer may be null, and the single default unit is set up.
    if (GL().glActiveTextureARB) GL().glActiveTextureARB(GL_TEXTURE0_ARB + u);
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
  }
  if (GL().glActiveTextureARB) GL().glActiveTextureARB(GL_TEXTURE0_ARB);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  // The loop leaves the matrix mode on GL_TEXTURE; without this line, later matrix calls would
  // change the texture matrix.
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace Tavro::GPU
