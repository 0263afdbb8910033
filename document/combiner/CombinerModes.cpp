/*
 * Holds three constant tables: the rows that describe the blend modes, and two arrays of
 * kCombinerMaxId entries that turn an id into its row or its combine function with a plain index
 * of id - 1. The ids have gaps, so the two lookup arrays carry filler entries, while the row table
 * is dense. A new mode therefore needs a row, an entry in both arrays and its bit in
 * kCombinerValidIds, and all four must agree.
 */
#include "document/combiner/CombinerModes.h"

#include <QtGlobal>

namespace Tavro::Document {

// Rows stand in ascending id order and CombinerModeById addresses them by position, so a row
// inserted in the middle shifts every position after it. Id 20, for example, is row 8 here but
// entry 19 in the lookup arrays. QT_TRANSLATE_NOOP only marks a string for extraction and leaves
// it untranslated, so a reader has to translate it at run time with the same "Combiners" context.
const CombinerModeInfo CombinerModes[kCombinerModeCount] = {
    {1, QT_TRANSLATE_NOOP("Combiners", "Pass Through"), QT_TRANSLATE_NOOP("Combiners", "PassThrough_HINT")},
    {2, QT_TRANSLATE_NOOP("Combiners", "Normal"), QT_TRANSLATE_NOOP("Combiners", "Normal_HINT")},
    {3, QT_TRANSLATE_NOOP("Combiners", "Dissolve"), QT_TRANSLATE_NOOP("Combiners", "Dissolve_HINT")},
    {10, QT_TRANSLATE_NOOP("Combiners", "Darken"), QT_TRANSLATE_NOOP("Combiners", "Darken_HINT")},
    {11, QT_TRANSLATE_NOOP("Combiners", "Multiply"), QT_TRANSLATE_NOOP("Combiners", "Multiply_HINT")},
    {12, QT_TRANSLATE_NOOP("Combiners", "Color Burn"), QT_TRANSLATE_NOOP("Combiners", "ColorBurn_HINT")},
    {13, QT_TRANSLATE_NOOP("Combiners", "Linear Burn"), QT_TRANSLATE_NOOP("Combiners", "LinearBurn_HINT")},
    {14, QT_TRANSLATE_NOOP("Combiners", "Darker Color"), QT_TRANSLATE_NOOP("Combiners", "DarkerColor_HINT")},
    {20, QT_TRANSLATE_NOOP("Combiners", "Lighten"), QT_TRANSLATE_NOOP("Combiners", "Lighten_HINT")},
    {21, QT_TRANSLATE_NOOP("Combiners", "Screen"), QT_TRANSLATE_NOOP("Combiners", "Screen_HINT")},
    {22, QT_TRANSLATE_NOOP("Combiners", "Color Dodge"), QT_TRANSLATE_NOOP("Combiners", "ColorDodge_HINT")},
    {23, QT_TRANSLATE_NOOP("Combiners", "Linear Dodge"), QT_TRANSLATE_NOOP("Combiners", "LinearDodge_HINT")},
    {24, QT_TRANSLATE_NOOP("Combiners", "Lighter Color"), QT_TRANSLATE_NOOP("Combiners", "LighterColor_HINT")},
    {30, QT_TRANSLATE_NOOP("Combiners", "Overlay"), QT_TRANSLATE_NOOP("Combiners", "Overlay_HINT")},
    {31, QT_TRANSLATE_NOOP("Combiners", "Soft Light"), QT_TRANSLATE_NOOP("Combiners", "SoftLight_HINT")},
    {32, QT_TRANSLATE_NOOP("Combiners", "Hard Light"), QT_TRANSLATE_NOOP("Combiners", "HardLight_HINT")},
    {33, QT_TRANSLATE_NOOP("Combiners", "Linear Light"), QT_TRANSLATE_NOOP("Combiners", "LinearLight_HINT")},
    {34, QT_TRANSLATE_NOOP("Combiners", "Vivid Light"), QT_TRANSLATE_NOOP("Combiners", "VividLight_HINT")},
    {35, QT_TRANSLATE_NOOP("Combiners", "Pin Light"), QT_TRANSLATE_NOOP("Combiners", "PinLight_HINT")},
    {36, QT_TRANSLATE_NOOP("Combiners", "Hard Mix"), QT_TRANSLATE_NOOP("Combiners", "HardMix_HINT")},
    {40, QT_TRANSLATE_NOOP("Combiners", "Difference"), QT_TRANSLATE_NOOP("Combiners", "Difference_HINT")},
    {41, QT_TRANSLATE_NOOP("Combiners", "Exclusion"), QT_TRANSLATE_NOOP("Combiners", "Exclusion_HINT")},
    {42, QT_TRANSLATE_NOOP("Combiners", "Subtract"), QT_TRANSLATE_NOOP("Combiners", "Subtract_HINT")},
    {43, QT_TRANSLATE_NOOP("Combiners", "Divide"), QT_TRANSLATE_NOOP("Combiners", "Divide_HINT")},
    {51, QT_TRANSLATE_NOOP("Combiners", "Hue"), QT_TRANSLATE_NOOP("Combiners", "Hue_HINT")},
    {52, QT_TRANSLATE_NOOP("Combiners", "Saturation"), QT_TRANSLATE_NOOP("Combiners", "Saturation_HINT")},
    {53, QT_TRANSLATE_NOOP("Combiners", "Color"), QT_TRANSLATE_NOOP("Combiners", "Color_HINT")},
    {54, QT_TRANSLATE_NOOP("Combiners", "Luminosity"), QT_TRANSLATE_NOOP("Combiners", "Luminosity_HINT")},
};

namespace {
// Filler for ids without a row. It keeps the entries after a gap at index id - 1, and it is not
// null, so a lookup of such an id can still be dereferenced.
const CombinerModeInfo* const P = &CombinerModes[0];
// Filler for the function table, at the same ids where CombinerModeById uses P.
const CombineFn N = &CombineNormal;
}  // namespace

// Row pointers by id - 1; foreign ids take the first row.
const CombinerModeInfo* const CombinerModeById[kCombinerMaxId] = {
    &CombinerModes[0],
    &CombinerModes[1],
    &CombinerModes[2],
    P,
    P,
    P,
    P,
    P,
    P,  // 1-9
    &CombinerModes[3],
    &CombinerModes[4],
    &CombinerModes[5],
    &CombinerModes[6],
    &CombinerModes[7],  // 10-14
    P,
    P,
    P,
    P,
    P,  // 15-19
    &CombinerModes[8],
    &CombinerModes[9],
    &CombinerModes[10],
    &CombinerModes[11],
    &CombinerModes[12],  // 20-24
    P,
    P,
    P,
    P,
    P,  // 25-29
    &CombinerModes[13],
    &CombinerModes[14],
    &CombinerModes[15],
    &CombinerModes[16],
    &CombinerModes[17],  // 30-34
    &CombinerModes[18],
    &CombinerModes[19],
    P,
    P,
    P,  // 35-39
    &CombinerModes[20],
    &CombinerModes[21],
    &CombinerModes[22],
    &CombinerModes[23],  // 40-43
    P,
    P,
    P,
    P,
    P,
    P,
    P,  // 44-50
    &CombinerModes[24],
    &CombinerModes[25],
    &CombinerModes[26],
    &CombinerModes[27],  // 51-54
};

// Entry 0, for Pass Through, is null, so a caller must test the pointer or handle that mode before
// calling. The fillers differ between the two arrays: id 17 finds the Pass Through row above but
// CombineNormal here. The array size is fixed, so an entry left out would shift the later modes
// down by one and leave a null at the end without a compile error.
const CombineFn CombineFunctions[kCombinerMaxId] = {
    nullptr,
    &CombineNormal,
    &CombineDissolve,
    N,
    N,
    N,
    N,
    N,
    N,  // 1-9
    &CombineDarken,
    &CombineMultiply,
    &CombineColorBurn,
    &CombineLinearBurn,
    &CombineDarkerColor,  // 10-14
    N,
    N,
    N,
    N,
    N,  // 15-19
    &CombineLighten,
    &CombineScreen,
    &CombineColorDodge,
    &CombineLinearDodge,
    &CombineLighterColor,  // 20-24
    N,
    N,
    N,
    N,
    N,  // 25-29
    &CombineOverlay,
    &CombineSoftLight,
    &CombineHardLight,
    &CombineLinearLight,
    &CombineVividLight,  // 30-34
    &CombinePinLight,
    &CombineHardMix,
    N,
    N,
    N,  // 35-39
    &CombineDifference,
    &CombineExclusion,
    &CombineSubtract,
    &CombineDivide,  // 40-43
    N,
    N,
    N,
    N,
    N,
    N,
    N,  // 44-50
    &CombineHue,
    &CombineSaturation,
    &CombineColor,
    &CombineLuminosity,  // 51-54
};

}  // namespace Tavro::Document
