// A test-only engine: the real engine entry, plus a script that drives each
// product window once it shows, as a user would. The master suites start it
// through the real launcher (--engine). BRISEL_SCRIPT chooses the script:
//   apply  wait for the image, show Before and After side by side, set the
//          smoothing to none at full strength, screenshot, move
//          smoothAmount, wait for the preview, screenshot again, Ctrl+S;
//          the After view is also shot on its own both times
//   close  wait for the image, close the window
//   fail   the load is cancelled under the window; the error box is shot
//          and closed
//   hold   wait for the image, shoot the window and the After view, then
//          write the engine's process id to the file BRISEL_MARK and leave
//          the window open
//   untouched  wait for the image, Ctrl+S at once
//   box    wait for the image, write what the presets box shows (its text,
//          whether it is changed, whether Save is enabled, one line each,
//          then the names of the list, one a line) to the file BRISEL_MARK
//          and close the window
//   save-preset  wait for the image, move smoothAmount, press the presets
//          box's Save, then write the engine's process id and the name of
//          the preset saved (empty when none was), one a line, to BRISEL_MARK
//          and leave the window open
//   presets  wait for the image, write the engine's process id to
//          BRISEL_MARK.ready, then carry out the commands the test leaves
//          in the files BRISEL_MARK.cmd1, .cmd2, ... (one line each), each
//          answered in BRISEL_MARK.done<n> with what the presets box shows:
//          its current name, then the user presets, "name<TAB>smoothing
//          <TAB>liked" one a line. The commands: "save N [NAME]" (the
//          smoothing to N, NAME typed or the proposed name kept, Save),
//          "like" (the heart of the current preset), "report", "close"
//          (answered, then the window closed without applying)
//   stop-host  before anything else, stop the launcher (SIGSTOP: it is held
//          before the handshake) and write the engine's process id to
//          BRISEL_MARK; then boot as the engine does
//   stop-host-late  the same, but boot only once the launcher has gone (the
//          engine then starts with its launcher already dead)
//   gpu-guard  at the GPU start-up, once its crash guard is armed: write the
//          engine's process id to BRISEL_MARK and stay there until killed
//          (a batch run reaches it too)
// With BRISEL_STROKE="TOOL SIZE X0 Y0 X1 Y1" the apply script then runs the
// filter over the whole image (Run), drags one stroke of that tool and
// brush size between those image positions and applies after it.
// BRISEL_SCREENSHOTS names the directory for the screenshots;
// BRISEL_LINK_CLOCK a link clock file that the test moves
// (tests/master/SharedLinkClock.h).

#include "engine/DataPort.h"
#include "engine/HostTransfer.h"
#include "engine/mainTVB.h"
#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "gui/SplitPanel.h"
#include "gui/TavroComboBox.h"
#include "gui/TavroParam.h"
#include "presets/ParamTree.h"
#include "presets/PresetsComboUI.h"
#include "retouch/filter/Brisel.h"
#include "retouch/kernels/BriselGPUFilter.h"
#include "retouch/window/PluginUI.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "tests/master/SharedLinkClock.h"
#include "tests/support/ViewWaits.h"
#include "view/ImageWindow.h"
#include "view/ImageWindowLayout.h"

#include <QAbstractSlider>
#include <QAction>
#include <QMouseEvent>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QScreen>
#include <QPointer>
#include <QSaveFile>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kPollMs = 20;
// The PNG writer's quality 80 is zlib's fastest level ((100 - 80) * 9 / 91),
// as the suites' own pictures are written: the same pixels, in under half
// the time.
constexpr int kPngQuality = 80;

QString script() {
  return QString::fromLocal8Bit(std::getenv("BRISEL_SCRIPT"));
}

// The screen's pixels of the window, or of a rectangle inside it, once two
// reads agree: the image view draws through GL, which a widget grab does not
// see, and a read can catch a paint half landed.
void shoot(PluginUI* w, const QString& name, const QRect& area = QRect()) {
  const QString dir = QString::fromLocal8Bit(std::getenv("BRISEL_SCREENSHOTS"));
  if (dir.isEmpty() || !w) return;
  QDir().mkpath(dir);
  const QRect r = area.isNull() ? w->rect() : area;
  const QImage shot = Tavro::Test::stableRead(*w->mainView, [w, r] {
    QScreen* screen = w->screen();
    return (screen ? screen->grabWindow(w->winId(), r.x(), r.y(), r.width(), r.height()) : w->grab(r)).toImage();
  });
  shot.save(dir + QStringLiteral("/PluginUI-%1.png").arg(name), "png", kPngQuality);
}

