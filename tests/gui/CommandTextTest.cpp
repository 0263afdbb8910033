// Standard command texts of the top-bar buttons, and the context popup's
// event filter.
#include "gui/docking/ContextUiEvent.h"
#include "gui/docking/StandardButtonText.h"
#include "resources/CommonResources.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Tavro::GUI;

namespace {

TEST(StandardButtonText, EveryIdSetsItsTooltipAndStatusTipAndClearsTheText) {
  // One button serves all cases, as a real one may be given a new id.
  QToolButton button;
  struct Case {
    int id;
    const char* tooltip;
    const char* statusTip;
  };
  // Without a translator the source texts come back.
  const Case cases[] = {
      {0, "", ""},
      {1, "Load image from file", "LoadImage_HINT"},
      {2, "Save result image into file", "SaveImage_HINT"},
      {3, "Print result image on printer", "Print_HINT"},
      {4, "Help", "Help_HINT"},
      {5, "About the program", "Info_HINT"},
      {6, "Apply the result to the image", "Apply_HINT"},
      {7, "Preferences", "BTN_OPTION_HINT"},
      {8, "Run", "Run_HINT"},
      {9, "Cancel the result", "Cancel_HINT"},
      {10, "Undo", "BTN_UNDO_HINT"},
      {11, "Redo", "BTN_REDO_HINT"},
      {12, "Brisel home page...", ""},
      {13, "Batch processing", "BTN_BATCH_HINT"},
      {14, "Share", "BTN_SHARE_HINT"},
      {15, "", ""},
      {-1, "", ""},
  };
  // Every text is filled with a leftover first. An id without texts, such as 0, 15 or -1, must
  // therefore actively clear all three, and id 12 must clear the status tip while setting a
  // tooltip.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    button.setText(QStringLiteral("x"));
    button.setToolTip(QStringLiteral("old"));
    button.setStatusTip(QStringLiteral("old"));
    setStandardButtonText(&button, c.id);
    EXPECT_EQ(button.text(), QString());
    EXPECT_EQ(button.toolTip(), QString::fromLatin1(c.tooltip));
    EXPECT_EQ(button.statusTip(), QString::fromLatin1(c.statusTip));
  }
  // A null button must be tolerated; returning without a crash is the whole check.
  setStandardButtonText(nullptr, 1);
}

TEST(StandardButtonText, TheEnglishCatalogueWordsTitlesAndHints) {
  // Comes before the load, which reads the catalogue from a resource path.
  Tavro::initCommonTranslations();
  QTranslator translator;
  ASSERT_TRUE(translator.load(QStringLiteral(":/translate/Translations/tavrolib_en.qm")));
  // Applies to the whole application, so it is removed at the end; the test above expects the bare
  // source texts.
  QCoreApplication::installTranslator(&translator);
  QToolButton button;
  setStandardButtonText(&button, 1);
  // English has a catalogue of its own, so the shown text differs from the source text "Load image
  // from file".
  EXPECT_EQ(button.toolTip(), QStringLiteral("Open Image"));
  EXPECT_TRUE(
      button.statusTip().startsWith(QStringLiteral("<FONT COLOR=\"#18115A\"><b>Open Image</b></FONT><br><br>")));
  EXPECT_TRUE(button.statusTip().contains(QStringLiteral("drag the  image")));
  setStandardButtonText(&button, 8);
  EXPECT_TRUE(button.statusTip().contains(QStringLiteral("<b>Run </b>")));
  setStandardButtonText(&button, 5);
  EXPECT_TRUE(
      button.statusTip().startsWith(QStringLiteral("<FONT COLOR=\"#18115A\"><b>About the Program</b></FONT><br><br>")));
  setStandardButtonText(&button, 12);
  EXPECT_EQ(button.toolTip(), QStringLiteral("Go to Brisel Home Page"));
  // An empty hint stays empty with a catalogue installed, with no heading made from the title.
  EXPECT_EQ(button.statusTip(), QString());
  QCoreApplication::removeTranslator(&translator);
}

