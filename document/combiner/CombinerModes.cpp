#include "document/combiner/CombinerModes.h"

namespace Tavro::Document {

const CombinerModeInfo CombinerModes[kCombinerModeCount] = {
    {1, "Pass Through", "PassThrough_HINT"},
    {2, "Normal", "Normal_HINT"},
    {3, "Dissolve", "Dissolve_HINT"},
    {10, "Darken", "Darken_HINT"},
    {11, "Multiply", "Multiply_HINT"},
    {12, "Color Burn", "ColorBurn_HINT"},
    {13, "Linear Burn", "LinearBurn_HINT"},
    {14, "Darker Color", "DarkerColor_HINT"},
    {20, "Lighten", "Lighten_HINT"},
    {21, "Screen", "Screen_HINT"},
    {22, "Color Dodge", "ColorDodge_HINT"},
    {23, "Linear Dodge", "LinearDodge_HINT"},
    {24, "Lighter Color", "LighterColor_HINT"},
    {30, "Overlay", "Overlay_HINT"},
    {31, "Soft Light", "SoftLight_HINT"},
    {32, "Hard Light", "HardLight_HINT"},
    {33, "Linear Light", "LinearLight_HINT"},
    {34, "Vivid Light", "VividLight_HINT"},
    {35, "Pin Light", "PinLight_HINT"},
    {36, "Hard Mix", "HardMix_HINT"},
    {40, "Difference", "Difference_HINT"},
    {41, "Exclusion", "Exclusion_HINT"},
    {42, "Subtract", "Subtract_HINT"},
    {43, "Divide", "Divide_HINT"},
    {51, "Hue", "Hue_HINT"},
    {52, "Saturation", "Saturation_HINT"},
    {53, "Color", "Color_HINT"},
    {54, "Luminosity", "Luminosity_HINT"},
};

namespace {
const CombinerModeInfo* const P = &CombinerModes[0];
const CombineFn N = &CombineNormal;
}  // namespace

// Row pointers by id - 1; foreign ids take the first row.
const CombinerModeInfo* const CombinerModeById[kCombinerMaxId] = {
    &CombinerModes[0],  &CombinerModes[1],  &CombinerModes[2],  P, P, P, P, P, P,  // 1-9
    &CombinerModes[3],  &CombinerModes[4],  &CombinerModes[5],  &CombinerModes[6], &CombinerModes[7],  // 10-14
    P, P, P, P, P,                                                                                     // 15-19
    &CombinerModes[8],  &CombinerModes[9],  &CombinerModes[10], &CombinerModes[11], &CombinerModes[12],  // 20-24
    P, P, P, P, P,                                                                                         // 25-29
    &CombinerModes[13], &CombinerModes[14], &CombinerModes[15], &CombinerModes[16], &CombinerModes[17],  // 30-34
    &CombinerModes[18], &CombinerModes[19], P, P, P,                                                     // 35-39
    &CombinerModes[20], &CombinerModes[21], &CombinerModes[22], &CombinerModes[23],                      // 40-43
    P, P, P, P, P, P, P,                                                                                 // 44-50
    &CombinerModes[24], &CombinerModes[25], &CombinerModes[26], &CombinerModes[27],                      // 51-54
};

const CombineFn CombineFunctions[kCombinerMaxId] = {
    nullptr, &CombineNormal, &CombineDissolve, N, N, N, N, N, N,                                       // 1-9
    &CombineDarken, &CombineMultiply, &CombineColorBurn, &CombineLinearBurn, &CombineDarkerColor,      // 10-14
    N, N, N, N, N,                                                                                     // 15-19
    &CombineLighten, &CombineScreen, &CombineColorDodge, &CombineLinearDodge, &CombineLighterColor,    // 20-24
    N, N, N, N, N,                                                                                     // 25-29
    &CombineOverlay, &CombineSoftLight, &CombineHardLight, &CombineLinearLight, &CombineVividLight,    // 30-34
    &CombinePinLight, &CombineHardMix, N, N, N,                                                        // 35-39
    &CombineDifference, &CombineExclusion, &CombineSubtract, &CombineDivide,                           // 40-43
    N, N, N, N, N, N, N,                                                                               // 44-50
    &CombineHue, &CombineSaturation, &CombineColor, &CombineLuminosity,                                // 51-54
};

}  // namespace Tavro::Document
