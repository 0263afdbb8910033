/*
 * Looks up OpenGL functions by name through GLX and holds the process-wide entry point table,
 * built on the first call of GL().
 */
#include "gpu/GLEntryPoints.h"

#include "cmm/X11Access.h"

#include <QByteArray>
#include <QLibrary>
#include <QList>

#include <dlfcn.h>

#include <GL/glx.h>

namespace Tavro::GPU {

namespace {
using GetProcFn = GLFunction (*)(const GLubyte*);
GetProcFn s_getProc = nullptr;
bool s_lookedFor = false;

GetProcFn resolveLoader() {
  Display* dpy = DataStorage::x11Display();
  const char* client = dpy ? glXGetClientString(dpy, GLX_EXTENSIONS) : nullptr;
  if (!client) return nullptr;
  const QList<QByteArray> tokens = QByteArray(client).split(' ');
  if (!tokens.contains("GLX_ARB_get_proc_address")) return nullptr;
  GetProcFn fn = reinterpret_cast<GetProcFn>(QLibrary("GL").resolve("glXGetProcAddressARB"));
  // The process's own symbols come first, so that a GL library already loaded is the one used.
  if (void* self = dlopen(nullptr, RTLD_LAZY)) {
    fn = reinterpret_cast<GetProcFn>(dlsym(self, "glXGetProcAddressARB"));
    dlclose(self);
  }
  if (!fn) fn = reinterpret_cast<GetProcFn>(QLibrary("GL").resolve("glXGetProcAddressARB"));
  return fn;
}
}  // namespace

sGLEntryPoints& GL() {
  static sGLEntryPoints table;
  return table;
}

// The loader is sought once and a failure is remembered too, so the X display must be available
// before the first call.
GLFunction GetProcAddress(const char* name) {
  if (!s_lookedFor) {
    s_getProc = resolveLoader();
    s_lookedFor = true;
  }
  return s_getProc ? s_getProc(reinterpret_cast<const GLubyte*>(name)) : nullptr;
}

}  // namespace Tavro::GPU
