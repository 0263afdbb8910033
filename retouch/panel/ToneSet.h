#pragma once
// A named set of cosmetic colour swatches, and the built-in sets of the
// three tone kinds (face, lips, eyes).

#include <QColor>
#include <QList>
#include <QString>

struct ToneSet {
  // Also the source text of the set's name in context "Tones".
  QString name;
  QList<QColor> colors;
};

namespace Tavro::Document::Filters {

// Tone kinds, the ids of the tools they serve.
constexpr int kToneKindFace = 14;
constexpr int kToneKindLips = 15;
constexpr int kToneKindEyes = 16;

// Appends the built-in sets of kind 14, 15 or 16 to sets; any other kind
// appends nothing.
void makeToneSets(int kind, QList<ToneSet>& sets);

}  // namespace Tavro::Document::Filters
