#include "gpu/TempContext.h"

#include "cmm/X11Access.h"
#include "gpu/GPUCaps.h"
#include "gpu/GPULog.h"

#include <GL/glx.h>

namespace Tavro::GPU {

QGLTempContext::QGLTempContext(QScreen* screen) : QWindow(screen) {}

QGLTempContext::~QGLTempContext() {
  if (!display) return;
  if (context) {
    glXMakeCurrent(display, GLXDrawable(oldDrawable), static_cast<GLXContext>(oldContext));
    glXDestroyContext(display, static_cast<GLXContext>(context));
  }
}

std::unique_ptr<QGLTempContext> CreateTempContext(int screen) {
  QScreen* qs = ScreenForNumber(screen);
  auto temp = std::make_unique<QGLTempContext>(qs);
  temp->display = DataStorage::x11ScreenDisplay(qs);
  if (!temp->display) {
    ReportGLError(nullptr, QStringLiteral("XLib isn't available or has not been initialized"), true);
    return nullptr;
  }
  int attributes[] = {GLX_RGBA, None};
  XVisualInfo* vi = glXChooseVisual(temp->display, DataStorage::x11ScreenNumber(qs), attributes);
  if (!vi) {
    ReportGLError(nullptr, QStringLiteral("QGLTempContext: No GL capable X11 visuals available."), true);
    return nullptr;
  }
  GLXContext ctx = glXCreateContext(temp->display, vi, nullptr, True);
  XFree(vi);
  temp->oldDrawable = glXGetCurrentDrawable();
  temp->oldContext = glXGetCurrentContext();
  temp->setSurfaceType(QSurface::OpenGLSurface);
  temp->setGeometry(0, 0, 3, 3);
  temp->create();
  if (ctx && !glXMakeCurrent(temp->display, GLXDrawable(temp->winId()), ctx)) {
    glXDestroyContext(temp->display, ctx);
    ctx = nullptr;
  }
  if (!ctx) {
    ReportGLError(nullptr, QStringLiteral("QGLTempContext: Unable to create GL context."), true);
    return nullptr;
  }
  temp->context = ctx;
  return temp;
}

}  // namespace Tavro::GPU
