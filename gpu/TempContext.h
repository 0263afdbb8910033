#pragma once
// A throw-away GL context on a tiny window of one screen, current while it
// lives; the context current before it comes back when it goes.

#include <QWindow>

#include <memory>

typedef struct _XDisplay Display;

namespace Tavro::GPU {

class QGLTempContext : public QWindow {
public:
  explicit QGLTempContext(QScreen* screen);
  ~QGLTempContext() override;

  Display* display = nullptr;
  void* context = nullptr;        // GLXContext
  unsigned long oldDrawable = 0;  // GLXDrawable
  void* oldContext = nullptr;     // GLXContext
};

// The temporary context of a screen, made current; null (reported) when it
// cannot be made.
std::unique_ptr<QGLTempContext> CreateTempContext(int screen);

}  // namespace Tavro::GPU
