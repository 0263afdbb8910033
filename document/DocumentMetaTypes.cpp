/*
 * Registers the document types by name with Qt at run time, once per process.
 */
#include "document/DocumentMetaTypes.h"

namespace Tavro::Document {

namespace {

bool registerAll() {
  // Qt finds a type by this string when it resolves queued signal arguments, so it has to match
  // the qualified spelling used there.
  qRegisterMetaType<MetaData>("Tavro::Document::MetaData");
  qRegisterMetaType<MetaDataSection>("Tavro::Document::MetaDataSection");
  qRegisterMetaType<LayerGroup>("Tavro::Document::LayerGroup");
  qRegisterMetaType<AdjustLayer>("Tavro::Document::AdjustLayer");
  qRegisterMetaType<RasterLayer>("Tavro::Document::RasterLayer");
  qRegisterMetaType<ShapesLayer>("Tavro::Document::ShapesLayer");
  qRegisterMetaType<TextLayer>("Tavro::Document::TextLayer");
  qRegisterMetaType<TextOnPathLayer>("Tavro::Document::TextOnPathLayer");
  qRegisterMetaType<DocumentData>("Tavro::Document::DocumentData");
  qRegisterMetaType<DocumentData::ptr_t>("Tavro::Document::DocumentData::ptr_t");
  qRegisterMetaType<LayerCombiner>("Tavro::Document::LayerCombiner");
  return true;
}

}  // namespace

void registerDocumentMetaTypes() {
  // A function-local static is initialised exactly once, even with concurrent callers;
  // registerAll() returns a value just to serve as its initialiser.
  static const bool done = registerAll();
  (void)done;
}

}  // namespace Tavro::Document
