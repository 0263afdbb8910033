// The preset panel's Save, Delete and Reset buttons in the product window,
// in every language the window offers and every style: each text has room
// inside its button, and the buttons stand apart.

#include "presets/PresetsComboUI.h"
#include "resources/CommonResources.h"
#include "style/StyleRegistry.h"
#include "tests/retouch/ProductWindowFixture.h"

#include <QPushButton>
#include <QStyle>
#include <QTranslator>

#include <memory>

namespace {

const char* const kPresetButtonLanguages[] = {"en", "de", "fr", "es", "it", "pt", "jp", "ru", "cn"};
const char* const kPresetButtonNames[] = {"btnSavePreset", "btnDeletePreset", "btnResetParam"};

// The least room between two buttons and around a text inside its button
// at scale 1.
constexpr int kPresetButtonLeastGap = 4;
constexpr int kPresetButtonTextMargin = 4;

// The product's catalogues of one language, installed for the scope.
class CatalogueScope {
public:
  explicit CatalogueScope(const char* code) {
    for (const char* catalogue : {"brisel", "tavrolib"}) {
      auto t = std::make_unique<QTranslator>();
      if (t->load(
              QStringLiteral(":/translate/Translations/%1_%2.qm").arg(QLatin1String(catalogue), QLatin1String(code))))
        QCoreApplication::installTranslator(t.get());
      m_translators.push_back(std::move(t));
    }
  }
  ~CatalogueScope() {
    for (auto& t : m_translators) QCoreApplication::removeTranslator(t.get());
  }

private:
  std::vector<std::unique_ptr<QTranslator>> m_translators;
};

}  // namespace

class PresetButtons : public Tavro::Test::ProductWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(PresetButtons, TextsHaveRoomAndTheButtonsStandApartInEveryLanguage) {
  Tavro::initCommonTranslations();
  services.set("Style", QString::fromLatin1(GetParam()));
  services.set("Preferences/ShowOldStyle", !QByteArray(GetParam()).startsWith("Modern"));
  open();
  ASSERT_EQ(QApplication::style()->objectName(), QLatin1String(GetParam()));
  auto* presets = window->findChild<Tavro::XmlTools::PresetsComboUI*>();
  ASSERT_NE(presets, nullptr);
  for (const char* code : kPresetButtonLanguages) {
    SCOPED_TRACE(code);
    CatalogueScope language(code);
    presets->Retranslate();
    Tavro::Test::settle(30);
    QPushButton* row[3];
    for (int i = 0; i < 3; ++i) {
      row[i] = presets->findChild<QPushButton*>(QLatin1String(kPresetButtonNames[i]));
      ASSERT_NE(row[i], nullptr);
      ASSERT_TRUE(row[i]->isVisible());
      const int text = row[i]->fontMetrics().horizontalAdvance(row[i]->text());
      EXPECT_GE(row[i]->width(), text + 2 * kPresetButtonTextMargin)
          << "\"" << row[i]->text().toStdString() << "\" " << text << " px in " << row[i]->width();
    }
    for (int i = 0; i + 1 < 3; ++i) {
      const int gap = row[i + 1]->geometry().left() - row[i]->geometry().right() - 1;
      EXPECT_GE(gap, kPresetButtonLeastGap)
          << "\"" << row[i]->text().toStdString() << "\" and \"" << row[i + 1]->text().toStdString() << "\"";
    }
    // The row stays inside the panel.
    EXPECT_LE(row[2]->geometry().right(), presets->contentsRect().right());
    if (QLatin1String(code) == QLatin1String("ru"))
      Tavro::Test::screenshotOf(*window, QStringLiteral("preset-buttons-%1-ru.png").arg(QLatin1String(GetParam())));
  }
  presets->Retranslate();
}

INSTANTIATE_TEST_SUITE_P(Styles, PresetButtons,
                         ::testing::Values("ModernGray", "ModernStyle", "TavroStyle", "DarkStyle", "MidStyle"));
