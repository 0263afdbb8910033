/*
 * Creates a GLX context for a widget, makes it current and presents its frames. Create resolves
 * the requested format, picks a visual, records what that visual really offers and makes the
 * context; MakeCurrent then binds it to the widget's window and sets the swap interval. MarkFrame
 * opens a frame, and SwapBuffers or PresentRects closes it, doing nothing when none is open.
 * Destroy logs an error if cached textures remain, so DeleteTextures with false belongs before it,
 * while the context is current. Separate helpers limit the threads of a software rasteriser.
 */
#include "gpu/OGL.h"

#include "cmm/X11Access.h"
#include "core/Processors.h"
#include "gpu/CurrentContextStack.h"
#include "gpu/GLEntryPoints.h"
#include "gpu/GPUCaps.h"
#include "gpu/GPULog.h"
#include "gpu/GPUWidget.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Tavro::GPU {

namespace {
constexpr int kMinColorBits = 16;
constexpr int kDeepDepth = 24;
constexpr int kShallowDepth = 16;
constexpr int kMaxStencil = 8;
constexpr unsigned kMaxSoftwareRasterThreads = 8;
}  // namespace

OGL::OGL(const sGLPixelFormat& request, GPUWidget* owner) : format(request), widget(owner) {}

OGL::~OGL() {
  Destroy();
}

GPUCaps* OGL::Caps() const {
  return ScreenInfo(widget ? widget->ScreenNumber() : -1);
}

// The -1 values are resolved first so that the limits see real numbers. With 16 colour bits a
// request for 24 depth bits drops to 16, while with 24 colour bits it stays.
void AdjustDepthStencil(sGLPixelFormat& f) {
  if (f.depthBits == -1) f.depthBits = f.colorBits >= 24 ? kDeepDepth : kShallowDepth;
  if (f.stencilBits == -1) f.stencilBits = 0;
  if (f.depthBits >= 17 && f.colorBits <= 23) {
    qCWarning(DataView::logCategory(), "Change Z-Buffer from %d to %d depth\n", f.depthBits, kShallowDepth);
    f.depthBits = kShallowDepth;
  }
  if (f.stencilBits >= 9) {
    qCWarning(DataView::logCategory(), "Change S-Buffer from %d to %d depth\n", f.stencilBits, kMaxStencil);
    f.stencilBits = kMaxStencil;
  }
}

std::vector<int> VisualAttributes(const sGLPixelFormat& f) {
  // GLX_RGBA and GLX_DOUBLEBUFFER are flags without a value; the other names are followed by one.
  std::vector<int> a = {GLX_LEVEL,     0,          GLX_RGBA,       GLX_RED_SIZE, f.redBits, GLX_GREEN_SIZE, f.greenBits,
                        GLX_BLUE_SIZE, f.blueBits, GLX_ALPHA_SIZE, f.alphaBits};
  if (f.doubleBuffer) a.push_back(GLX_DOUBLEBUFFER);
  if (f.depthBits != 0) a.insert(a.end(), {GLX_DEPTH_SIZE, f.depthBits});
  if (f.stencilBits != 0) a.insert(a.end(), {GLX_STENCIL_SIZE, f.stencilBits});
  a.push_back(None);
  return a;
}

void* ChooseVisual(OGL* ogl, int xScreen) {
  std::vector<int> a = VisualAttributes(ogl->format);
  // The caller owns the returned visual info and frees it with XFree.
  return glXChooseVisual(ogl->display, xScreen, a.data());
}

bool OGL::Create() {
  GPUCaps* caps = Caps();
  if (caps->status <= 0) {
    ReportGLError(caps, QStringLiteral("OGL::Create: OGL Extentions don't initialized"), true);
    return false;
  }
  QScreen* qs = ScreenForNumber(widget ? widget->ScreenNumber() : -1);
  display = DataStorage::x11ScreenDisplay(qs);
  if (!display) {
    ReportGLError(caps, QStringLiteral("XLib isn't available or has not been initialized"), true);
    return false;
  }
  // The floor comes before the depth limits, which depend on the colour bits: an untouched -1
  // becomes 16 and so brings the default depth of 24 down to 16.
  if (format.colorBits < kMinColorBits) format.colorBits = kMinColorBits;
  AdjustDepthStencil(format);
  auto* vi = static_cast<XVisualInfo*>(ChooseVisual(this, DataStorage::x11ScreenNumber(qs)));
  if (!vi) {
    ReportGLError(caps,
                  QStringLiteral("OGL::Create, Unsupported PixelFormat( [%1] %2:%3_%4 )")
                      .arg(widget ? widget->ScreenNumber() : 0)
                      .arg(format.colorBits)
                      .arg(format.depthBits)
                      .arg(format.stencilBits),
                  false);
    return false;
  }
  int value = 0;
  glXGetConfig(display, vi, GLX_RGBA, &value);
  if (!value) {
    XFree(vi);
    ReportGLError(caps, QStringLiteral("OGL::Create: indexed color mode not supported"), true);
    return false;
  }
  // The visual may differ from the request, so format is overwritten with its real sizes; the swap
  // later relies on the real doubleBuffer.
  auto get = [&](int attribute) {
    int v = 0;
    glXGetConfig(display, vi, attribute, &v);
    return v;
  };
  format.doubleBuffer = get(GLX_DOUBLEBUFFER) != 0;
  format.depthBits = get(GLX_DEPTH_SIZE);
  format.stencilBits = get(GLX_STENCIL_SIZE);
  format.redBits = get(GLX_RED_SIZE);
  format.greenBits = get(GLX_GREEN_SIZE);
  format.blueBits = get(GLX_BLUE_SIZE);
  format.alphaBits = get(GLX_ALPHA_SIZE);
  format.colorBits = format.redBits + format.greenBits + format.blueBits + format.alphaBits;
  // No share list is passed, so texture names made in this context are not valid in others.
  GLXContext ctx = glXCreateContext(display, vi, nullptr, True);
  XFree(vi);
  if (!ctx) {
    ReportGLError(caps, QStringLiteral("Can't OGL::CreateContext->wglCreateLayerContext"), false);
    return false;
  }
  context = ctx;
  // -1 equals neither interval MakeCurrent can choose, so the first call there sets it if swap
  // control exists.
  swapInterval = -1;
  copySubBuffer = nullptr;
  const char* glx = glXQueryExtensionsString(display, DataStorage::x11ScreenNumber(qs));
  // The extension string decides, because GLX can return a non-null address for a function the
  // display does not support.
  if (format.doubleBuffer && glx && std::strstr(glx, "GLX_MESA_copy_sub_buffer"))
    copySubBuffer =
        reinterpret_cast<void (*)(Display*, unsigned long, int, int, int, int)>(GetProcAddress("glXCopySubBufferMESA"));
  return true;
}

