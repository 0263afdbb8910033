/*
 * Collects the commands of a window and turns each into a QAction on that window, so its keys work
 * wherever the focus is in it. Entries are added first; apply() then moves the keys from buttons
 * to actions, creating an action where an entry has none. retranslate() runs after the texts are
 * set in a new language and writes the first key behind the tool tips. The default key table is
 * separate from this list and is shared by all callers.
 */
#include "retouch/window/HotKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QToolButton>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace Tavro::Document::Filters {

namespace {

// A suffix this short, from the blank to the closing parenthesis, is taken
// for an earlier shortcut; a longer one only when its key holds a "+".
constexpr int kShortSuffix = 7;
constexpr const char* kHotkeysContext = "HotkeysUI";

QList<QKeySequence> keys(std::initializer_list<const char*> texts) {
  QList<QKeySequence> out;
  for (const char* t : texts) out << QKeySequence(QString::fromLatin1(t));
  return out;
}

}  // namespace

const QList<HotKeyDefault>& productHotKeys() {
  // Built once, on the first call; the standard Help and Save keys are resolved for the platform
  // at that moment.
  static const QList<HotKeyDefault> kTable = {
      {QT_TRANSLATE_NOOP("HotkeysUI", "Help"), {QKeySequence(QKeySequence::HelpContents)}},
      {QT_TRANSLATE_NOOP("HotkeysUI", "Run"), keys({"Ctrl+R"})},
      {QT_TRANSLATE_NOOP("HotkeysUI", "Apply Image"), {QKeySequence(QKeySequence::Save)}},
      {QT_TRANSLATE_NOOP("HotkeysUI", "Zoom In"), keys({"+", "Ctrl++", "=", "Ctrl+="})},
      {QT_TRANSLATE_NOOP("HotkeysUI", "Zoom Out"), keys({"-", "Ctrl+-", "_", "Ctrl+_"})},
      {QT_TRANSLATE_NOOP("HotkeysUI", "Size down"), keys({"[", "{"})},
      {QT_TRANSLATE_NOOP("HotkeysUI", "Size up"), keys({"]", "}"})},
      {QT_TRANSLATE_NOOP("HotkeysUI", "Undo"), keys({"Ctrl+Z"})},
      {QT_TRANSLATE_NOOP("HotkeysUI", "Redo"), keys({"Ctrl+Y"})},
      {QT_TRANSLATE_NOOP("HotkeysUI", "Zoom"), keys({"Z"})},
  };
  return kTable;
}

QList<QKeySequence> productHotKeysOf(const char* name) {
  for (const HotKeyDefault& d : productHotKeys())
    if (qstrcmp(d.name, name) == 0) return d.keys;
  return {};
}

void HotKeys::add(const char* name, QObject* object, QAction* action) {
  Entry e;
  e.object = object;
  e.action = action;
  e.name = name;
  // Copies the keys the action has now, so shortcuts given to it later are not noticed and apply()
  // would overwrite them.
  if (action) e.keys = action->shortcuts();
  e.defaultKeys = e.keys;
  m_entries.append(e);
}

void HotKeys::add(const char* name, QObject* object, const QList<QKeySequence>& keys, QObject* receiver,
                  std::function<void()> command) {
  Entry e;
  e.object = object;
  e.name = name;
  e.keys = keys;
  e.defaultKeys = keys;
  e.receiver = receiver;
  e.command = std::move(command);
  m_entries.append(e);
}

void HotKeys::apply(QWidget* window) {
  for (Entry& e : m_entries) {
    if (e.action) {
      // A key held by both the button and the action would be ambiguous to Qt, and neither would
      // fire.
      if (auto* button = qobject_cast<QToolButton*>(e.object))
        button->setShortcut(QKeySequence());
      else if (auto* action = qobject_cast<QAction*>(e.object))
        action->setShortcuts(QList<QKeySequence>());
      // Comes after the clearing, because object and action may be the same QAction, which would
      // otherwise end up without keys.
      e.action->setShortcuts(e.keys);
      window->addAction(e.action);
      continue;
    }
    if (auto* action = qobject_cast<QAction*>(e.object)) {
      action->setShortcuts(e.keys);
      window->addAction(action);
      continue;
    }
    if (auto* button = qobject_cast<QToolButton*>(e.object)) {
      button->setShortcut(QKeySequence());
      if (!e.receiver) {
        e.receiver = button;
        e.command = [button] { button->click(); };
      }
    }
    // The new action is kept in the entry, so a second apply() takes the first branch and does not
    // create another.
    auto* action = new QAction(window);
    e.action = action;
    // The receiver is the connection's context, so the link ends when it is destroyed. The command
    // is copied, which keeps it valid after the list is cleared.
    if (e.receiver && e.command)
      QObject::connect(action, &QAction::triggered, e.receiver.data(), [c = e.command] { c(); });
    action->setShortcuts(e.keys);
    window->addAction(action);
  }
}

void HotKeys::retranslate() {
  for (Entry& e : m_entries) {
    if (auto* button = qobject_cast<QToolButton*>(e.object)) {
      // Reads back the tip that may already carry a suffix; the old one is stripped first, so
      // repeated calls do not pile them up.
      const QString tip = toolTipWithShortcut(button->toolTip(), e.keys);
      button->setToolTip(tip);
      if (e.action) {
        e.action->setToolTip(tip);
        e.action->setStatusTip(button->statusTip());
      }
    } else if (auto* action = qobject_cast<QAction*>(e.object)) {
      action->setToolTip(toolTipWithShortcut(action->text(), e.keys));
    } else if (!e.object && e.action && e.name) {
      e.action->setText(QCoreApplication::translate(kHotkeysContext, e.name));
    }
  }
}

QString HotKeys::toolTipWithShortcut(const QString& text, const QList<QKeySequence>& keys) {
  QString out = text;
  const int i = out.lastIndexOf(QLatin1String(" ("));
  if (i > 0) {
    // "Run (Ctrl+R)" has its blank at 3 and its parenthesis at 11: too long for a short suffix,
    // but the plus at 9 lies between, so "Run" remains. "Zoom (Z)" is cut for its length of 3,
    // while "Brush (soft edge)" stays whole.
    const int j = out.lastIndexOf(QLatin1Char(')'));
    const int k = out.lastIndexOf(QLatin1Char('+'));
    if (j > i && (j - i < kShortSuffix || (i < k && k < j))) out.truncate(i);
  }
  if (!keys.isEmpty())
    out += QStringLiteral(" (%1").arg(keys.first().toString(QKeySequence::NativeText)) + QLatin1Char(')');
  return out;
}

}  // namespace Tavro::Document::Filters
