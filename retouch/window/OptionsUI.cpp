/*
 * Shows the program's options, filled from the stored settings and from the lists its host passes
 * in. The constructor reads everything into the controls, and okClicked alone writes it back, so
 * changes stay in the dialog until then. The host can replace the GPU query and restart with
 * functions of its own; without them the OpenCL layer is used directly. Settings go through
 * setting() and store(), which both cope with absent application services.
 */
#include "retouch/window/OptionsUI.h"

#include "GPGPU/OpenCLlayout.h"
#include "core/AppServices.h"
#include "retouch/kernels/BriselGPUFilter.h"
#include "style/StyleRegistry.h"
#include "style/StyleScaling.h"

#include <QCoreApplication>

namespace {

constexpr const char* kContext = "OptionsUIClass";
constexpr const char* kInitZoom = "InitZoom";
constexpr const char* kPreviewSizeKey = "Brisel/Option/PreviewSize";
constexpr const char* kShowHints = "showHints";
constexpr const char* kLockPanel = "Topbar/LockPanel";
constexpr const char* kInitOK = "InitOK";
constexpr const char* kUseGpu = "Brisel/Option/UseGPU";
constexpr const char* kStyle = "Style";
constexpr const char* kScale = "UIScale";
constexpr const char* kDefaultTheme = "ModernGray";
constexpr int kPreviewMinimum = 200;
constexpr int kPreviewMaximum = 1000;
constexpr int kPreviewStep = 50;

struct HintsPlace {
  const char* text;
  const char* data;
};
constexpr HintsPlace kHintsPlaces[] = {{QT_TRANSLATE_NOOP("OptionsUIClass", "Under Settings Panel"), "right"},
                                       {QT_TRANSLATE_NOOP("OptionsUIClass", "Under Image Window"), "left"},
                                       {QT_TRANSLATE_NOOP("OptionsUIClass", "Hide"), "hide"}};

// Without application services the fallback is returned, so the dialog still opens with its
// defaults.
QVariant setting(const char* key, const QVariant& fallback) {
  Tavro::AppServices* services = Tavro::AppServices::current();
  return services ? services->settings().value(QString::fromLatin1(key), fallback) : fallback;
}

// Without services the value is dropped silently.
void store(const char* key, const QVariant& value) {
  if (Tavro::AppServices* services = Tavro::AppServices::current())
    services->settings().setValue(QString::fromLatin1(key), value);
}

}  // namespace

OptionsUI::OptionsUI(QWidget* parent, OptionsHost host)
    : FileOptionsDialog(parent, kDialogOptions), m_host(std::move(host)) {
  setupUi(this);
  connect(btnOk, &QPushButton::clicked, this, &OptionsUI::okClicked);
  connect(btnCancel, &QPushButton::clicked, this, &OptionsUI::cancelClicked);
  connect(btnReset, &QPushButton::clicked, this, &OptionsUI::resetClicked);
  reserveTitleBar(verticalLayout, 0x20);

  langCombo->clear();
  for (const auto& [name, code] : m_host.languages) langCombo->addItem(name, code);
  // findData gives -1 for an unknown language, and max turns that into the first entry.
  langCombo->setCurrentIndex(std::max(0, langCombo->findData(m_host.currentLanguage)));
  Tavro::Style::fillStyleCombo(styleCombo);
  Tavro::Style::fillScaleCombo(scaleCombo);
  styleCombo->setIconSize(QSize(0, 0));
  scaleCombo->setIconSize(QSize(0, 0));
  // Remembered after the combos are filled, so that OK can tell whether style or scale was really
  // changed.
  m_openedStyle = styleCombo->currentData().toString();
  m_openedScale = scaleCombo->currentData().toDouble();

  const bool zoom100 = setting(kInitZoom, false).toBool();
  btnZoom100->setChecked(zoom100);
  btnZoomFit->setChecked(!zoom100);

  previewSize->setRange(kPreviewMinimum, kPreviewMaximum);
  previewSize->setSteps(kPreviewStep);
  previewSize->setIntValue(setting(kPreviewSizeKey, kPreviewDefault).toInt());

  hintsCombo->setIconSize(QSize(0, 0));
  // The untranslated data word is what gets stored, so the choice survives a change of language.
  for (const HintsPlace& h : kHintsPlaces)
    hintsCombo->addItem(QCoreApplication::translate(kContext, h.text), QString::fromLatin1(h.data));
  // Exact match only; an unknown place leaves nothing selected.
  hintsCombo->setCurrentIndex(hintsCombo->findData(setting(kShowHints, QStringLiteral("right")).toString(),
                                                   Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));

  widgetRecent->hide();
  chkLockTopPanel->setChecked(setting(kLockPanel, true).toBool());

  if (!gpuAvailable()) {
    chkUseGPU->setChecked(false);
    // Without a working GPU the box can be ticked only while InitOK is false. A failed restart
    // stores false, which lets the user try again.
    chkUseGPU->setEnabled(!setting(kInitOK, false).toBool());
  } else {
    chkUseGPU->setChecked(setting(kUseGpu, true).toBool());
  }
}

