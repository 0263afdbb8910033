// The product window's exchange of the image with the master: the load into
// a new document, Apply (the result back to the master), the close question
// and the status cell the run reads.

#include "retouch/window/PluginUI.h"

#include "core/Product.h"
#include "document/EvalProgressBar.h"
#include "document/layers/RasterLayer.h"
#include "retouch/filter/Brisel.h"
#include "presets/PresetsViewUI.h"
#include "view/ImageWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

using Tavro::DataStorage::PixelPlane;
using namespace Tavro::Document;

constexpr int kProgressDelayMs = 1000;
constexpr uint32_t kAlphaLocked = 4;
constexpr uint32_t kLayerId = 1;

QString trPU(const char* text) {
  return QCoreApplication::translate("PluginUI", text);
}

// A document of one raster layer that shares the plane's channels.
DocumentData::ptr_t documentOf(const PixelPlane& plane, uint32_t locks) {
  DocumentData::ptr_t doc(new DocumentData);
  doc->SetSize(plane.width(), plane.height());
  doc->SetChannels(plane.channelMask(Tavro::DataStorage::kIdBits));
  doc->SetChannelType(plane.channelType(0));
  doc->SetProfile(plane.profile());
  RasterLayer::ptr_t layer(new RasterLayer);
  layer->SetId(kLayerId);
  layer->SetName(QStringLiteral("Layer 1"));
  layer->SetPlane(PixelPlane::ptr_t(new PixelPlane(plane)));
  layer->SetLocks(locks);
  doc->RootGroup()->children().push_back(Layer::ptr_t(layer));
  // The filter works on the one selected layer.
  doc->selection.layerIds = {kLayerId};
  return doc;
}

}  // namespace

void PluginUI::criticalBox(const QString& text) {
  const QString title = QLatin1String(Tavro::organizationName) + QLatin1Char(' ') + QLatin1String(Tavro::productName);
  const QString platform = QGuiApplication::platformName();
  // Nobody could answer a box on these platforms.
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
    qCritical("%s: %s", qPrintable(title), qPrintable(text));
    return;
  }
  QMessageBox::critical(this, title, text, QMessageBox::Ok);
}

void PluginUI::loadHostImage() {
  if (!m_port) return;
  m_port->startLoad(
      [this](const QString&) {
        mainView->SetProgressWidget(m_progressBar, kProgressDelayMs);
        setControlsEnabled(false, true, true);
      },
      [this](bool ok, const QString&, Tavro::HostDocumentInfo& info, PixelPlane&, PixelPlane& plane) {
        onLoaded(ok, info, plane);
      },
      m_progressBar);
}

void PluginUI::onLoaded(bool ok, Tavro::HostDocumentInfo& info, PixelPlane& plane) {
  qWarning("hLFE.+1\n");
  mainView->SetProgressWidget(nullptr, kProgressDelayMs);
  setControlsEnabled(true, true, true);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (!ok) {
    criticalBox(trPU(QT_TRANSLATE_NOOP("PluginUI", "Error loading image data from host application")));
    if (m_status) *m_status = kNothingApplied;
    qWarning("PU.10a\n");
    // The run raises the load failure once the event loop is left: nothing
    // is thrown through the toolkit's event dispatch.
    m_loadFailed = true;
    hide();
    QCoreApplication::exit(0);
    return;
  }
  qWarning("hLFE.=2\n");
  m_hostFileName = info.fileName;
  m_hostInfo = info;
  const uint32_t locks = !info.hasAlpha || info.alphaLocked ? kAlphaLocked : 0;
  m_workSpace->OpenDocument({{documentOf(plane, locks), QString()}}, -1, QFileInfo(info.fileName).fileName(), 1);
  updateTitle();
  initSetFilter();
  pageGallery->setImageSize(QSize(plane.width(), plane.height()));
  later(&PluginUI::zoomInit);
  qWarning("hLFE.-3\n");
}

PixelPlane PluginUI::resultPlane() const {
  if (!hasDocument()) return PixelPlane();
  PixelPlane result;
  if (m_brisel && m_brisel->composeResult(result, m_brisel->m_vignetteState) && result.width() > 0) return result;
  const PixelPlane::ptr_t& plane = m_workSpace->RasterLayerData(kLayerId);
  return plane ? PixelPlane(*plane) : PixelPlane();
}

