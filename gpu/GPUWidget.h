#pragma once
// The widget all GL drawing of the view happens on: it owns one GL context,
// made when shown and destroyed when hidden, drives each repaint through the
// ask / paint / present signals, keeps GL work on its own thread, and shows
// the reason in its area when the card falls short.

#include "gpu/OGL.h"

#include <QColor>
#include <QCursor>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tavro::GPU {

class GPUCaps;
struct sTexture;

struct sCursorEntry {
  bool hadCursor = false;
  QCursor cursor;
};

// The widget's private data: its context record, null while there is none.
struct GPUWidgetPrivate {
  std::unique_ptr<OGL> ogl;
  // Set while the native window is re-created for the context's visual: the
  // hide and show that this causes must not touch the context.
  bool recreatingWindow = false;
  // Creates the context of the record and brings the native window in line
  // with its visual; the record is dropped when creation fails.
  void CreateContext(GPUWidget* q, std::unique_ptr<OGL> record);
};

class GPUWidget : public QWidget {
  Q_OBJECT

public:
  explicit GPUWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~GPUWidget() override;

  bool MakeCurrent();
  void DoneCurrent();
  bool HasGLContext() const;
  GPUCaps* Caps() const;
  int ScreenNumber() const;
  void RequestUpdate();
  void SetAnimationTime(int64_t ms) { animationTime = ms; }
  bool CheckRequiredCaps();
  void CleanupGPUObjects(bool onlyVRAM);
  void PushCursor();
  void PopCursor();
  void RestoreCursor();
  void SetCursor(const QCursor& c) { setCursor(c); }
  void SetBlankCursor();
  void EnablePaintOnScreen();
  void DisablePaintOnScreen();
  // The X window id the context draws on; 0 without a native window.
  unsigned long NativeWindowId() const;
  // The context record; null while there is none.
  OGL* Context() const { return d->ogl.get(); }
  // Runs one ask / paint / present cycle with the context current.
  void PaintFrame();
  // Called by the viewports while they answer the ask: what of the widget
  // (logical pixels) the coming paint changes. Without any rectangle, or
  // once one asks for the whole, the whole widget is presented.
  void AddPresentRect(const QRect& r);
  void PresentWhole() { m_presentWhole = true; }
  // Device pixels per logical pixel of the screen the widget is on: 2 on a
  // doubled screen, fractional (1.25, 1.5, 1.75) on a scaled one.
  double PixelRatio() const;
  // The widget's native window in device pixels: its logical size scaled
  // and rounded as the window system was asked to make it.
  QSize DeviceSize() const;
  // The device pixels a rectangle of the widget (logical pixels) touches,
  // y down: its edges scaled, the start rounded down and the end up.
  QRect DeviceCover(const QRect& r) const;
  // What the last presented frame put on the screen, in logical pixels.
  const std::vector<QRect>& LastPresented() const { return m_lastPresented; }
  // Grows whenever the buffer drawn into may stop holding what the screen
  // shows (a whole double-buffered frame swapped, a new context): what was
  // drawn before is then drawn again before parts of it go to the screen on
  // their own.
  uint64_t PresentSerial() const { return m_presentSerial; }

  QPaintEngine* paintEngine() const override { return nullptr; }

  sGLPixelFormat format;
  bool forceRepaint = true;
  OGL* currentContext = nullptr;
  GPUCaps* currentCaps = nullptr;
  int64_t animationTime = 0;
  sTexture* programPattern = nullptr;
  QColor programColour;
  float fillDepth = 0.0f;
  std::vector<sCursorEntry> cursorStack;

signals:
  void ResizeGPU(int w, int h);
  void VisibleChanged(bool show);
  void ScreenChanged();
  void CleanupGPU(bool onlyVRAM_Objects);
  void TestPaintGPU(bool forceRepaint, int* paints, int* present);
  void PaintGPU();
  // A frame went to the screen (LastPresented says where).
  void FramePresented();

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  virtual void RepaintGPU();

private:
  friend struct GPUWidgetPrivate;
  void handleShow();
  void handleHide();
  std::unique_ptr<GPUWidgetPrivate> d;
  bool m_exposedRepaint = false;
  bool m_presentWhole = false;
  std::vector<QRect> m_presentRects;
  std::vector<QRect> m_lastPresented;
  uint64_t m_presentSerial = 0;
};

// The fixed-function default state every drawing routine starts from.
void ResetGLState(GPUWidget* widget, bool ignored);

}  // namespace Tavro::GPU