OptionsUI::~OptionsUI() = default;

bool OptionsUI::gpuAvailable() const {
  // The constructor, OK and Reset all ask here, so a host's function replaces the OpenCL query in
  // each of them.
  if (m_host.gpuAvailable) return m_host.gpuAvailable();
  return Tavro::GPGPU::OpenCLlayout::instance()->isAvailable();
}

void OptionsUI::okClicked() {
  const QString language = langCombo->currentData().toString();
  // The data is empty when the list has no languages, and the language is then left alone.
  if (m_host.switchLanguage && !language.isEmpty()) m_host.switchLanguage(language);

  const QString style = styleCombo->currentData().toString();
  const double scale = scaleCombo->currentData().toDouble();
  store(kStyle, style);
  store(kScale, scale);
  // Exact comparison of the scales works because both numbers come from the same combo entries. If
  // no style can be created, the current one stays.
  if (style != m_openedStyle || scale != m_openedScale) {
    if (QStyle* created = Tavro::Style::createStyle(style)) Tavro::Style::installStyleScaled(created, scale);
  }

  store(kInitZoom, btnZoom100->isChecked());
  store(kPreviewSizeKey, previewSize->value());
  store(kShowHints, hintsCombo->currentData().toString());
  store(kLockPanel, chkLockTopPanel->isChecked());

  bool useGpu = chkUseGPU->isChecked();
  // Ticking the box without a working GPU asks for a restart. InitOK is true while the restart
  // runs and then takes its outcome.
  if (useGpu && !gpuAvailable()) {
    qWarning("Force InitOK; try to reinitialize GPU");
    store(kInitOK, true);
    bool compiled = false;
    if (m_host.restartGpu) {
      compiled = m_host.restartGpu();
    } else {
      Tavro::Document::Filters::initGPU();
      compiled = Tavro::GPGPU::OpenCLlayout::instance()->isAvailable();
    }
    store(kInitOK, compiled);
    // Asked again after the restart, so a failed attempt stores UseGPU as false.
    useGpu = gpuAvailable();
  }
  store(kUseGpu, useGpu);
  accept();
}

// Nothing has been stored before OK, so there is nothing to undo.
void OptionsUI::cancelClicked() {
  reject();
}

// Changes only the controls; the settings follow with OK. The language and the place of the hints
// keep their current choice.
void OptionsUI::resetClicked() {
  const int theme = styleCombo->findData(QString::fromLatin1(kDefaultTheme));
  // A default theme missing from the combo leaves the chosen style as it is.
  if (theme >= 0) styleCombo->setCurrentIndex(theme);
  scaleCombo->setCurrentIndex(0);
  btnZoomFit->setChecked(true);
  previewSize->setIntValue(kPreviewDefault);
  // Ticked only when the GPU already works, so Reset followed by OK does not set off a restart.
  chkUseGPU->setChecked(gpuAvailable());
  chkLockTopPanel->setChecked(true);
}
