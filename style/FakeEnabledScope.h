#pragma once
// While a drawing call lasts, a fake-disabled widget's option reads as
// enabled and its palette's current group as Active; both are put back on
// every way out.

#include <QStyleOption>

class QWidget;

namespace Tavro::Style {

class FakeEnabledScope {
public:
  FakeEnabledScope(const QStyleOption* option, const QWidget* widget);
  ~FakeEnabledScope();
  FakeEnabledScope(const FakeEnabledScope&) = delete;
  FakeEnabledScope& operator=(const FakeEnabledScope&) = delete;
  // Whether the adjustment is in force.
  bool active() const { return m_option != nullptr; }

private:
  QStyleOption* m_option = nullptr;
  QStyle::State m_state;
  QPalette::ColorGroup m_group = QPalette::Active;
};

}  // namespace Tavro::Style