void PluginUI::saveHostImage() {
  if (!m_port || !hasDocument()) return;
  // The vignette controls are read when they are needed: Apply sends the
  // vignette the panel shows now, not the one of the last preset choice.
  if (m_brisel) m_brisel->prepareVintage();
  const PixelPlane plane = resultPlane();
  Tavro::DataView::AbstractTool* tool = mainView->Tool();
  m_port->startSave(
      [this](const QString&) {
        ++m_saveRequests;
        mainView->SetProgressWidget(m_progressBar, kProgressDelayMs);
        setControlsEnabled(false, true, true);
        mainView->SetTool(nullptr);
      },
      [this, tool](bool ok, const QString&) { onSaved(ok, tool); }, m_progressBar, plane);
}

void PluginUI::onSaved(bool ok, Tavro::DataView::AbstractTool* tool) {
  mainView->SetProgressWidget(nullptr, kProgressDelayMs);
  setControlsEnabled(true, true, true);
  mainView->SetTool(tool);
  if (m_status) *m_status = ok ? kApplied : kNothingApplied;
  qWarning(ok ? "save completed.\n" : "save failed.\n");
}

bool PluginUI::ensureResult() {
  if (resultReady()) return true;
  runFilter();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  waitFilterIdle(false);
  return resultReady();
}

bool PluginUI::settleSetAsideStrokes() {
  const int answer = m_brisel ? m_brisel->askAboutSetAsideStrokes() : 0;
  if (answer < 0) return false;
  if (answer == 0) return true;
  // Their replay runs with the whole image: what goes out has them.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  waitFilterIdle(false);
  return resultReady();
}

void PluginUI::saveChanges() {
  qWarning("PUI.K0\n");
  if (m_inSaveChanges) return;
  m_inSaveChanges = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{m_inSaveChanges};
  // Apply taken while a stroke is painted ends it first, and the image
  // goes out with it.
  if (m_brisel) m_brisel->interruptStroke();
  waitFilterIdle(false);
  if (!ensureResult() || !settleSetAsideStrokes()) return;
  qWarning("PUI.K1\n");
  const int requests = m_saveRequests;
  saveHostImage();
  if (m_saveRequests == requests) return;  // the port was busy: nothing went out
  const bool ok = m_port->waitForSave() && m_status && *m_status == kApplied;
  if (ok) {
    qWarning("PUI.K3\n");
    close();
    return;
  }
  qWarning("PUI.K2\n");
  criticalBox(trPU(QT_TRANSLATE_NOOP("PluginUI", "Error saving image data back to host application")));
}

bool PluginUI::closeQuest() {
  // A second close while the first one waits (for a save, say) is refused.
  if (m_inCloseQuest) return false;
  if (!hasDocument() || !m_port) return true;
  m_inCloseQuest = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{m_inCloseQuest};
  const bool modified = (!m_status || *m_status != kApplied) && changesPending();
  setControlsEnabled(false, true, false);
  const bool may = m_port->confirmClose(this, modified, [this] {
    // The question ended any stroke; its end may still be on its way.
    waitFilterIdle(false);
    if (!settleSetAsideStrokes()) return false;
    saveHostImage();
    return true;
  });
  setControlsEnabled(true, true, false);
  return may;
}

void PluginUI::closeEvent(QCloseEvent* e) {
  if (!closeQuest()) {
    e->ignore();
    return;
  }
  e->accept();
  QCoreApplication::exit(0);
}

void PluginUI::endWithoutWindow() {
  qWarning("PU.gone\n");
  // Hidden, the widget stops drawing into a window that no longer exists.
  // An Apply or a close question under way ends with the loop: a save that
  // already went out still counts, nothing else is asked or sent.
  hide();
  QCoreApplication::exit(0);
}

void PluginUI::stopCancel() {
  // Only a host transfer is cancelled here; the filter cancels its own runs.
  auto* bar = qobject_cast<Tavro::Document::EvalProgressBar*>(mainView->ProgressWidget());
  if (!bar || !bar->Progress()) return;
  const Tavro::Document::EvalProgressBar* own = m_brisel ? m_brisel->ProgressBar() : nullptr;
  if (own && own->Progress() == bar->Progress()) return;
  bar->Progress()->cancel();
}
