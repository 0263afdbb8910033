#pragma once
// The document's value types as the meta-type system knows them, so that
// they can travel in queued signals and variants.

#include "document/DocumentData.h"
#include "document/MetaData.h"
#include "document/MetaDataSection.h"
#include "document/combiner/LayerCombiner.h"
#include "document/layers/AdjustLayer.h"
#include "document/layers/LayerGroup.h"
#include "document/layers/RasterLayer.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Tavro::Document::MetaData)
Q_DECLARE_METATYPE(Tavro::Document::MetaDataSection)
Q_DECLARE_METATYPE(Tavro::Document::LayerGroup)
Q_DECLARE_METATYPE(Tavro::Document::AdjustLayer)
Q_DECLARE_METATYPE(Tavro::Document::RasterLayer)
Q_DECLARE_METATYPE(Tavro::Document::ShapesLayer)
Q_DECLARE_METATYPE(Tavro::Document::TextLayer)
Q_DECLARE_METATYPE(Tavro::Document::TextOnPathLayer)
Q_DECLARE_METATYPE(Tavro::Document::DocumentData)
Q_DECLARE_METATYPE(Tavro::Document::DocumentData::ptr_t)
Q_DECLARE_METATYPE(Tavro::Document::LayerCombiner)

namespace Tavro::Document {

// Registers the types above under their qualified names; the first call in
// the process does the work, later calls return at once. Thread-safe.
void registerDocumentMetaTypes();

}  // namespace Tavro::Document
