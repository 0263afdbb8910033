#pragma once
// The window that shows a document. Stand-in with the assistant, the
// progress place and the signals the workspace connects; the view brings
// the viewports, tools and filters.

#include "view/InternalAssistant.h"

#include <QWidget>

class QVBoxLayout;

namespace Tavro::DataView {

class AbstractFilter;
class Navigator;

class ImageWindow : public QWidget {
  Q_OBJECT
public:
  explicit ImageWindow(QWidget* parent = nullptr);
  ~ImageWindow() override;

  InternalAssistant* Assistant() { return &m_assistant; }
  // Puts the widget into the progress place (null removes it) and shows it
  // after the delay.
  void SetProgressWidget(QWidget* widget, int delayMs);
  QWidget* ProgressWidget() const { return m_progress; }

  // Detaches the previous filter (withdrawing the navigator it was told),
  // attaches the new one and tells it a shown navigator.
  void SetFilter(AbstractFilter* filter);
  AbstractFilter* Filter() const { return m_filter; }
  void SetNavigator(Navigator* navigator) { m_navigator = navigator; }
  Navigator* GetNavigator() const { return m_navigator; }

signals:
  void EffectSchemeChanged(int effect);
  void SetBaseImage();
  void ImageZoomed(double zoom);

private:
  InternalAssistant m_assistant;
  QVBoxLayout* m_layout;
  QWidget* m_progress = nullptr;
  AbstractFilter* m_filter = nullptr;
  Navigator* m_navigator = nullptr;
};

}  // namespace Tavro::DataView
