// A preset saved and read back is the preset that was saved: through the
// preset_list document (export and import) and through the preset string
// (the user's presets in the settings store), option by option.

#include "presets/BriselOptionLibrary.h"
#include "presets/BuiltInPresets.h"
#include "presets/ParamTree.h"
#include "presets/Preset.h"
#include "presets/PresetListReader.h"
#include "presets/PresetListWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using namespace Tavro::XmlTools;
using namespace Tavro::Document::Filters;

// Stands for an option a preset does not hold, so that losing an option and reading it back as
// empty text are told apart.
const QString kNoOption = QStringLiteral("<absent>");

// Returns the presets in document order; the callers pair them with the saved ones by index.
QList<Preset> throughDocument(const QList<Preset>& presets) {
  const BriselOptionLibrary library;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  PresetListWriter writer(&library);
  EXPECT_TRUE(writer.write(&buffer, presets, 0, BriselOptionLibrary::kModeBrisel));
  // Closing and opening again changes the mode and puts the position back at the start. Without
  // that the reader would begin behind the text just written.
  buffer.close();
  buffer.open(QIODevice::ReadOnly);
  PresetListReader reader(&library);
  QList<Preset> back;
  int32_t mode = 0;
  EXPECT_TRUE(reader.read(&buffer, back, mode, false, 0)) << reader.errorString().toStdString();
  EXPECT_EQ(mode, BriselOptionLibrary::kModeBrisel);
  return back;
}

// A failed parse is reported with the text that caused it, and the preset is returned regardless,
// so the comparison that follows adds its own failures.
Preset throughString(const Preset& preset) {
  QString text;
  preset.toString(text);
  Preset back;
  EXPECT_TRUE(back.fromString(text)) << text.toStdString();
  return back;
}

// Every option of the library, with what each preset holds for it.
void expectSameOptions(const Preset& saved, const Preset& read) {
  // Compares the name and the option values. Version and id are left out, since the document does
  // not carry them.
  EXPECT_EQ(read.name, saved.name);
  const BriselOptionLibrary library;
  // With an empty library the loop below would compare nothing and the tests would pass without a
  // check.
  ASSERT_FALSE(library.options().empty());
  // Walking the library instead of the saved options catches both directions: an option that was
  // lost, and one that appeared although the saved preset lacks it.
  for (const auto& option : library.options())
    EXPECT_EQ(read.value(option.code, kNoOption).toStdString(), saved.value(option.code, kNoOption).toStdString())
        << saved.name.toStdString() << ": " << option.name;
}

Preset make(const char* name, std::initializer_list<std::pair<uint32_t, const char*>> options) {
  Preset p;
  p.name = QString::fromUtf8(name);
  p.version = QStringLiteral("1.1");
  for (const auto& [code, value] : options) p.options.append(PresetOption{code, QString::fromUtf8(value)});
  return p;
}

// Presets that hold every option away from its initial value, and presets
// that hold only some options of a group (the late ones of the effects
// group among them).
QList<Preset> madeUp() {
  // The partial presets matter for the groups written on demand. "vignette shift only" holds just
  // kVSV, the last effects option, and would lose it if the group were chosen by its earlier
  // options. "nothing" must come back with no options rather than with initial values.
  return {
      make("every field", {{kSSm, "3"},
                           {kSDe, "50"},
                           {kSBi, "100"},
                           {kSNs, "40"},
                           {kSMO, "37"},
                           {kMFu, "0"},
                           {kMLa, "99"},
                           {kMFe, "100"},
                           {kMAu, "0"},
                           {kMC1, "RGB(1;2;3)"},
                           {kMC2, "RGB(10;11;12)"},
                           {kMC3, "RGB(255;255;255)"},
                           {kESh, "-50"},
                           {kEBr, "100"},
                           {kECo, "1"},
                           {kEHu, "-100"},
                           {kESa, "7"},
                           {kGOp, "100"},
                           {kVCo, "4291299840"},
                           {kVAm, "-100"},
                           {kVMi, "0"},
                           {kVRn, "100"},
                           {kVFe, "0"},
                           {kVSH, "-100"},
                           {kVSV, "100"}}),
      make("vignette smoothing and shift only", {{kSSm, "12"}, {kVFe, "80"}, {kVSH, "25"}, {kVSV, "-40"}}),
      make("vignette shift only", {{kVSV, "1"}}),
      make("correction only", {{kESa, "-3"}}),
      make("nothing", {}),
  };
}

TEST(PresetRoundTrip, BuiltInPresetsThroughTheDocumentAndTheString) {
  const QList<Preset> saved = builtInPresets();
  ASSERT_EQ(saved.size(), 51);
  const QList<Preset> read = throughDocument(saved);
  // Must stop the test on a mismatch, as the loop indexes both lists with the same i.
  ASSERT_EQ(read.size(), saved.size());
  for (int i = 0; i < saved.size(); ++i) {
    expectSameOptions(saved[i], read[i]);
    // The string path starts from the saved preset and not from the one read, so a fault in one
    // path does not show up as a failure of the other.
    expectSameOptions(saved[i], throughString(saved[i]));
  }
}

// Adds what a fixed set of presets need not contain: each option of a long list set at once, and
// groups that are filled in part or not at all.
TEST(PresetRoundTrip, EveryFieldAndPartialGroupsThroughTheDocumentAndTheString) {
  const QList<Preset> saved = madeUp();
  const QList<Preset> read = throughDocument(saved);
  ASSERT_EQ(read.size(), saved.size());
  for (int i = 0; i < saved.size(); ++i) {
    expectSameOptions(saved[i], read[i]);
    expectSameOptions(saved[i], throughString(saved[i]));
  }
}

}  // namespace
