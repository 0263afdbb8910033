#pragma once
// The retouch filter's settings for one run, and their conversion to and
// from the parameter tree the master sends and gets back as INFO text.

#include <QColor>
#include <QRgb>
#include <QString>

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tavro::Document::Filters {

struct BriselParams {
  int32_t baseBlur = 15;                         // kSSm
  int32_t detailBlur = 0;                        // kSDe
  int32_t bigSpotBlur = 0;                       // kSBi
  int32_t noiseAmount = 0;                       // kSNs
  bool smoothingOn = true;                       // not in the tree
  float smoothFade = 1.0f;                       // kSMO, panel value / 100
  float maskingFuzziness = 1.0f;                 // kMFu, panel value / 100
  float maskingLatitude = 0.5f;                  // kMLa, panel value / 100
  float maskingFeathering = 2.0f;                // kMFe, panel value / 100 * 5 + 0.5
  int32_t maskingMethod = 1;                     // kMAu: 1 automatic, 2 manual
  QRgb maskingToneColor1 = 0xFFE6C8B4u;          // kMC1; alpha 0 means no colour
  QRgb maskingToneColor2 = 0;                    // kMC2
  QRgb maskingToneColor3 = 0;                    // kMC3
  int32_t correctSharpness = 0;                  // kESh
  int32_t correctBrightness = 0;                 // kEBr
  int32_t correctContrast = 0;                   // kECo
  int32_t correctHue = 0;                        // kEHu
  int32_t correctSaturation = 0;                 // kESa
  int32_t glowIntensity = 0;                     // kGOp; 0 switches the glow off
  int32_t glowRadius = 15;                       // not in the tree
  QColor vignetteColor = QColor(255, 255, 255);  // kVCo
  int32_t vignetteAmount = 0;                    // kVAm; 0 switches the vignette off
  int32_t vignetteDistance = 50;                 // kVMi
  int32_t vignetteShape = 0;                     // kVRn
  int32_t vignetteSmoothing = 35;                // kVFe
  int32_t vignetteShiftX = 0;                    // kVSH
  int32_t vignetteShiftY = 0;                    // kVSV
};

bool operator==(const BriselParams& a, const BriselParams& b);
inline bool operator!=(const BriselParams& a, const BriselParams& b) {
  return !(a == b);
}

// An item of the tree that could not be read as it stands.
struct ParamNote {
  size_t item = 0;    // its place among the root's children, from 0
  std::string child;  // the child it is about ("n", "v"), empty for the item as a whole
  std::string text;   // what is wrong and what is done instead
};

// Resets the record, then reads every item of the tree; values are clamped
// to the panel ranges. A whole-number value may be written in any plain
// decimal form (20, +20, 20.0, 2e1, 200e-1). An item that cannot be read
// costs only itself: a value that is no whole number (or no tone colour
// text), or a missing value, leaves the field as it was (its initial value
// unless an earlier item set it); an item without a name, or with a name
// that is no parameter, is skipped. A value that reads but not as written
// (90.0 as 90) or lies outside its range (and is clamped) is used. Each such
// item is noted in notes when they are asked for; else the ones that lose
// a value are logged at the critical level.
void readParams(BriselParams& params, const boost::property_tree::ptree& tree, std::vector<ParamNote>* notes = nullptr);
// Appends the record's items; the caller clears the tree first.
void writeParams(const BriselParams& params, boost::property_tree::ptree& tree);

// The panel percent a fraction is written as: v / 100 back to v, the
// feathering's radius (v / 100 * 5 + 0.5) back to v; halves away from zero.
int32_t fieldToPercent(float f, bool feather);

// "RGB(r;g;b)" <-> colour; the empty text is no colour (transparent).
QColor colorFromText(const QString& text);
QString colorToText(QRgb argb);

}  // namespace Tavro::Document::Filters
