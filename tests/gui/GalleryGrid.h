#pragma once
// A gallery of widgets for screenshots: captioned cells, four to a row.

#include <QString>

class QLabel;
class QGridLayout;
class QSize;
class QWidget;

namespace Tavro::Test {

class GalleryGrid {
public:
  GalleryGrid();
  QWidget* window() const { return m_window; }
  // Adds a cell with its caption in italics above the content.
  void add(const QString& caption, QWidget* content, int span = 1);

private:
  QWidget* m_window;
  QGridLayout* m_grid;
  int m_row = 0;
  int m_col = 0;
};

// A top-level widget drawn into a picture (deleted afterwards), so that
// dialogs sit in the gallery beside the other widgets.
QLabel* galleryPicture(QWidget* window, const QSize& size);

}  // namespace Tavro::Test
