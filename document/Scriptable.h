#pragma once
// Base of every object of the document model: a Qt object shared between
// threads and undo steps through counted holders, copied only when a shared
// instance is about to change, and able to save its state to settings.
// Scriptables hold no connections or timers: the last holder may release
// one on any thread.

#include "core/RefCounted.h"

#include <QObject>

namespace Tavro {
class SettingsGroupRO;
class SettingsGroupRW;
}  // namespace Tavro

namespace Tavro::Document {

class BaseAutomationUI;

class Scriptable : public QObject, public Tavro::RefCounted<Tavro::MultiThreadedLocks>, public Tavro::Tagged {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<Scriptable>;

  Scriptable();
  Scriptable(const Scriptable& other);
  ~Scriptable() override;

  // A new heap copy made with the copy constructor; no holders yet.
  virtual Scriptable* Clone() const = 0;
  // A property panel bound to this object, without a parent; null when none.
  virtual BaseAutomationUI* CreatePropertyUI();
  virtual void Save(Tavro::SettingsGroupRW& group) const;
  virtual void Load(const Tavro::SettingsGroupRO& group);
};

}  // namespace Tavro::Document
