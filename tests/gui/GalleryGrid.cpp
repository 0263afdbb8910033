/*
 * Fills a window with captioned cells, four columns to a row, and turns whole windows into
 * pictures that can go into such cells.
 */
#include "GalleryGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace Tavro::Test {

namespace {
constexpr int kColumns = 4;
}

GalleryGrid::GalleryGrid() : m_window(new QWidget), m_grid(new QGridLayout(m_window)) {}

void GalleryGrid::add(const QString& caption, QWidget* content, int span) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* label = new QLabel(caption);
  QFont small = label->font();
  small.setItalic(true);
  label->setFont(small);
  layout->addWidget(label);
  layout->addWidget(content);
  layout->addStretch();
  m_grid->addWidget(box, m_row, m_col, 1, span);
  m_col += span;
  // Spans of 1 and 3 bring the column to 4, so the next cell opens a new row.
  if (m_col >= kColumns) {
    m_col = 0;
    ++m_row;
  }
}

QLabel* galleryPicture(QWidget* window, const QSize& size) {
  window->resize(size);
  // A window that was never shown has to be polished and laid out by hand before grabbing.
  window->ensurePolished();
  if (window->layout()) window->layout()->activate();
  auto* label = new QLabel;
  label->setPixmap(window->grab());
  // The label keeps its own pixmap; the caller's window must be on the heap and is gone
  // afterwards.
  delete window;
  return label;
}

}  // namespace Tavro::Test
