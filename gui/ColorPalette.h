#pragma once
// The hue and lightness field the user picks colours from with an
// eye-dropper cursor: hue left to right, lightness from white at the top to
// black at the bottom, full saturation. The field is drawn from two cached
// images (colour as the monitor shows it, and grey for the disabled state),
// rebuilt only when the size, frame, margin or style changes.

#include "gui/ColorFrame.h"
#include "storage/ColorExchange.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

namespace Tavro::GUI {

class ColorPalette : public QWidget {
  Q_OBJECT
public:
  explicit ColorPalette(QWidget* parent = nullptr);
  ~ColorPalette() override;

  void setFrame(const ColorFrame& frame);
  ColorFrame frame() const;
  void setLightnessMargin(float margin);
  // Field coordinates; false outside the field.
  bool colorAt(int x, int y, DataStorage::ColorExchange* out) const;

  int cellSize() const { return m_cellSize; }
  int horizontalInset() const;
  int verticalInset() const;
  const DataStorage::ColorExchange& current() const { return m_current; }
  bool cacheValid() const { return m_cacheRect.isValid(); }
  const QImage& colorImage() const { return m_colorImage; }
  const QImage& greyImage() const { return m_greyImage; }

  // The lightness of row y of a field h rows high.
  static float rowLightness(int y, int h, float margin);
  // Fills the field images for a size (the colour one converted through
  // the processing object when there is one).
  static void buildField(QImage& colour, QImage& grey, int w, int h, float margin,
                         const CMM::cProcessing::ptr_t& processing);

signals:
  void colorSelected(Tavro::DataStorage::ColorExchange color);
  void colorFinished(Tavro::DataStorage::ColorExchange color);
  void colorHoverEnter(Tavro::DataStorage::ColorExchange color);
  void colorHoverLeave();

protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void updateLayout();
  void rebuildImages();
  bool hit(const QPointF& pos, DataStorage::ColorExchange* out) const;
  static int computeCellSize();

  QCursor m_eyedropperCursor;
  QImage m_colorImage;
  QImage m_greyImage;
  QRect m_cacheRect;
  ColorFrame m_frame;
  int m_cellSize = 0;
  float m_lightnessMargin = 0;
  DataStorage::ColorExchange m_current;
};

}  // namespace Tavro::GUI
