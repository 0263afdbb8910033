// Pictures of the presets interface for review, written under the build
// directory's screenshots/ (and the gallery also under presets/): the
// gallery as grid and as list with its hover panel, the panel's open list
// with the preview popup, and the import selection. Thumbnails are the
// sample portrait tinted per preset id, so the pictures only change when
// the drawing does.

#include "PresetsUiSupport.h"
#include "gui/TavroComboBox.h"
#include "presets/PresetsComboUI.h"
#include "presets/PresetsDialogUI.h"
#include "presets/PresetsProxyModel.h"
#include "presets/PresetsViewDelegate.h"
#include "presets/PresetsViewPanel.h"
#include "presets/PresetsViewUI.h"
#include "storage/PixelPlane.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QDir>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Tavro::DataStorage::kTypeU8;
using namespace PresetsUiTest;
namespace XT = Tavro::XmlTools;

const QString kGroup = QStringLiteral("Brisel/Presets");

QString shotPath(const QString& dir, const QString& name) {
  const QString root = QString::fromStdString(Tavro::Test::buildPath(dir.toStdString()));
  QDir().mkpath(root);
  return root + QLatin1Char('/') + name;
}

QImage portrait() {
  QImage image(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")));
  return image.convertToFormat(QImage::Format_ARGB32);
}

// The sample portrait at the thumbnail size under a light tint of the id.
struct PortraitRender {
  QImage source;
  QSize size;
  XT::CalcItem operator()(const XT::CalcItem& job) const {
    XT::CalcItem out = job;
    out.image = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out.image);
    p.setOpacity(0.35);
    p.fillRect(out.image.rect(), tintOf(job.preset.id));
    return out;
  }
};

// Paints the top-level windows where the screen shows them.
QImage composite(const QList<QWidget*>& windows) {
  QRect area;
  for (QWidget* w : windows) area |= w->frameGeometry();
  QImage out(area.size(), QImage::Format_ARGB32);
  out.fill(QColor(236, 236, 238));
  QPainter p(&out);
  for (QWidget* w : windows) p.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
  return out;
}

class PresetsScreenshots : public ::testing::Test {
protected:
  void SetUp() override {
    const QStringList users = {"Soft evening", "Studio", "Freckles kept"};
    services.setValue(kGroup + "/UserPresetCount", users.size());
    for (int i = 0; i < users.size(); ++i) {
      QString text;
      preset(users[i]).toString(text);
      services.setValue(kGroup + QStringLiteral("/Preset%1").arg(i + 1), text);
    }
    services.setValue(kGroup + "/UserLikedPresets", QStringList({"Portrait light", "Studio"}));
    combo.loadPresets(kGroup, builtIns({"TAVRO Default", "Portrait light", "Clear skin", "Glow"}), nullptr);
    image = portrait();
    ASSERT_FALSE(image.isNull());
  }
  void render(int side) {
    // The portrait is larger than side x side: the thumbnail is side wide.
    const QSize thumb(side, side * image.height() / image.width());
    combo.setRenderFunction(PortraitRender{image, thumb});
    combo.startMakeCalcData(Tavro::DataStorage::PixelPlane(0x1C, kTypeU8, image.width(), image.height()), {}, side,
                            side);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !combo.isRendering() && combo.pendingCount() == 0; }, 60000));
    // A result comes in two posted events, the watcher's and the queued slot call.
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::sendPostedEvents();
  }

  TestServices services;
  ScriptedPrompts prompts;
  XT::PresetsComboUI combo;
  QImage image;
};

TEST_F(PresetsScreenshots, Gallery) {
  render(400);
  XT::PresetsViewUI view;
  view.setPresetsCombo(&combo);
  view.setImageSize(image.size());
  view.setGeometry(0, 0, 560, 760);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 60000));
  struct Shot {
    int mode;
    const char* name;
  };
  for (const Shot& s : {Shot{XT::PresetsViewUI::Grid, "PresetsViewUI-grid.png"},
                        Shot{XT::PresetsViewUI::ImageList, "PresetsViewUI-list.png"}}) {
    view.setViewMode(s.mode);
    QTest::qWait(50);
    QListView* list = view.listView();
    const QModelIndex second = view.proxy()->index(1, 0);
    list->scrollToTop();
    QTest::qWait(20);
    QTest::mouseMove(list->viewport(), list->visualRect(second).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.delegate()->hoverPanel()->isVisible(); }, 60000));
    QTest::qWait(30);
    const QImage shot = view.grab().toImage();
    EXPECT_TRUE(Tavro::Test::savePicture(shot, shotPath("screenshots", s.name)));
    EXPECT_TRUE(Tavro::Test::savePicture(shot, shotPath("presets", s.name)));
  }
}

TEST_F(PresetsScreenshots, ComboWithPreviewPopup) {
  render(160);
  QWidget window;
  window.setGeometry(420, 120, 520, 420);
  auto* joint = new QWidget(&window);
  joint->setObjectName("ScrollBarsJoint");
  joint->setGeometry(500, 400, 16, 16);
  combo.setParent(&window);
  struct Unparent {
    QWidget* w;
    ~Unparent() { w->setParent(nullptr); }
  } unparent{&combo};
  combo.setGeometry(250, 10, 260, 80);
  combo.setViewWidget(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
  combo.selectPreset(1, false);
  combo.comboBox()->showPopup();
  QWidget* list = combo.comboBox()->view()->window();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 60000));
  combo.showPreviewPopup(1);
  ASSERT_NE(combo.previewPopup(), nullptr);
  ASSERT_TRUE(combo.previewPopup()->isVisible());
  QTest::qWait(50);
  EXPECT_TRUE(Tavro::Test::savePicture(composite({&window, list, combo.previewPopup()}),
                                       shotPath("screenshots", "PresetsComboUI-popup.png")));
  combo.comboBox()->hidePopup();
}

TEST_F(PresetsScreenshots, ImportSelection) {
  QList<XT::Preset> list = builtIns({"Evening", "Studio (1)", "Soft light", "Outdoor"});
  QList<bool> selection;
  XT::PresetsDialogUI dialog(true, nullptr, &list, &selection, QString());
  dialog.move(40, 40);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.presetList()->count() == 4; }, 60000));
  dialog.presetList()->item(2)->setCheckState(Qt::Unchecked);
  QTest::qWait(30);
  // Over an opaque ground: the dialog's own background is see-through.
  EXPECT_TRUE(Tavro::Test::savePicture(composite({&dialog}), shotPath("screenshots", "PresetsDialog-import.png")));
}

}  // namespace