// Whether the window has done what its last change started: the start-up
// cache made, the filter idle, no slider's move or view change waiting to be
// reported and no progress bar over the views.
bool windowIdle(PluginUI* w) {
  const Tavro::Document::Filters::Brisel* f = w->filter();
  if (!f || f->IsWorking() || f->m_inTransaction.load() || !f->m_cache.isReady) return false;
  if (w->mainView->DeferredTimerRunning()) return false;
  // A moved slider reports its value after a pause of its own.
  for (const TavroParam* row : w->findChildren<TavroParam*>())
    if (row->delayTimer().isActive()) return false;
  const QWidget* p = w->mainView->Layout() ? w->mainView->Layout()->Progress() : nullptr;
  return !p || !p->isVisible();
}

// Acts once the window has been idle for two polls in a row (a change can
// start its work a pass of the event loop after it was made), however long
// a loaded machine takes to get there.
void whenIdle(QPointer<PluginUI> w, const std::function<void(PluginUI*)>& act, int idlePolls = 0) {
  if (!w) return;
  idlePolls = windowIdle(w) ? idlePolls + 1 : 0;
  if (idlePolls < 2) {
    QTimer::singleShot(kPollMs, [w, act, idlePolls] { whenIdle(w, act, idlePolls); });
    return;
  }
  act(w);
}

// Acts once the filter has taken a whole-image result after the `taken`
// ones it had, and is idle again: the painting tools paint over it.
void whenResultTaken(QPointer<PluginUI> w, int taken, const std::function<void(PluginUI*)>& act) {
  if (!w) return;
  if (w->filter()->m_wholeResultsTaken <= taken) {
    QTimer::singleShot(kPollMs, [w, taken, act] { whenResultTaken(w, taken, act); });
    return;
  }
  whenIdle(w, act);
}

void writeTitle(QWidget* w, int n) {
  const QString dir = QString::fromLocal8Bit(std::getenv("BRISEL_SCREENSHOTS"));
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  QFile file(dir + QStringLiteral("/PluginUI-run%1-title.txt").arg(n));
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(w->windowTitle().toUtf8());
}

// The After view's place in the window.
QRect afterView(PluginUI* w) {
  const Tavro::GPU::FastViewport* v = w->mainView->MasterViewport();
  if (!v) return QRect();
  const auto& r = v->ViewportRect();
  return QRect(w->mainView->GPUWidget()->mapTo(w, QPoint(r.left, r.top)), QSize(r.right - r.left, r.bottom - r.top));
}

QAbstractSlider* slider(PluginUI* w, const char* row) {
  QWidget* widget = w->findChild<QWidget*>(QLatin1String(row));
  return widget ? widget->findChild<QAbstractSlider*>() : nullptr;
}

// Both pictures of a step: the window, and the After view alone.
void shootStep(PluginUI* w, const QString& name) {
  shoot(w, name);
  shoot(w, name + QStringLiteral("-after"), afterView(w));
}

constexpr int kSmoothValue = 25;

int g_window = 0;

// Polls until the window holds the image, then acts.
void whenLoaded(QPointer<PluginUI> w, const std::function<void(PluginUI*)>& act) {
  if (!w) return;
  if (!w->hasDocument()) {
    QTimer::singleShot(kPollMs, [w, act] { whenLoaded(w, act); });
    return;
  }
  // The picture computed and drawn first.
  whenIdle(w, act);
}

