/*
 * Copies a layer's two blend ranges and writes them to settings as one nested group per range.
 */
#include "document/combiner/LayerCombinerFilter.h"

#include "core/SettingsGroup.h"

namespace Tavro::Document {

namespace {

// The bounds are 8-bit fields, so each is widened to int and stored as a number, 255 rather than a
// character type.
void saveRange(Tavro::SettingsGroupRW group, const BlendIfRange& r) {
  group.setValue(QStringLiteral("MinBeg"), int(r.MinBeg));
  group.setValue(QStringLiteral("MinEnd"), int(r.MinEnd));
  group.setValue(QStringLiteral("MaxBeg"), int(r.MaxBeg));
  group.setValue(QStringLiteral("MaxEnd"), int(r.MaxEnd));
}

}  // namespace

LayerCombinerFilter::LayerCombinerFilter() = default;

// QObject cannot be copied, so both bases start afresh: the copy has its own reference count and
// no parent or connections, and only the ranges carry over.
LayerCombinerFilter::LayerCombinerFilter(const LayerCombinerFilter& other)
    : QObject(),
      Tavro::RefCounted<Tavro::MultiThreadedLocks>(),
      ThisLayer(other.ThisLayer),
      UnderlyingLayer(other.UnderlyingLayer) {}

LayerCombinerFilter::~LayerCombinerFilter() = default;

void LayerCombinerFilter::Save(Tavro::SettingsGroupRW& group) const {
  const Tavro::SettingsGroupRW filter = group.group(QStringLiteral("CombinerFilter"));
  saveRange(filter.group(QStringLiteral("ThisLayer")), ThisLayer);
  saveRange(filter.group(QStringLiteral("UnderlyingLayer")), UnderlyingLayer);
}

}  // namespace Tavro::Document