class ContextPopup : public ::testing::Test {
protected:
  // The spy needs a finished filter, so the filter is declared first. The popup is declared last
  // and goes first, while its filter still exists. The filter also goes before its parent, the
  // owner, which therefore does not delete it a second time.
  ContextPopup() : filter(&owner), spy(&filter, &ContextUiEvent::accept) { popup.installEventFilter(&filter); }
  // Calls the filter directly, since its return value is what the test wants to see.
  bool press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, mods);
    return filter.eventFilter(&popup, &event);
  }
  QWidget owner;
  ContextUiEvent filter;
  QSignalSpy spy;
  QWidget popup;
};

TEST_F(ContextPopup, KeysAnswerWithoutModifiersAndKeypadEnterWithThem) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    // Whether the filter consumes the key and emits accept.
    bool answers;
    // The argument of accept: true for both Enter keys, false for Escape.
    bool keep;
  };
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, true, true},
      {Qt::Key_Enter, Qt::NoModifier, true, true},
      {Qt::Key_Escape, Qt::NoModifier, true, false},
      {Qt::Key_Return, Qt::ShiftModifier, false, false},
      {Qt::Key_Escape, Qt::ControlModifier, false, false},
      {Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, true, true},
      {Qt::Key_A, Qt::NoModifier, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    spy.clear();
    // An answer sets this flag, so it is cleared before each case for the check below to mean
    // anything.
    filter.closed = false;
    EXPECT_EQ(press(c.key, c.mods), c.answers);
    ASSERT_EQ(spy.count(), c.answers ? 1 : 0);
    EXPECT_EQ(filter.closed, c.answers);
    if (c.answers) {
      EXPECT_EQ(spy.at(0).at(0).toBool(), c.keep);
    }
  }
}

TEST_F(ContextPopup, HidingAnswersOnceAndAStatusTipReachesTheOwner) {
  QEvent hide(QEvent::Hide);
  // False lets the event go on to the popup; only the first hide emits accept.
  EXPECT_FALSE(filter.eventFilter(&popup, &hide));
  EXPECT_FALSE(filter.eventFilter(&popup, &hide));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_TRUE(spy.at(0).at(0).toBool());

  // After Escape the hide reports nothing more.
  spy.clear();
  filter.closed = false;
  press(Qt::Key_Escape);
  // The one signal counted next is the answer to Escape.
  filter.eventFilter(&popup, &hide);
  EXPECT_EQ(spy.count(), 1);

  struct TipCatcher : QObject {
    QString tip;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::StatusTip) tip = static_cast<QStatusTipEvent*>(e)->tip();
      return false;
    }
  } catcher;
  // Watches the owner, to which the filter forwards the tip while still returning false for the
  // popup.
  owner.installEventFilter(&catcher);
  QStatusTipEvent tip(QStringLiteral("hint"));
  EXPECT_FALSE(filter.eventFilter(&popup, &tip));
  EXPECT_EQ(catcher.tip, QStringLiteral("hint"));
}

TEST_F(ContextPopup, DeactivationOfTheVisiblePopupAnswersEvenAfterEscape) {
  popup.show();
  press(Qt::Key_Escape);
  // Removes the Escape answer, so that the count belongs to the deactivation. That one reports
  // although the popup has already answered, and with true.
  spy.clear();
  QEvent deactivate(QEvent::WindowDeactivate);
  filter.eventFilter(&popup, &deactivate);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_TRUE(spy.at(0).at(0).toBool());
  popup.hide();
  // Hiding also passes through the installed filter, so the spy is emptied after it. A hidden
  // popup then gives no answer to deactivation.
  spy.clear();
  filter.eventFilter(&popup, &deactivate);
  EXPECT_EQ(spy.count(), 0);
}

}  // namespace
