// A test-only engine: the real engine entry, plus a script that drives each
// product window once it shows, as a user would. The master suites start it
// through the real launcher (--engine). BRISEL_SCRIPT chooses the script:
//   apply  wait for the image, screenshot, move smoothAmount, wait for the
//          preview, screenshot again, Ctrl+S
//   close  wait for the image, close the window
//   fail   the load is cancelled under the window; the error box is shot
//          and closed
// BRISEL_SCREENSHOTS names the directory for the screenshots.

#include "engine/DataPort.h"
#include "engine/HostTransfer.h"
#include "engine/mainTVB.h"
#include "retouch/PluginUI.h"
#include "view/ImageWindow.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

constexpr int kPollMs = 20;
constexpr int kSettleMs = 400;

QString script() { return QString::fromLocal8Bit(std::getenv("BRISEL_SCRIPT")); }

void shoot(QWidget* w, const QString& name) {
  const QString dir = QString::fromLocal8Bit(std::getenv("BRISEL_SCREENSHOTS"));
  if (dir.isEmpty() || !w) return;
  QDir().mkpath(dir);
  // The screen's pixels: the image view draws through GL, which a widget
  // grab does not see.
  QScreen* screen = w->screen();
  const QPixmap shot = screen ? screen->grabWindow(w->winId()) : w->grab();
  shot.save(dir + QStringLiteral("/PluginUI-%1.png").arg(name));
}

constexpr int kSmoothValue = 25;
constexpr int kPreviewWaitMs = 2500;

int g_window = 0;

// Polls until the window holds the image, then acts.
void whenLoaded(QPointer<PluginUI> w, const std::function<void(PluginUI*)>& act) {
  if (!w) return;
  if (!w->hasDocument()) {
    QTimer::singleShot(kPollMs, [w, act] { whenLoaded(w, act); });
    return;
  }
  // Let the view draw the picture first.
  QTimer::singleShot(kSettleMs, [w, act] {
    if (w) act(w);
  });
}

void closeBoxWhenShown(int tries) {
  if (QWidget* box = QApplication::activeModalWidget()) {
    shoot(box, QStringLiteral("load-failed-box"));
    box->close();
    return;
  }
  if (tries > 0) QTimer::singleShot(kPollMs, [tries] { closeBoxWhenShown(tries - 1); });
}

void moveSliderAndApply(PluginUI* w, int n) {
  QWidget* smooth = w->findChild<QWidget*>(QStringLiteral("smoothAmount"));
  if (auto* slider = smooth ? smooth->findChild<QAbstractSlider*>() : nullptr) slider->setValue(kSmoothValue);
  QPointer<PluginUI> guard(w);
  QTimer::singleShot(kPreviewWaitMs, [guard, n] {
    if (!guard) return;
    shoot(guard, QStringLiteral("run%1-smooth%2").arg(n).arg(kSmoothValue));
    // Shortcuts reach the active window only; Xvfb has no window manager
    // to activate it.
    QApplication::setActiveWindow(guard);
    QTest::keyClick(guard, Qt::Key_S, Qt::ControlModifier);
  });
}

// Runs when the window is first shown, before the event loop starts the
// load it queued while it was built: a load replaced later could already be
// running.
void prepare(PluginUI* window) {
  if (script() != QLatin1String("fail")) return;
  // The load runs as always, but sees its cancel flag at its first check.
  if (auto* port = dynamic_cast<Tavro::DataPort*>(&window->port())) {
    port->loadThread()->work = [](Tavro::DataStorage::PixelPlane& full, Tavro::DataStorage::PixelPlane& preview,
                                  const Tavro::HostTransferOptions& options,
                                  Tavro::DataStorage::ProgressData* progress) {
      progress->cancel();
      return Tavro::hostLoad(full, preview, options, progress);
    };
  }
}

void drive(PluginUI* window) {
  const QString what = script();
  const int n = ++g_window;
  QPointer<PluginUI> w(window);
  if (what == QLatin1String("fail")) {
    closeBoxWhenShown(6000);  // two minutes at most
    return;
  }
  whenLoaded(w, [what, n](PluginUI* w) {
    if (what == QLatin1String("apply")) {
      // The After tab shows the preview.
      w->mainView->SetSplitTabbedIndex(1, true);
      QPointer<PluginUI> shown(w);
      QTimer::singleShot(kPreviewWaitMs, [shown, n] {
        if (!shown) return;
        shoot(shown, QStringLiteral("run%1-loaded").arg(n));
        moveSliderAndApply(shown, n);
      });
      return;
    }
    shoot(w, QStringLiteral("run%1-loaded").arg(n));
    if (what == QLatin1String("apply")) {
      QWidget* smooth = w->findChild<QWidget*>(QStringLiteral("smoothAmount"));
      if (auto* slider = smooth ? smooth->findChild<QAbstractSlider*>() : nullptr) slider->setValue(kSmoothValue);
      QPointer<PluginUI> guard(w);
      QTimer::singleShot(kPreviewWaitMs, [guard, n] {
        if (!guard) return;
        shoot(guard, QStringLiteral("run%1-smooth%2").arg(n).arg(kSmoothValue));
        // Shortcuts reach the active window only; Xvfb has no window
        // manager to activate it.
        QApplication::setActiveWindow(guard);
        QTest::keyClick(guard, Qt::Key_S, Qt::ControlModifier);
      });
    }
    else
      w->close();
  });
}

class ShowWatcher : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      if (auto* w = qobject_cast<PluginUI*>(watched); w && !m_seen.contains(w)) {
        m_seen.append(w);
        prepare(w);
        QTimer::singleShot(0, w, [w] { drive(w); });
      }
    }
    return false;
  }

private:
  QList<QPointer<QObject>> m_seen;
};

void installWatcher() { qApp->installEventFilter(new ShowWatcher); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installWatcher)

int main(int argc, char** argv) { return Tavro::mainTVB(argc, argv); }
