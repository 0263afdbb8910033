# The gradient filler, one unit per plane type, each with the four mask types.
brisel_type_units(units document/GradientFiller TYPES U8 U16 F32 F64 INCLUDES document/layers/GradientFillerImpl.h
  LINES "namespace Tavro::Document::Private {"
        "template class GradientFiller<DataStorage::kTypeU8, DataStorage::kType@T@>;"
        "template class GradientFiller<DataStorage::kTypeU16, DataStorage::kType@T@>;"
        "template class GradientFiller<DataStorage::kTypeF32, DataStorage::kType@T@>;"
        "template class GradientFiller<DataStorage::kTypeF64, DataStorage::kType@T@>;"
        "}  // namespace Tavro::Document::Private")
target_sources(${dir} PRIVATE ${units})
