#pragma once
// The GLX context of one drawing widget: its pixel-format request, the
// visual it got, its swap interval, presentation and destruction.

#include "gpu/MonotoneCache.h"

#include <cstdint>
#include <vector>

typedef struct _XDisplay Display;

namespace Tavro::GPU {

class GPUWidget;
class GPUCaps;

struct sGLPixelFormat {
  int32_t width = -1;
  int32_t height = -1;
  int32_t colorBits = -1;
  int32_t redBits = 0, greenBits = 0, blueBits = 0, alphaBits = 0;
  bool windowed = true;
  bool doubleBuffer = false;
  bool vsync = true;
  int32_t depthBits = 24;
  int32_t stencilBits = 0;
};

class OGL {
public:
  OGL(const sGLPixelFormat& request, GPUWidget* owner);
  ~OGL();
  OGL(const OGL&) = delete;
  OGL& operator=(const OGL&) = delete;

  bool Create();
  void MakeCurrent();
  void Release();
  void Destroy();
  void SetSize(int width, int height);
  bool MarkFrame();
  // The capability record of the owner's screen.
  GPUCaps* Caps() const;

  int32_t resetPending = 2;
  sGLPixelFormat format;
  GPUWidget* widget = nullptr;
  bool frameOpen = false;
  Display* display = nullptr;
  void* context = nullptr;  // GLXContext
  int32_t swapInterval = -1;
  MonotoneCache monotoneCache;
  // Drawable id the context is made current on (the widget's native window).
  unsigned long drawable = 0;
  // glXCopySubBufferMESA when the display offers it: a double-buffered
  // frame that changed in a few rectangles is presented by copying those.
  void (*copySubBuffer)(Display*, unsigned long, int, int, int, int) = nullptr;
};

// Resolves -1 requests and caps depth and stencil to what the colour depth
// allows, with warnings.
void AdjustDepthStencil(sGLPixelFormat& f);
// The GLX attribute list for glXChooseVisual, None-terminated.
std::vector<int> VisualAttributes(const sGLPixelFormat& f);
// XVisualInfo* of the request on that X screen, null when none matches.
void* ChooseVisual(OGL* ogl, int xScreen);
// Closes the frame; presents it (flush, and swap when double-buffered) when asked.
void SwapBuffers(OGL* ogl, bool present);
// Closes the frame and presents only the rectangles (in GL window
// coordinates: x, y from the lower left, width, height, four ints each);
// false, with the frame still open, when the context cannot.
bool PresentRects(OGL* ogl, const std::vector<int>& rects);
// false: releases every texture of the context's cache.
void DeleteTextures(OGL* ogl, bool onlyVRAM_Objects);

// Mesa's software rasteriser starts a thread per processor and wakes every
// one of them for each frame however small. The views draw textured quads:
// past eight threads a whole repaint gains little while each step of the
// moving stripes, a frame of a few thin rectangles, costs a wake of every
// thread. The count for a process that may use `usable` processors (its
// affinity mask and its control group's quota, which the driver does not
// read):
unsigned SoftwareRasterThreads(unsigned usable);
// Sets that count (LP_NUM_THREADS, read once when the first display is
// opened, by that rasteriser only) unless the user chose one; call before the
// application object exists.
void LimitSoftwareRasterThreads();

}  // namespace Tavro::GPU
