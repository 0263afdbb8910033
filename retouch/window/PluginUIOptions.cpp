// The product window's options: runs the dialog and applies what changed.

#include "retouch/window/PluginUI.h"

#include "GPGPU/OpenCLlayout.h"
#include "core/AppServices.h"
#include "gui/RollupBar.h"
#include "presets/PresetsViewUI.h"
#include "retouch/filter/Brisel.h"
#include "retouch/panel/LanguageWatch.h"
#include "retouch/window/OptionsUI.h"
#include "retouch/window/ProductActions.h"

namespace {

// The number by which the filter's paramValue and setParamValue know this parameter, not a size
// itself.
constexpr int kParamPreviewSize = 1;
constexpr int kPreviewSizeDefault = 600;
constexpr const char* kUseGpuKey = "Brisel/Option/UseGPU";

// The languages the window offers, as their own speakers name them.
QList<QPair<QString, QString>> offeredLanguages() {
  const struct {
    const char* code;
    const char* name;  // UTF-8
  } languages[] = {{"en", "English"},
                   {"de", "Deutsch"},
                   {"fr", "Fran\u00e7ais"},
                   {"es", "Espa\u00f1ol"},
                   {"it", "Italiano"},
                   {"pt", "Portugu\u00eas"},
                   {"jp", "\u65e5\u672c\u8a9e"},
                   {"cn", "\u7b80\u4f53\u4e2d\u6587"},
                   {"ru", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"}};
  QList<QPair<QString, QString>> out;
  for (const auto& l : languages) {
    const QString code = QLatin1String(l.code);
    // A code missing from the action set's list is dropped here, because setInterfaceLanguage
    // would turn it into "en" and the choice would seem to have no effect.
    if (TBriselActionSet::isListedLanguage(code)) out.append(qMakePair(QString::fromUtf8(l.name), code));
  }
  return out;
}

}  // namespace

OptionsHost PluginUI::optionsHost() const {
  OptionsHost host;
  host.languages = offeredLanguages();
  host.currentLanguage = m_actions->interfaceLanguage();
  // The application announces the switch; the window retranslates on it.
  host.switchLanguage = [](const QString& code) { Tavro::Document::Filters::LanguageWatch::requestLanguage(code); };
  return host;
}

void PluginUI::showOption() {
  // These values are read again under the same keys once the dialog is accepted, and a difference
  // decides what is redone. Both reads need the same defaults, or a key that was never stored
  // would look changed.
  const bool lock = setting(QStringLiteral("Topbar/LockPanel"), true).toBool();
  const QString hints = setting(QStringLiteral("showHints"), QStringLiteral("right")).toString();
  const QString style = setting(QStringLiteral("Style"), QStringLiteral("Unknown")).toString();
  const double scale = setting(QStringLiteral("UIScale"), 0.0).toDouble();

  OptionsUI dialog(this, optionsHost());
  if (dialog.exec() != QDialog::Accepted) return;

  const bool newLock = setting(QStringLiteral("Topbar/LockPanel"), true).toBool();
  const QString newHints = setting(QStringLiteral("showHints"), QStringLiteral("right")).toString();
  const QString newStyle = setting(QStringLiteral("Style"), QStringLiteral("Unknown")).toString();
  const double newScale = setting(QStringLiteral("UIScale"), 0.0).toDouble();
  // The setting says locked while the rollup wants active, so the value is inverted: a lock of
  // true gives setActive(false).
  if (newLock != lock) topRollup->setActive(!newLock);
  if (newStyle != style || newScale != scale) updateStyle();
  // Only a new scale needs the panel heights and gallery spacing redone, and updateStyle has
  // already run by then. A new style alone stops at updateStyle.
  if (newScale != scale) {
    m_brisel->fixPanelHeights();
    pageGallery->updateSpacing();
  }
  if (newHints != hints) {
    m_hintsPlace = hintsPlaceFor(newHints);
    applyHints();
  }
  const int preview = setting(QStringLiteral("Brisel/Option/PreviewSize"), kPreviewSizeDefault).toInt();
  // Compared with the filter's own value rather than one read before the dialog. With nothing
  // stored and the filter at 600 no parameter is set; a stored 800 is passed on.
  if (preview != m_brisel->paramValue(kParamPreviewSize).toInt()) m_brisel->setParamValue(kParamPreviewSize, preview);
  // Runs on each accepted dialog, changed or not, and passes the settings key, not the value.
  Tavro::GPGPU::OpenCLlayout::instance()->setOption(QLatin1String(kUseGpuKey));
}
