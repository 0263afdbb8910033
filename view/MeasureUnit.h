#pragma once
// The seven measuring units the view shares (rulers, grid, origin readout,
// pointer panel) and the conversion between them for one image axis.

#include <QString>

#include <cstdint>

namespace Tavro::DataView {

struct MeasureUnit {
  const char* shortName;
  const char* name;
  double millimetres;  // per unit; 0 for the units that depend on the image
  int32_t decimals;    // shown and kept after a conversion
  double step;
};

enum MeasureUnitIndex : int {
  kUnitPixels = 0,
  kUnitInches = 1,
  kUnitMillimetres = 2,
  kUnitCentimetres = 3,
  kUnitPoints = 4,
  kUnitPicas = 5,
  kUnitPercent = 6,
  kUnitCount = 7
};

// Records are told apart by address: conversions compare pointers with the
// pixels and the percent entries.
extern const MeasureUnit measureUnits[kUnitCount];

QString UnitName(int index);
QString UnitShortName(const QString& shortName);
// value in unit from, in unit to; extent is the image's size along the axis
// (for percent), dpi the document's pixels per inch along it.
double ConvertUnits(const MeasureUnit* from, const MeasureUnit* to, int extent, double value, double dpi);

}  // namespace Tavro::DataView
