// The product window's mode buttons (Parameters, Presets) on the screen: in
// every style the current mode is written in the style's plain text colour
// and the other mode in its blue, and both keep their colours while a modal
// box has the window blocked: a retouching tool's Attention box, or the
// close question, which also greys the window's controls while it asks.
#include "gui/QuitDialog.h"
#include "style/ExtendedRole.h"
#include "tests/retouch/ProductWindowFixture.h"

#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ModeButtonsTest {

using Tavro::Test::settle;

int distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The colour a button's text is written in: of the pixels inside it, the
// one farthest from the button's own background (its corner), where the
// glyphs' cores stand free of the smoothing of their edges.
QRgb textColour(const QImage& shot, const QRect& r) {
  const QRgb background = shot.pixel(r.topLeft() + QPoint(1, 1));
  QRgb best = background;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (distance(shot.pixel(x, y), background) > distance(best, background)) best = shot.pixel(x, y);
  return best;
}

// No hue: the three channels within a few levels of one another.
bool plain(QRgb c) {
  const int hi = std::max({qRed(c), qGreen(c), qBlue(c)}), lo = std::min({qRed(c), qGreen(c), qBlue(c)});
  return hi - lo <= 24;
}

bool blue(QRgb c) {
  return qBlue(c) >= qRed(c) + 60 && qBlue(c) >= qGreen(c) + 30;
}

std::string name(QRgb c) {
  return QStringLiteral("%1,%2,%3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).toStdString();
}

struct Read {
  QRgb current, other;
};

class ModeButtons : public Tavro::Test::ProductWindow, public ::testing::WithParamInterface<const char*> {
protected:
  Read read(const char* what) {
    QWidget* top = window.get();
    const QImage shot = top->screen()->grabWindow(top->winId()).toImage();
    const double f = shot.width() / double(top->width());
    const auto place = [&](QWidget* b) {
      const QRect r(b->mapTo(top, QPoint(0, 0)), b->size());
      return QRect(int(r.left() * f), int(r.top() * f), int(r.width() * f), int(r.height() * f));
    };
    Tavro::Test::savePicture(
        shot.copy(place(window->btnAdvanced).united(place(window->btnGallery)).adjusted(-4, -4, 4, 4)),
        Tavro::Test::screenshotDir(QString()) +
            QStringLiteral("/mode-buttons-%1-%2.png").arg(QLatin1String(GetParam()), QLatin1String(what)));
    const bool presets = window->btnGallery->isChecked();
    QWidget* current = presets ? window->btnGallery : window->btnAdvanced;
    QWidget* other = presets ? window->btnAdvanced : window->btnGallery;
    return {textColour(shot, place(current)), textColour(shot, place(other))};
  }
};

TEST_P(ModeButtons, CurrentModeIsPlainAndKeptWhileAModalBoxIsOpen) {
  services.set("Style", QString::fromLatin1(GetParam()));
  services.set("Preferences/ShowOldStyle", !QByteArray(GetParam()).startsWith("Modern"));
  open();
  ASSERT_EQ(QApplication::style()->objectName(), QLatin1String(GetParam()));
  window->setMode(PluginUI::ModeAdvanced);
  QApplication::setActiveWindow(window.get());
  settle(200);
  const Read free = read("free");
  EXPECT_TRUE(plain(free.current)) << "current mode " << name(free.current);
  EXPECT_TRUE(blue(free.other)) << "other mode " << name(free.other);

  // The box a retouching tool raises before the image is processed, held
  // open while the buttons are read.
  Read blocked{0, 0};
  bool seen = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || seen) return;
    seen = true;
    // The box has the focus, as a window manager gives it: the window
    // behind it is inactive and blocked.
    QApplication::setActiveWindow(box);
    settle(200);
    EXPECT_FALSE(window->isActiveWindow());
    blocked = read("blocked");
    box->close();
  });
  watch.start(50);
  window->filter()->showMsgBox();
  watch.stop();
  ASSERT_TRUE(seen) << "no modal box";
  EXPECT_LE(distance(blocked.current, free.current), 6) << name(blocked.current) << " was " << name(free.current);
  EXPECT_LE(distance(blocked.other, free.other), 6) << name(blocked.other) << " was " << name(free.other);

  // The other way round: Presets current.
  window->setMode(PluginUI::ModePresets);
  settle(200);
  const Read presets = read("presets");
  EXPECT_TRUE(plain(presets.current)) << "current mode " << name(presets.current);
  EXPECT_TRUE(blue(presets.other)) << "other mode " << name(presets.other);
}

TEST_P(ModeButtons, CurrentModeIsKeptWhileTheCloseQuestionIsOpen) {
  services.set("Style", QString::fromLatin1(GetParam()));
  services.set("Preferences/ShowOldStyle", !QByteArray(GetParam()).startsWith("Modern"));
  open();
  ASSERT_EQ(QApplication::style()->objectName(), QLatin1String(GetParam()));
  // A result not applied yet: closing the window asks.
  window->runFilter();
  idle();
  for (int mode : {PluginUI::ModeAdvanced, PluginUI::ModePresets}) {
    SCOPED_TRACE(mode == PluginUI::ModePresets ? "Presets" : "Parameters");
    window->setMode(mode);
    QApplication::setActiveWindow(window.get());
    settle(200);
    const char* what = mode == PluginUI::ModePresets ? "presets" : "parameters";
    const Read free = read((std::string(what) + "-free").c_str());

    Read asking{0, 0};
    bool asked = false, greyed = false;
    state->closeQuestion = [&](QWidget* parent) {
      QTimer::singleShot(0, qApp, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        asked = true;
        greyed = !window->serviceTopPanel->isEnabled();
        // Below the top bar, where it hides none of the buttons read.
        box->move(window->mapToGlobal(QPoint(0, window->height() - box->height())));
        QApplication::setActiveWindow(box);
        settle(200);
        asking = read((std::string(what) + "-asking").c_str());
        box->close();
      });
      return Tavro::GUI::quitDialog(parent, QString()) != QMessageBox::Cancel;
    };
    EXPECT_FALSE(window->close());  // the box closed unanswered: Cancel
    state->closeQuestion = nullptr;
    ASSERT_TRUE(asked) << "no close question";
    EXPECT_TRUE(greyed) << "the controls did not wait with the question";
    EXPECT_LE(distance(asking.current, free.current), 6) << name(asking.current) << " was " << name(free.current);
    EXPECT_LE(distance(asking.other, free.other), 6) << name(asking.other) << " was " << name(free.other);
    EXPECT_TRUE(plain(asking.current)) << "current mode " << name(asking.current);
    EXPECT_TRUE(blue(asking.other)) << "other mode " << name(asking.other);
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, ModeButtons,
                         ::testing::Values("TavroStyle", "DarkStyle", "MidStyle", "ModernStyle", "ModernGray"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace ModeButtonsTest
