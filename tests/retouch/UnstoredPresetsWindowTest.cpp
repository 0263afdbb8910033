// The product window over a settings file that cannot be written (its
// folder's place is taken by a file, as a full or broken home leaves it):
// a preset saved there is said to be unstored, in a warning box in the
// window naming the file and the reason, once for that reason; the window
// keeps the preset for the rest of its life.

#include "engine/SettingsFile.h"
#include "gui/TavroComboBox.h"
#include "presets/PresetsComboUI.h"
#include "tests/retouch/ProductWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace unstored_presets_window {
namespace {

class FileServices : public Tavro::AppServices {
public:
  explicit FileServices(const QString& path) : store(path) { registerServices(this); }
  ~FileServices() override { withdrawServices(this); }
  double styleScale() const override { return 1.0; }
  const QIcon& applicationIcon() const override { return m_icon; }
  Tavro::SettingsGroupRW settings(const QString& sub = QString()) override {
    return Tavro::SettingsGroupRW(&store, sub.isEmpty() ? QStringLiteral("P") : QStringLiteral("P/") + sub);
  }
  Tavro::SettingsFile store;

private:
  QIcon m_icon;
};

// Every box shown while the latch is set, shot from the screen, its text
// kept and closed as a user closes it.
struct BoxWatch {
  QStringList texts;
  void watch() {
    QTimer::singleShot(20, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (QTest::qWaitForWindowExposed(box, 60000)) {
          Tavro::Test::settle(50);
          Tavro::Test::screenshotOf(*box, QStringLiteral("unstored-presets-warning.png"));
        }
        texts << box->text();
        box->close();
      }
      if (on) watch();
    });
  }
  bool on = true;
};

}  // namespace

class UnstoredPresetsWindow : public Tavro::Test::ProductWindow {};

TEST_F(UnstoredPresetsWindow, APresetThatCannotBeStoredIsSaidInTheWindowOnce) {
  Tavro::Test::TempDir dir;
  const QString blocked = QString::fromStdString(dir.file(".config"));
  QFile(blocked).open(QIODevice::WriteOnly);
  FileServices files(blocked + "/TAVRO/Quenwick.conf");
  open();
  Tavro::XmlTools::PresetsComboUI& combo = *filter().presetsCombo();
  BoxWatch boxes;
  boxes.watch();

  combo.setModified();
  combo.comboBox()->lineEdit()->setText("Kept here");
  combo.saveButton()->click();
  Tavro::Test::settle(100);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith("Your presets could not be stored: the settings could not be stored in " +
                                        blocked + "/TAVRO/Quenwick.conf"))
      << boxes.texts[0].toStdString();
  EXPECT_TRUE(boxes.texts[0].contains(blocked + " is not a folder")) << boxes.texts[0].toStdString();

  // The same reason again is not said again; the preset stays in the window.
  combo.likeButton()->click();
  Tavro::Test::settle(100);
  EXPECT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(combo.presets().last().name, "Kept here");
  EXPECT_TRUE(QFileInfo(blocked).isFile()) << "the file in the folder's place was touched";
  boxes.on = false;
  Tavro::Test::settle(50);
  window.reset();
}

}  // namespace unstored_presets_window
