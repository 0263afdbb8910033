#pragma once
// The object an adjustment layer holds: it processes whatever lies beneath
// the layer. The scene graph asks what it needs (colour space, alpha,
// working format) and lets it process a copy of the composite below.

#include "document/Scriptable.h"
#include "document/layers/WorkingCaches.h"
#include "storage/CMMInterface.h"
#include "storage/ChannelRegions.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document {

class Layer;

class Adjustment : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<Adjustment>;

  Adjustment* Clone() const override = 0;
  virtual bool SupportsColorSpace(int code) const = 0;
  virtual bool MixesChannels() const { return false; }
  virtual bool ProcessesAlpha() const { return false; }
  virtual void Reset() = 0;
  virtual bool SameResultAs(const Adjustment* previous, const Layer& layer, const Layer* previousLayer) const;
  virtual void WorkingFormat(uint32_t& channels, int& type, Tavro::CMM::ProfilePtr& profile) const;
  virtual void Apply(Tavro::DataStorage::PixelPlane& dst, const Tavro::DataStorage::PixelPlane& src,
                     const Tavro::DataStorage::ChannelRegions& regions, int level, int reserved,
                     WorkingCaches& state) const;
  virtual BaseAutomationUI* CreatePropertyUI(Layer* owner);
  using Scriptable::CreatePropertyUI;
};

}  // namespace Tavro::Document
