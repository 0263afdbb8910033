#pragma once
// The view of an image window as the compositor reads it: the zoom of the
// image and the visible part of the image in image pixels. Minimal recording
// form until the viewport arrives: owners set both values.

namespace Tavro::GPU {

class FastViewport {
public:
  struct RectD {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };

  double ImageZoom() const { return m_zoom; }
  // The visible area in image pixels; empty (x1 <= x0) when nothing shows.
  RectD MapViewportToImage() const { return m_visible; }

  void SetImageZoom(double zoom) { m_zoom = zoom; }
  void SetVisibleImageRect(const RectD& r) { m_visible = r; }

private:
  double m_zoom = 1.0;
  RectD m_visible;
};

}  // namespace Tavro::GPU
