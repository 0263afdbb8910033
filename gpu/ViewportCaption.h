#pragma once
// The caption of a fast viewport: one line of text with a soft dark halo,
// rendered once per change of text, look or screen scale into an image shape
// of a decoration of its own, which the viewport draws, and placed by that
// decoration's transform.

#include "gpu/Decoration.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace Tavro::GPU {

class FastViewport;

class ViewportCaption {
public:
  struct sStyle {
    int alignment = Qt::AlignHCenter | Qt::AlignTop;
    int marginX = 10;
    int marginY = 2;
    QColor color;
    QFont font;
    bool operator==(const sStyle& o) const {
      return alignment == o.alignment && marginX == o.marginX && marginY == o.marginY && color == o.color &&
             font == o.font;
    }
  };

  // The viewport it is the caption of: its pixel ratio and size, and the
  // decorations it draws, which the caption joins once it shows.
  explicit ViewportCaption(FastViewport* viewport);
  ViewportCaption(const ViewportCaption&) = delete;
  ViewportCaption& operator=(const ViewportCaption&) = delete;

  // A null text shows no caption.
  void SetText(const QString& text);
  QString Text() const { return m_text; }
  void SetStyle(const sStyle& style);
  sStyle Style() const { return m_style; }
  // Places it in the viewport by the style's alignment and margins.
  void Place();
  // Renders it again when the screen's scale is not the one it was
  // rendered at.
  void FitToScreen();
  Decoration& Shape() { return m_decoration; }

private:
  void Render();

  FastViewport* m_viewport;
  sStyle m_style;
  QString m_text;
  Decoration m_decoration;
  // Device pixels per viewport pixel the image was rendered at.
  double m_ratio = 1.0;
};

}  // namespace Tavro::GPU
