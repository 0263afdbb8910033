// The English catalogue of the product: what the panel and the tool
// palette show in English, built the way the filter builds them.
#include "PanelTestSupport.h"
#include "resources/CommonResources.h"
#include "retouch/tools/BriselToolTable.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

using namespace Tavro::Document::Filters;
using PanelTest::BuiltPanel;

struct English {
  English() {
    Tavro::Test::EnsureApplication();
    Tavro::initCommonTranslations();
    loaded = translator.load(QStringLiteral(":/translate/Translations/brisel_en.qm"));
    QCoreApplication::installTranslator(&translator);
  }
  ~English() { QCoreApplication::removeTranslator(&translator); }
  QTranslator translator;
  bool loaded = false;
};

QString hint(const char* title, const char* body) {
  return QStringLiteral("<FONT COLOR=\"#18115A\"><b>%1</b></FONT><br><br>%2")
      .arg(QString::fromUtf8(title), QString::fromUtf8(body));
}

TEST(BriselEnglishTexts, Panel) {
  English en;
  ASSERT_TRUE(en.loaded);
  BuiltPanel p;
  p.owner.retranslate(0);
  struct Case {
    QString shown, expected;
  };
  const Case cases[] = {
      {p.ui.smoothAmount->text(), "Smooth Level"},
      {p.ui.smoothDetail_2->text(), "Blur"},
      {p.ui.smoothNoised->text(), "Skin Texture"},
      {p.ui.grpTonesMask->title(), "Tone Mask"},
      {p.ui.briselFuzziness->text(), "Density"},
      {p.ui.briselLatitude->text(), "Color Range"},
      {p.ui.labelMasking->text(), "Mode:"},
      {p.ui.briselLockMode->text(), "Keep Colors"},
      {p.ui.effVintFeather->text(), "Smooth Transition"},
      {p.ui.grpGlow->title(), "Glamour Glow"},
      {p.ui.toolsPenSize->text(), "Size"},
      {p.ui.toolsEdgeSmooth->text(), "Smoothing"},
      {p.ui.toolsFromLabel->text(), "Mode:"},
      {p.ui.previewSize->text(), "Preview Window Size (pixels)"},
      // No English entry: the source text.
      {p.ui.toolsLipGloss->text(), "Lip Gloss"},
      {p.ui.toolsPupilSize->text(), "Pupil Size"},
      {p.ui.toolsModeCombo->itemText(0), "Overlay"},
      {p.ui.briselShowMask->itemText(0), "Invisible"},
      {p.ui.briselShowMask->itemText(3), "Transparent Background"},
      {p.ui.toolsFromCombo->itemText(1), "Edit Brushes"},
      {p.ui.boxRunOptions->text(), "Parameters"},
      {p.ui.grpSmoothing_2->statusTip(), "Smoothing"},
      {p.ui.smoothAmount->statusTip(),
       hint("Smooth Level", "The parameter evens the skin texture. Small details are preserved.")},
      {p.ui.briselFeathering->statusTip(),
       hint("Feathering ",
            "The parameter  smoothes the edges of the mask to enhance the transition between treatment zones. ")},
      {p.ui.toolsPenOpacity->statusTip(),
       hint("Opacity", "The strength of the brush stroke: at lower values the stroke changes the image less.")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
  p.owner.retranslate(6);
  EXPECT_EQ(p.ui.toolsPenOpacity->text(), "Strength");
  EXPECT_EQ(p.ui.toolsPenOpacity->statusTip(), hint("Strength", "  The intensity of the effect. "));
}

TEST(BriselEnglishTexts, Tools) {
  English en;
  ASSERT_TRUE(en.loaded);
  BuiltPanel p;
  QObject parent;
  ToolTable table;
  buildToolTable(table, p.owner.toolControls(), ToolTableTools(), &parent);
  const std::pair<int, const char*> shown[] = {{1, "Quick Preview"},  {2, "Keep Area"},       {3, "Drop Area"},
                                               {4, "Eraser"},         {6, "Teeth Whitening"}, {7, "Red Eye Removal"},
                                               {8, "Spot Remover"},   {10, "Vexlar Brush"},   {11, "Blur"},
                                               {12, "History Brush"}, {18, "Hand"},           {19, "Zoom"}};
  for (auto [id, text] : shown) EXPECT_EQ(table.at(id).action->text(), text) << id;
  EXPECT_EQ(table.at(11).action->statusTip(),
            hint("Blur", "The tool reduces image sharpness by decreasing color contrast between neighboring pixels."));
  EXPECT_TRUE(table.at(2).action->statusTip().startsWith(hint(" Keep Area", " The tool adds")));
  EXPECT_TRUE(table.at(19).action->statusTip().startsWith(hint("Zoom", "The tool changes the image scale.")));
}

}  // namespace