// The box as the screen shows it, beside the box's own drawing and its text,
// so that the test can tell the picture holds the box and not what lay
// under it.
void shootBox(QWidget* box) {
  const QString dir = QString::fromLocal8Bit(std::getenv("BRISEL_SCREENSHOTS"));
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  QScreen* screen = box->screen();
  if (!screen) return;
  const QRect r(box->mapToGlobal(QPoint(0, 0)), box->size());
  Tavro::Test::stableRead([screen, r] {
    return screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
  }).save(dir + QStringLiteral("/PluginUI-load-failed-box.png"), "png", kPngQuality);
  box->grab().save(dir + QStringLiteral("/PluginUI-load-failed-box-drawn.png"), "png", kPngQuality);
  QFile file(dir + QStringLiteral("/PluginUI-load-failed-box.txt"));
  if (auto* message = qobject_cast<QMessageBox*>(box); message && file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(message->text().toUtf8());
}

void closeBoxWhenShown(int tries) {
  if (QWidget* box = QApplication::activeModalWidget()) {
    // Drawn and placed first: a box caught while it is being mapped shows
    // the window under it.
    if (QTest::qWaitForWindowExposed(box, 60000)) shootBox(box);
    box->close();
    return;
  }
  if (tries > 0) QTimer::singleShot(kPollMs, [tries] { closeBoxWhenShown(tries - 1); });
}

void apply(PluginUI* w) {
  // Shortcuts reach the active window only; Xvfb has no window manager
  // to activate it.
  QApplication::setActiveWindow(w);
  QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
}

struct Stroke {
  int tool = -1, size = 0;
  QPointF from, to;
};

Stroke strokeAsked() {
  Stroke s;
  const QStringList v =
      QString::fromLocal8Bit(std::getenv("BRISEL_STROKE")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (v.size() != 6) return s;
  s.tool = v[0].toInt();
  s.size = v[1].toInt();
  s.from = QPointF(v[2].toDouble(), v[3].toDouble());
  s.to = QPointF(v[4].toDouble(), v[5].toDouble());
  return s;
}

// The view position over image position p, in the viewport the tool works in.
QPoint viewAt(PluginUI* w, QPointF p) {
  Tavro::DataView::AbstractTool* tool = w->mainView->Tool();
  const Tavro::GPU::FastViewport* vp = tool && tool->ViewportMask() == 2 ? w->mainView->SlaveViewport()
                                                                         : w->mainView->MasterViewport();
  const DPoint v = vp->MapImageToViewport(DPoint{p.x(), p.y()});
  const auto& r = vp->ViewportRect();
  return QPoint(int(std::lround(v.x)) + r.left, int(std::lround(v.y)) + r.top);
}

// Press, moves of about two view pixels, release, as a hand drags.
void paint(PluginUI* w, const Stroke& s) {
  Tavro::Document::Filters::Brisel* f = w->filter();
  if (QAction* action = f->m_tools.at(s.tool).action; action && !action->isChecked()) action->trigger();
  f->panel()->form().toolsPenSize->setValue(s.size);
  f->syncToolState();
  QWidget* view = w->mainView->GPUWidget();
  const QPoint a = viewAt(w, s.from), b = viewAt(w, s.to);
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, a);
  const int steps = std::max(1, int(std::hypot(b.x() - a.x(), b.y() - a.y()) / 2.0));
  for (int i = 1; i <= steps; ++i) {
    const QPoint pos = a + (b - a) * (double(i) / steps);
    QMouseEvent move(QEvent::MouseMove, pos, view->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    if (i % 8 == 0) QCoreApplication::processEvents();
  }
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, b);
}

void moveSliderAndApply(PluginUI* w, int n) {
  if (QAbstractSlider* smooth = slider(w, "smoothAmount")) smooth->setValue(kSmoothValue);
  // The slider reports after a pause of its own; then the preview.
  whenIdle(w, [n](PluginUI* w) {
    shootStep(w, QStringLiteral("run%1-smooth%2").arg(n).arg(kSmoothValue));
    const Stroke stroke = strokeAsked();
    if (stroke.tool < 0) {
      apply(w);
      return;
    }
    // The image brushes paint over the whole image's result: Run first,
    // as the window asks a user to.
    const int taken = w->filter()->m_wholeResultsTaken;
    w->runFilter();
    whenResultTaken(w, taken, [n, stroke](PluginUI* w) {
      paint(w, stroke);
      whenIdle(w, [n](PluginUI* w) {
        shootStep(w, QStringLiteral("run%1-stroke").arg(n));
        apply(w);
      });
    });
  });
}

// Runs when the window is first shown, before the event loop starts the
// load it queued while it was built: a load replaced later could already be
// running.
void prepare(PluginUI* window) {
  auto* port = dynamic_cast<Tavro::DataPort*>(&window->port());
  if (port && (script() == QLatin1String("close") || script() == QLatin1String("box") ||
               script() == QLatin1String("presets"))) {
    // A result the window computed by itself before the close (the whole
    // picture fits the view) makes it ask whether to save: the user
    // answers no, as one who closes without applying does.
    port->setQuestion([](QWidget*) { return int(QMessageBox::Discard); });
    return;
  }
  if (script() != QLatin1String("fail")) return;
  // The load runs as always, but sees its cancel flag at its first check.
  if (port) {
    port->loadThread()->work = [](Tavro::DataStorage::PixelPlane& full, Tavro::DataStorage::PixelPlane& preview,
                                  const Tavro::HostTransferOptions& options,
                                  Tavro::DataStorage::ProgressData* progress) {
      progress->cancel();
      return Tavro::hostLoad(full, preview, options, progress);
    };
  }
}

// Whole or not at all: the test reads it as soon as it is there.
void writeMark(const QByteArray& text) {
  QSaveFile mark(QString::fromLocal8Bit(std::getenv("BRISEL_MARK")));
  if (mark.open(QIODevice::WriteOnly)) {
    mark.write(text);
    mark.commit();
  }
}

void writeBox(PluginUI* w) {
  const Tavro::XmlTools::PresetsComboUI* combo = w->filter() ? w->filter()->presetsCombo() : nullptr;
  if (!combo) {
    writeMark("no presets box\n");
    return;
  }
  const TavroComboBox* box = combo->comboBox();
  const QString text = box->isEditable() && box->lineEdit() ? box->lineEdit()->text() : box->currentText();
  QStringList lines{text, QString::number(int(combo->isChanged())),
                    QString::number(int(combo->saveButton()->isEnabled()))};
  for (const Tavro::XmlTools::Preset& p : combo->presets()) lines << p.name;
  writeMark((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

QString markFile(const QString& suffix) {
  return QString::fromLocal8Bit(std::getenv("BRISEL_MARK")) + suffix;
}

void writeMarkFile(const QString& path, const QByteArray& text) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(text);
    file.commit();
  }
}

QByteArray presetsReport(PluginUI* w) {
  const Tavro::XmlTools::PresetsComboUI* combo = w->filter() ? w->filter()->presetsCombo() : nullptr;
  if (!combo) return "no presets box\n";
  const TavroComboBox* box = combo->comboBox();
  QStringList lines{box->isEditable() && box->lineEdit() ? box->lineEdit()->text() : box->currentText()};
  for (int i = combo->firstUserIndex(); i < combo->presets().size(); ++i) {
    const Tavro::XmlTools::Preset& p = combo->presets().at(i);
    const bool liked = box->itemData(i, Tavro::XmlTools::PresetsComboUI::kFlagsRole).toInt() &
                       Tavro::XmlTools::PresetsComboUI::LikedFlag;
    lines << p.name + QLatin1Char('\t') + QString::number(p.intValue(Tavro::Document::Filters::kSSm, -1)) +
                 QLatin1Char('\t') + QString::number(int(liked));
  }
  return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// Waits for command n, carries it out, answers it and waits for the next.
void followCommands(QPointer<PluginUI> w, int n) {
  if (!w) return;
  QFile file(markFile(QStringLiteral(".cmd%1").arg(n)));
  if (!file.open(QIODevice::ReadOnly)) {
    QTimer::singleShot(kPollMs, [w, n] { followCommands(w, n); });
    return;
  }
  const QString line = QString::fromUtf8(file.readAll()).trimmed();
  const QString verb = line.section(QLatin1Char(' '), 0, 0);
  const QString done = markFile(QStringLiteral(".done%1").arg(n));
  Tavro::XmlTools::PresetsComboUI* combo = w->filter() ? w->filter()->presetsCombo() : nullptr;
  auto answer = [w, n, done] {
    writeMarkFile(done, presetsReport(w));
    followCommands(w, n + 1);
  };
  if (verb == QLatin1String("save") && combo) {
    if (QAbstractSlider* smooth = slider(w, "smoothAmount"))
      smooth->setValue(line.section(QLatin1Char(' '), 1, 1).toInt());
    const QString name = line.section(QLatin1Char(' '), 2);
    whenIdle(w, [answer, name](PluginUI* w) {
      Tavro::XmlTools::PresetsComboUI* combo = w->filter()->presetsCombo();
      if (!name.isEmpty() && combo->comboBox()->lineEdit()) combo->comboBox()->lineEdit()->setText(name);
      combo->saveButton()->click();
      answer();
    });
    return;
  }
  if (verb == QLatin1String("like") && combo) combo->likeButton()->click();
  if (verb == QLatin1String("close")) {
    writeMarkFile(done, presetsReport(w));
    w->close();
    return;
  }
  answer();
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
    // The suites read the title the window shows beside the screenshots.
    writeTitle(w, n);
    if (what == QLatin1String("apply")) {
      // Before and After side by side, as the split button on the tool
      // palette offers: a change shows in the After view while the user
      // moves a slider (the tabs would go back to the preview box).
      if (Tavro::GUI::SplitPanel* split = w->splitPanel())
        split->modeButton(Tavro::GUI::SplitPanel::kVertical2)->click();
      // No smoothing yet, at full strength once it comes.
      if (QAbstractSlider* fade = slider(w, "smoothOpacity")) fade->setValue(fade->maximum());
      if (QAbstractSlider* smooth = slider(w, "smoothAmount")) smooth->setValue(smooth->minimum());
      whenIdle(w, [n](PluginUI* shown) {
        shootStep(shown, QStringLiteral("run%1-loaded").arg(n));
        moveSliderAndApply(shown, n);
      });
      return;
    }
    if (what == QLatin1String("hold")) {
      shootStep(w, QStringLiteral("run%1-loaded").arg(n));
      writeMark(QByteArray::number(QCoreApplication::applicationPid()));
      return;
    }
    if (what == QLatin1String("untouched")) {
      QApplication::setActiveWindow(w);
      QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
      return;
    }
    if (what == QLatin1String("box")) {
      writeBox(w);
      w->close();
      return;
    }
    if (what == QLatin1String("presets")) {
      writeMarkFile(markFile(QStringLiteral(".ready")), QByteArray::number(QCoreApplication::applicationPid()));
      followCommands(w, 1);
      return;
    }
    if (what == QLatin1String("save-preset")) {
      if (QAbstractSlider* smooth = slider(w, "smoothAmount")) smooth->setValue(kSmoothValue);
      whenIdle(w, [](PluginUI* w) {
        Tavro::XmlTools::PresetsComboUI* combo = w->filter() ? w->filter()->presetsCombo() : nullptr;
        QByteArray name;
        if (combo) {
          combo->saveButton()->click();
          if (combo->currentIndex() >= combo->firstUserIndex())
            name = combo->presets().at(combo->currentIndex()).name.toUtf8();
        }
        writeMark(QByteArray::number(QCoreApplication::applicationPid()) + '\n' + name + '\n');
      });
      return;
    }
    shoot(w, QStringLiteral("run%1-loaded").arg(n));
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

void installWatcher() {
  qApp->installEventFilter(new ShowWatcher);
}

[[noreturn]] void holdAtTheArmedGuard() {
  writeMark(QByteArray::number(QCoreApplication::applicationPid()));
  for (;;) ::pause();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installWatcher)

// The launcher held before the handshake, for the cases that kill it there.
void stopHost() {
  const QString which = script();
  if (which != QLatin1String("stop-host") && which != QLatin1String("stop-host-late")) return;
  const pid_t host = ::getppid();
  ::kill(host, SIGSTOP);
  QSaveFile mark(QString::fromLocal8Bit(std::getenv("BRISEL_MARK")));
  if (mark.open(QIODevice::WriteOnly)) {
    mark.write(QByteArray::number(qint64(::getpid())));
    mark.commit();
  }
  // Its own limit: a test that never kills the launcher leaves no engine.
  if (which == QLatin1String("stop-host-late"))
    for (int i = 0; i < 60 * 1000 / kPollMs && ::getppid() == host; ++i) ::usleep(kPollMs * 1000);
}

int main(int argc, char** argv) {
  stopHost();
  Tavro::Test::useSharedLinkClockFromEnvironment();
  if (script() == QLatin1String("gpu-guard")) Tavro::Document::Filters::setGuardArmedHook(holdAtTheArmedGuard);
  return Tavro::mainTVB(argc, argv);
}
