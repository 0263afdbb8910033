#pragma once
// The keyboard shortcuts of one product window: each entry becomes a
// window-wide action, the shortcut is kept out of the buttons themselves,
// and the first shortcut is written in parentheses behind the tool tips
// whenever the interface language changes. The window owns its list, so a
// second window in the same process starts from an empty one.

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace Tavro::Document::Filters {

// A command of the product window with the keys it has until the user
// changes them; the name is untranslated (context "HotkeysUI").
struct HotKeyDefault {
  const char* name;
  QList<QKeySequence> keys;
};

// The product window's commands with keys, in the order the window lists
// them; the window's shortcuts and the help page are made from it.
const QList<HotKeyDefault>& productHotKeys();
// The keys of the named command of that list; none for another name.
QList<QKeySequence> productHotKeysOf(const char* name);

class HotKeys {
public:
  struct Entry {
    QPointer<QObject> object;
    QPointer<QAction> action;
    // Untranslated command name (context "HotkeysUI").
    const char* name = nullptr;
    QList<QKeySequence> keys;
    QList<QKeySequence> defaultKeys;
    // The command runs while its receiver lives.
    QPointer<QObject> receiver;
    std::function<void()> command;
  };

  // A button and the action that fires its command; the keys are the action's.
  void add(const char* name, QObject* object, QAction* action);
  // An object (or none) whose command is a receiver's, with its keys; a
  // button without a command clicks itself.
  void add(const char* name, QObject* object, const QList<QKeySequence>& keys, QObject* receiver,
           std::function<void()> command);

  // Makes every entry's action window-wide (at the end of the window's construction).
  void apply(QWidget* window);
  // Tool tips with their shortcut, and the names of created actions.
  void retranslate();
  void clear() { m_entries.clear(); }

  const QList<Entry>& entries() const { return m_entries; }

  // The text without an earlier shortcut suffix, then " (<first key>)"
  // when there is a key.
  static QString toolTipWithShortcut(const QString& text, const QList<QKeySequence>& keys);

private:
  QList<Entry> m_entries;
};

}  // namespace Tavro::Document::Filters
