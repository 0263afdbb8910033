#include "style/FakeEnabledScope.h"

#include "style/StyleHelpers.h"

namespace Tavro::Style {

FakeEnabledScope::FakeEnabledScope(const QStyleOption* option, const QWidget* widget) {
  if (!option || !widget || (option->state & QStyle::State_Enabled) || !isFakeDisabled(widget)) return;
  // The option belongs to the caller for the length of the call; it is
  // changed in place and restored before the call returns.
  m_option = const_cast<QStyleOption*>(option);
  m_state = m_option->state;
  m_group = m_option->palette.currentColorGroup();
  m_option->state |= QStyle::State_Enabled;
  if (m_group == QPalette::Disabled) m_option->palette.setCurrentColorGroup(QPalette::Active);
}

FakeEnabledScope::~FakeEnabledScope() {
  if (!m_option) return;
  m_option->state = m_state;
  m_option->palette.setCurrentColorGroup(m_group);
}

}  // namespace Tavro::Style
