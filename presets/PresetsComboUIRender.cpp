// The presets panel's thumbnails: a low-priority thread makes the small copy
// of the document image, then a concurrent mapped run renders one thumbnail
// per preset and the results reach the items one by one on the interface
// thread. One cancel flag stops both stages. The preview popup shows the
// thumbnail of the highlighted combo item while the list is open.

#include "gui/TavroComboBox.h"
#include "presets/MakeCalcDataThread.h"
#include "presets/PresetPictures.h"
#include "presets/PresetsComboUI.h"
#include "presets/PresetsLog.h"
#include "style/StyleScaling.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>

namespace Tavro::XmlTools {

namespace {

constexpr int kMinThumbSide = 100;
constexpr int kPopupMargin = 5;
constexpr int kPopupGap = 10;

int roundHalfAway(double v) {
  return int(std::lround(v));
}

}  // namespace

// The thread counts as not running from the start of its finish, before it
// has posted finished(): a preparation lasts until its end has been handled
// here.
bool PresetsComboUI::isPreparing() const {
  return m_preparing || (m_calcThread && m_calcThread->isRunning());
}

CalcItem PresetsComboUI::jobFor(int index) const {
  CalcItem job;
  job.preset = m_presets.at(index);
  return job;
}

void PresetsComboUI::setRenderFunction(RenderFn fn) {
  if (m_mode != Render) {
    stopRendering();
    m_mode = Render;
    connect(&m_watcher, &QFutureWatcher<CalcItem>::resultReadyAt, this, &PresetsComboUI::presetRendered,
            Qt::QueuedConnection);
    connect(&m_watcher, &QFutureWatcher<CalcItem>::finished, this, &PresetsComboUI::presetRenderFinished,
            Qt::QueuedConnection);
  } else {
    if (isPreparing()) {
      qCDebug(lcPresets, "makeCalcDataThr_ set cancel");
      m_progress.cancel();
      m_calcThread->wait();
    }
    cancelRenders();
  }
  if (!m_calcThread) m_calcThread = new MakeCalcDataThread(this);
  // Again after a stop, which disconnected it.
  connect(m_calcThread, &QThread::finished, this, &PresetsComboUI::makeCalcDataFinished, Qt::UniqueConnection);
  m_renderFn = std::move(fn);
}

void PresetsComboUI::startMakeCalcData(const DataStorage::PixelPlane& source, ReadyFn onReady, int size, int maxSize) {
  size = std::max(size, kMinThumbSide);
  if (m_mode != Render || !m_renderFn) return;
  cancelRenders();
  if (isPreparing()) {
    m_progress.cancel();
    m_calcThread->wait();
  }
  const int w = source.width(), h = source.height();
  // 64-bit: the area of a large image does not fit 32 bits.
  const int64_t area = int64_t(w) * int64_t(h);
  const int64_t square = int64_t(size) * int64_t(size);
  if (square < area) {
    const double f = std::sqrt(double(square) / double(area));
    m_thumbSize = QSize(roundHalfAway(w * f), roundHalfAway(h * f));
  } else {
    m_thumbSize = QSize(w, h);
  }
  m_hiRes = false;
  for (int i = 0; i < m_combo->count(); ++i) m_combo->setItemData(i, QVariant(), kImageRole);
  if (!onReady) {
    queueRenders();
    return;
  }
  const int big = std::max(size, maxSize);
  m_hiRes = size > big / 2 ? false : int64_t(big) * int64_t(big) < area;
  m_progress.cancelled.store(0);
  m_calcThread->source = source;
  m_calcThread->maxSide = uint32_t(big);
  m_calcThread->onReady = std::move(onReady);
  m_calcThread->progress = &m_progress;
  m_calcThread->start(QThread::LowPriority);
  m_preparing = true;
  qCDebug(lcPresets, "makeCalcDataThr_ started");
}

void PresetsComboUI::makeCalcDataFinished() {
  qCDebug(lcPresets, "makeCalcDataThr_ finished");
  // The end of a preparation that a newer one replaced, which runs now:
  // renders queued here would read the copy the newer one is making.
  if (!m_calcThread || m_calcThread->isRunning()) return;
  m_preparing = false;
  if (m_calcThread->progress && m_calcThread->progress->isCancelled()) return;
  queueRenders();
}

void PresetsComboUI::queueRenders() {
  if (m_mode != Render) return;
  cancelRenders();
  for (int i = 0; i < m_presets.size(); ++i) {
    const int id = m_presets.at(i).id;
    if (id < 1) continue;
    if (i < m_combo->count() && m_combo->itemData(i, kImageRole).isValid()) continue;
    m_pending.append(jobFor(i));
    qCDebug(lcPresets).noquote() << "Preset Render - Queued at " + QString::number(i) + ", id:" + QString::number(id);
  }
  m_progress.cancelled.store(0);
  startRender();
}

void PresetsComboUI::queueRender(int index) {
  if (m_mode != Render || index < 0 || index >= m_presets.size()) return;
  if (index < m_combo->count()) m_combo->setItemData(index, QVariant(), kImageRole);
  m_pending.append(jobFor(index));
  m_progress.cancelled.store(0);
  startRender();
}

void PresetsComboUI::startRender() {
  // A start queued while a cancel pumps events would run over the list the
  // cancel is about to leave.
  if (m_mode != Render || m_future.isRunning() || m_cancelling || !m_renderFn) return;
  m_inProgress.clear();
  m_inProgress.swap(m_pending);
  if (m_inProgress.isEmpty()) return;
  qCDebug(lcPresets, "Preview Render started");
  const RenderFn fn = m_renderFn;
  m_future = QtConcurrent::mapped(m_inProgress, fn);
  m_watcher.setFuture(m_future);
}

void PresetsComboUI::presetRendered(int resultIndex) {
  if (m_mode != Render || m_presets.isEmpty() || m_combo->count() == 0 || m_progress.isCancelled()) return;
  // Results of a mapped run arrive in any order: resultCount() counts only
  // the unbroken run from the first.
  if (resultIndex < 0 || !m_future.isResultReadyAt(resultIndex)) return;
  const CalcItem result = m_future.resultAt(resultIndex);
  int index = -1;
  for (int i = 0; i < m_presets.size() && index < 0; ++i)
    if (m_presets.at(i).id == result.preset.id) index = i;
  qCDebug(lcPresets, "Rendered at %d (id: %d), idx: %d", resultIndex, result.preset.id, index);
  // A render that gave no picture (cancelled, or nothing to render from)
  // leaves the item without one, so that the next queue renders it again.
  if (index < 0 || index >= m_combo->count() || result.image.isNull()) return;
  m_combo->setItemData(index, result.image, kImageRole);
  if (!result.warnings.isEmpty())
    m_combo->setItemData(index, m_combo->itemData(index, kFlagsRole).toInt() | WarningFlag, kFlagsRole);
  if (index == m_previewIndex) showPreviewPopup(index);
}

void PresetsComboUI::presetRenderFinished() {
  qCDebug(lcPresets, "Preview Render finished");
  if (!m_progress.isCancelled()) startRender();
}

void PresetsComboUI::cancelRenders() {
  m_pending.clear();
  m_progress.cancel();
  if (m_future.isRunning() && !m_cancelling) {
    m_cancelling = true;
    m_future.cancel();
    m_future.waitForFinished();
    // Results already queued to this thread arrive now, while the flag is
    // set, and are dropped.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_cancelling = false;
  }
  // A run that has finished may still have results on their way to this
  // thread; without its future they find nothing and are dropped, instead
  // of giving the next image's items this one's pictures.
  if (!m_cancelling) m_future = QFuture<CalcItem>();
}

void PresetsComboUI::stopRendering() {
  if (m_mode == Render) {
    if (m_calcThread) {
      disconnect(m_calcThread, &QThread::finished, this, &PresetsComboUI::makeCalcDataFinished);
      if (m_calcThread->isRunning()) {
        qCDebug(lcPresets, "makeCalcDataThr_ set cancel");
        if (m_calcThread->progress) m_calcThread->progress->cancel();
        m_calcThread->wait();
      }
    }
    m_preparing = false;
    disconnect(&m_watcher, nullptr, this, nullptr);
    cancelRenders();
  }
  m_mode = NoRender;
}

void PresetsComboUI::showPreviewPopup(int index) {
  if (m_mode == Render && !m_renderFn) return;
  if (m_thumbSize.width() < 0 || m_thumbSize.height() < 0 || !m_combo->isEnabled() || !m_combo->view() ||
      !m_combo->view()->isVisible() || index < 0 || index >= m_combo->count())
    return;
  const double s = Style::uiScale();
  const int m = roundHalfAway(kPopupMargin * s), gap = roundHalfAway(kPopupGap * s);
  QSize thumb = m_thumbSize;
  if (m_mode == Render && s > 1 && m_hiRes)
    thumb = QSize(roundHalfAway(thumb.width() * s), roundHalfAway(thumb.height() * s));
  const QSize popupSize = thumb + QSize(2 * m, 2 * m);
  if (!m_popup) {
    m_popup = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    m_popup->setFocusPolicy(Qt::NoFocus);
    m_popup->resize(popupSize);
    m_popup->hide();
    auto* grid = new QGridLayout(m_popup);
    grid->setSpacing(0);
    grid->setContentsMargins(m, m, m, m);
    m_popupLabel = new QLabel(m_popup);
    m_popupLabel->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_popupLabel, 0, 0, Qt::AlignCenter);
    Style::setIgnoreScale(m_popup, true, false);
  }
  const QVariant v = m_combo->itemData(index, kImageRole);
  QPixmap pixmap;
  if (v.canConvert<QPixmap>() && v.userType() == QMetaType::QPixmap)
    pixmap = v.value<QPixmap>();
  else if (v.userType() == QMetaType::QImage)
    pixmap = QPixmap::fromImage(v.value<QImage>());
  if (pixmap.isNull())
    m_popupLabel->setPixmap(PresetPictures::clock());
  else if (pixmap.size() == thumb)
    m_popupLabel->setPixmap(pixmap);
  else
    m_popupLabel->setPixmap(pixmap.scaled(thumb, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  if (m_popup->isHidden()) {
    QPoint pos = mapToGlobal(rect().bottomLeft()) - QPoint(popupSize.width() + gap, popupSize.height());
    if (m_viewWidget)
      if (auto* joint = m_viewWidget->findChild<QWidget*>(QStringLiteral("ScrollBarsJoint")))
        pos = joint->mapToGlobal(QPoint(0, 0)) - QPoint(popupSize.width() + gap, popupSize.height() + gap);
    m_popup->move(pos);
    m_popup->show();
    if (m_popup->size() != popupSize) m_popup->resize(popupSize);
    m_combo->view()->installEventFilter(this);
  }
  m_previewIndex = index;
}

void PresetsComboUI::hidePreviewPopup() {
  m_previewIndex = -1;
  if (m_popup) m_popup->hide();
  if (m_combo->view()) m_combo->view()->removeEventFilter(this);
}

void PresetsComboUI::OnComboPresetsPopupHided() {
  hidePreviewPopup();
}

void PresetsComboUI::OnComboPresetsHighlighted(int index) {
  showPreviewPopup(index);
}

bool PresetsComboUI::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && m_combo->view() && watched == m_combo->view() && m_popup && m_popup->isVisible())
    hidePreviewPopup();
  return QWidget::eventFilter(watched, event);
}

}  // namespace Tavro::XmlTools
