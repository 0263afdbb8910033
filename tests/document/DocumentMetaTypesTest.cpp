/*
 * Checks that creating a WorkSpace makes the document types known to Qt's meta-type system under
 * their full names. A table pairs each name with the type it must stand for, and the tests look
 * the names up at run time, then create, copy and store values through the ids found. The registry
 * belongs to the process and not to a workspace, so ids must stay the same from one workspace to
 * the next.
 */
#include "document/DocumentMetaTypes.h"
#include "document/WorkSpace.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace {

using namespace Tavro::Document;

// The id is held as a function because qMetaTypeId registers the type when called; plain values
// would register the types while the table is being built, before a workspace exists.
struct MetaTypeCase {
  const char* name;
  std::function<int()> declaredId;
  std::size_t size;
};

// Every name the workspace registers, with the type it must stand for.
const MetaTypeCase kCases[] = {
    {"Tavro::Document::MetaData", [] { return qMetaTypeId<MetaData>(); }, sizeof(MetaData)},
    {"Tavro::Document::MetaDataSection", [] { return qMetaTypeId<MetaDataSection>(); }, sizeof(MetaDataSection)},
    {"Tavro::Document::LayerGroup", [] { return qMetaTypeId<LayerGroup>(); }, sizeof(LayerGroup)},
    {"Tavro::Document::AdjustLayer", [] { return qMetaTypeId<AdjustLayer>(); }, sizeof(AdjustLayer)},
    {"Tavro::Document::RasterLayer", [] { return qMetaTypeId<RasterLayer>(); }, sizeof(RasterLayer)},
    {"Tavro::Document::ShapesLayer", [] { return qMetaTypeId<ShapesLayer>(); }, sizeof(ShapesLayer)},
    {"Tavro::Document::TextLayer", [] { return qMetaTypeId<TextLayer>(); }, sizeof(TextLayer)},
    {"Tavro::Document::TextOnPathLayer", [] { return qMetaTypeId<TextOnPathLayer>(); }, sizeof(TextOnPathLayer)},
    {"Tavro::Document::DocumentData", [] { return qMetaTypeId<DocumentData>(); }, sizeof(DocumentData)},
    {"Tavro::Document::DocumentData::ptr_t", [] { return qMetaTypeId<DocumentData::ptr_t>(); },
     sizeof(DocumentData::ptr_t)},
    {"Tavro::Document::LayerCombiner", [] { return qMetaTypeId<LayerCombiner>(); }, sizeof(LayerCombiner)},
};

TEST(DocumentMetaTypes, AWorkSpaceRegistersEveryNameForItsType) {
  WorkSpace ws(3, false);
  for (const MetaTypeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const int id = QMetaType::type(c.name);
    // An unregistered name gives UnknownType. Stop here, since the size of an unknown type says
    // nothing.
    ASSERT_NE(id, int(QMetaType::UnknownType));
    EXPECT_EQ(id, c.declaredId());
    EXPECT_EQ(std::size_t(QMetaType::sizeOf(id)), c.size);
  }
}

TEST(DocumentMetaTypes, ASecondWorkSpaceKeepsTheIds) {
  std::vector<int> first;
  {
    // The inner block destroys the first workspace before the second is made, so the ids must
    // outlive the one that registered them.
    WorkSpace ws(3, false);
    for (const MetaTypeCase& c : kCases) first.push_back(QMetaType::type(c.name));
  }
  WorkSpace again(3, false);
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(QMetaType::type(kCases[i].name), first[i]) << kCases[i].name;
}

TEST(DocumentMetaTypes, ALayerCopiedByValueKeepsItsKindAndName) {
  WorkSpace ws(3, false);
  RasterLayer layer;
  layer.SetName(QStringLiteral("Portrait"));
  const int id = QMetaType::type("Tavro::Document::RasterLayer");
  // Copy-constructs a RasterLayer from the address given, knowing the type by its id alone.
  void* copy = QMetaType::create(id, &layer);
  ASSERT_NE(copy, nullptr);
  auto* raster = static_cast<RasterLayer*>(copy);
  EXPECT_EQ(raster->Kind(), uint32_t(Layer::kRaster));
  EXPECT_EQ(raster->name(), QStringLiteral("Portrait"));
  // The tag identifies the object, so a copy takes a new one while kind and name carry over.
  EXPECT_NE(raster->tag(), layer.tag());
  // The copy has no other owner; destroying it by the same id runs the right destructor.
  QMetaType::destroy(id, copy);
}

TEST(DocumentMetaTypes, ADocumentHolderTravelsInAVariantWithoutACopy) {
  WorkSpace ws(3, false);
  DocumentData::ptr_t doc(new DocumentData);
  const QVariant v = QVariant::fromValue(doc);
  EXPECT_EQ(v.userType(), QMetaType::type("Tavro::Document::DocumentData::ptr_t"));
  // The variant copies the holder and not the document, so the same pointer comes back.
  EXPECT_EQ(v.value<DocumentData::ptr_t>().get(), doc.get());
}

}  // namespace
