/*
 * Fills the tables that tie each preset option's written name to its parameter code, value type
 * and group. The constructor sets them once, and presetParamTree() looks options up here by code,
 * taking the type to choose between text and number. An option without a row is therefore left out
 * of the tree it builds.
 */
#include "presets/BriselOptionLibrary.h"

#include "presets/ParamTree.h"

namespace Tavro::XmlTools {

using namespace Tavro::Document::Filters;

BriselOptionLibrary::BriselOptionLibrary() {
  m_modes = {{"Brisel", kModeBrisel, kGroupBrisel}};
  // The flag is false for the group that is always written and true for the optional ones.
  // Vignette Color is a Number, a packed colour word, while the tone colours are Text such as
  // RGB(230;200;180).
  m_groups = {
      {"brisel_option", kGroupBrisel, false},
      {"correct_option", kGroupCorrect, true},
      {"effects_option", kGroupEffects, true},
  };
  // Table order is the order of writing and of the optional-group test.
  m_options = {
      {"Base Blur", kSSm, Number, kGroupBrisel},
      {"Detail Blur", kSDe, Number, kGroupBrisel},
      {"Big Spot Blur", kSBi, Number, kGroupBrisel},
      {"Noise Amount", kSNs, Number, kGroupBrisel},
      {"Smooth Fade", kSMO, Number, kGroupBrisel},
      {"Masking Fuzziness", kMFu, Number, kGroupBrisel},
      {"Masking Latitude", kMLa, Number, kGroupBrisel},
      {"Masking Feathering", kMFe, Number, kGroupBrisel},
      {"Masking Method", kMAu, Number, kGroupBrisel},
      {"Masking Tone Color 1", kMC1, Text, kGroupBrisel},
      {"Masking Tone Color 2", kMC2, Text, kGroupBrisel},
      {"Masking Tone Color 3", kMC3, Text, kGroupBrisel},
      {"Correct Sharpness", kESh, Number, kGroupCorrect},
      {"Correct Brightness", kEBr, Number, kGroupCorrect},
      {"Correct Contrast", kECo, Number, kGroupCorrect},
      {"Correct Hue", kEHu, Number, kGroupCorrect},
      {"Correct Saturation", kESa, Number, kGroupCorrect},
      {"Glow Intensity", kGOp, Number, kGroupEffects},
      {"Vignette Color", kVCo, Number, kGroupEffects},
      {"Vignette Amount", kVAm, Number, kGroupEffects},
      {"Vignette Distance", kVMi, Number, kGroupEffects},
      {"Vignette Shape", kVRn, Number, kGroupEffects},
      {"Vignette Smoothing", kVFe, Number, kGroupEffects},
      {"Vignette Shift By X", kVSH, Number, kGroupEffects},
      {"Vignette Shift By Y", kVSV, Number, kGroupEffects},
  };
}

int32_t BriselOptionLibrary::noGroup() const {
  // Group ids start at 1, so 0 matches none of them.
  return 0;
}

}  // namespace Tavro::XmlTools
