// The product window's keyboard: its shortcut list and the keys that make
// the brush of the current tool smaller or larger.

#include "retouch/window/PluginUI.h"

#include "gui/PowerParam.h"
#include "gui/TavroParam.h"
#include "retouch/filter/Brisel.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/window/ProductActions.h"

#include <QAction>
#include <QKeySequence>
#include <QSpinBox>
#include <QToolButton>

namespace {
// One press of a brush-size key changes the size by this much.
constexpr int kBrushSizeStep = 4;
}  // namespace

void PluginUI::registerHotKeys() {
  using Tavro::Document::Filters::productHotKeysOf;
  m_hotKeys.clear();
  // The commands of buttons that fire an action take the table's keys onto
  // the action.
  const struct {
    const char* name;
    QToolButton* button;
    QAction* action;
  } bound[] = {{QT_TRANSLATE_NOOP("HotkeysUI", "Help"), btnHelp, m_actions->helpAction()},
               {QT_TRANSLATE_NOOP("HotkeysUI", "Run"), btnRun, m_actions->runAction()},
               {QT_TRANSLATE_NOOP("HotkeysUI", "Apply Image"), btnOK, m_actions->applyAction()}};
  for (const auto& b : bound) {
    b.action->setShortcuts(productHotKeysOf(b.name));
    m_hotKeys.add(b.name, b.button, b.action);
  }
  const struct {
    const char* name;
    QToolButton* button;
    void (PluginUI::*command)();
  } commands[] = {{QT_TRANSLATE_NOOP("HotkeysUI", "Zoom In"), nullptr, &PluginUI::zoomIn},
                  {QT_TRANSLATE_NOOP("HotkeysUI", "Zoom Out"), nullptr, &PluginUI::zoomOut},
                  {QT_TRANSLATE_NOOP("HotkeysUI", "Size down"), nullptr, &PluginUI::keyBraceLeft},
                  {QT_TRANSLATE_NOOP("HotkeysUI", "Size up"), nullptr, &PluginUI::keyBraceRight},
                  {QT_TRANSLATE_NOOP("HotkeysUI", "Undo"), btnUndo, &PluginUI::doUndo},
                  {QT_TRANSLATE_NOOP("HotkeysUI", "Redo"), btnRedo, &PluginUI::doRedo}};
  for (const auto& c : commands) {
    const auto command = c.command;
    m_hotKeys.add(c.name, c.button, productHotKeysOf(c.name), this, [this, command] { (this->*command)(); });
  }
  const auto zoom = m_brisel->m_tools.find(Tavro::Document::Filters::kToolZoom);
  if (zoom != m_brisel->m_tools.end() && zoom->second.action) {
    QAction* action = zoom->second.action;
    action->setShortcuts(productHotKeysOf(QT_TRANSLATE_NOOP("HotkeysUI", "Zoom")));
    m_hotKeys.add(QT_TRANSLATE_NOOP("HotkeysUI", "Zoom"), action, action);
  }
}

void PluginUI::keyBraceLeft() {
  stepBrushSize(-kBrushSizeStep);
}

void PluginUI::keyBraceRight() {
  stepBrushSize(kBrushSizeStep);
}

void PluginUI::stepBrushSize(int delta) {
  if (!m_brisel || !m_brisel->panel()) return;
  const Tavro::Document::Filters::ToolEntry* tool = m_brisel->checkedTool();
  if (!tool) return;
  const Tavro::Document::Filters::ToolControls& controls = m_brisel->panel()->toolControls();
  for (const Tavro::Document::Filters::OptionBinding& b : tool->options) {
    if (b.control != controls.penSize && b.control != controls.patchSize) continue;
    auto* power = qobject_cast<PowerParam*>(b.control);
    auto* param = qobject_cast<TavroParam*>(b.control);
    QSpinBox* spin = power ? power->spinBox() : param ? param->spinBox() : nullptr;
    if (!spin) return;
    const int size = spin->value();
    if (delta < 0 ? size <= spin->minimum() : size >= spin->maximum()) return;
    spin->setValue(size + delta);  // the spin box clamps to its range
    // The row reports the new size as at the end of typing.
    if (power) power->ParamBoxEndEditing();
    if (param) param->ParamBoxEndEditing();
    return;
  }
}