void OGL::MakeCurrent() {
  if (!display || !context) return;
  // The window id is read again at each call, so a change of native window is followed.
  if (widget) drawable = widget->NativeWindowId();
  glXMakeCurrent(display, GLXDrawable(drawable), static_cast<GLXContext>(context));
  const uint32_t f = Caps()->flags;
  if (!(f & (kGLX_EXT_swap_control | kGLX_MESA_swap_control))) return;
  // vsync matters for a format that is not windowed; a windowed one gets 1 regardless.
  const int interval = format.windowed ? 1 : (format.vsync ? 1 : 0);
  if (interval == swapInterval) return;
  swapInterval = interval;
  // The EXT call names its drawable, while the MESA one acts on the current context, so it has to
  // follow glXMakeCurrent.
  if ((f & kGLX_EXT_swap_control) && GL().glXSwapIntervalEXT)
    reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(GL().glXSwapIntervalEXT)(display, GLXDrawable(drawable), interval);
  else if (GL().glXSwapIntervalMESA)
    reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(GL().glXSwapIntervalMESA)(unsigned(interval));
}

void OGL::Release() {
  if (display) glXMakeCurrent(display, None, nullptr);
}

void OGL::Destroy() {
  if (context) {
    if (!monotoneCache.IsEmpty()) qCCritical(DataView::logCategory(), "MonotoneCache has texture object\n");
    // Comes before the context is destroyed, so the top of the stack does not refer to a dead
    // context.
    CurrentContextStack::PopIfTop(this);
    glXDestroyContext(display, static_cast<GLXContext>(context));
    context = nullptr;
  }
  // Runs without a context too; a second Destroy, as from the destructor, finds nothing left.
  monotoneCache.Forget();
}

void OGL::SetSize(int width, int height) {
  if (format.width != width || format.height != height) {
    format.width = width;
    format.height = height;
  }
}

bool OGL::MarkFrame() {
  if (!context) return false;
  frameOpen = true;
  return true;
}

void SwapBuffers(OGL* ogl, bool present) {
  if (!ogl || !ogl->context || !ogl->frameOpen) return;
  // Closed even when nothing is presented, so a second call does nothing until MarkFrame.
  ogl->frameOpen = false;
  if (!present) return;
  glFlush();
  if (ogl->widget) ogl->drawable = ogl->widget->NativeWindowId();
  // Single-buffered drawing goes straight to the window, and the flush is enough.
  if (ogl->format.doubleBuffer) glXSwapBuffers(ogl->display, GLXDrawable(ogl->drawable));
}

bool PresentRects(OGL* ogl, const std::vector<int>& rects) {
  if (!ogl || !ogl->context || !ogl->frameOpen || !ogl->format.doubleBuffer || !ogl->copySubBuffer) return false;
  ogl->frameOpen = false;
  glFlush();
  if (ogl->widget) ogl->drawable = ogl->widget->NativeWindowId();
  // A trailing group of fewer than four numbers is ignored: six values give one rectangle. An
  // empty list still closes the frame and returns true.
  for (std::size_t i = 0; i + 3 < rects.size(); i += 4)
    ogl->copySubBuffer(ogl->display, ogl->drawable, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
  return true;
}

void DeleteTextures(OGL* ogl, bool onlyVRAM_Objects) {
  if (ogl && !onlyVRAM_Objects) ogl->monotoneCache.ReleaseAll();
}

unsigned SoftwareRasterThreads(unsigned usable) {
  // 0 gives 1, 4 stays 4 and 32 gives 8.
  return std::clamp(usable, 1u, kMaxSoftwareRasterThreads);
}

void LimitSoftwareRasterThreads() {
  constexpr char kName[] = "LP_NUM_THREADS";
  // A variable set to an empty text also counts as the user's choice.
  if (std::getenv(kName)) return;
  ::setenv(kName, std::to_string(SoftwareRasterThreads(MT::usableProcessors())).c_str(), 0);
}

}  // namespace Tavro::GPU
