// The typed watch on the application's interface language: it relays the
// announcement of an object that has the signal, asks one that has the slot
// to switch, and stays quiet on one that has neither.
#include "retouch/panel/LanguageWatch.h"
#include "ToolTestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Tavro::Document::Filters::LanguageWatch;

// What the application offers, under the names the application uses.
class FakeApplication : public QObject {
  Q_OBJECT
public:
  QStringList asked;

public slots:
  void switchLanguage(const QString& code) {
    asked << code;
    emit languageChanged(code);
  }

signals:
  void languageChanged(const QString& code);
};

TEST(LanguageWatch, RelaysTheAnnouncementAndTheRequest) {
  FakeApplication app;
  LanguageWatch watch(nullptr, &app);
  EXPECT_TRUE(watch.watching());
  QStringList heard;
  QObject::connect(&watch, &LanguageWatch::languageChanged, [&](const QString& code) { heard << code; });
  emit app.languageChanged(QStringLiteral("de"));
  EXPECT_EQ(heard, QStringList{"de"});
  EXPECT_TRUE(LanguageWatch::requestLanguage(QStringLiteral("fr"), &app));
  EXPECT_EQ(app.asked, QStringList{"fr"});
  EXPECT_EQ(heard, (QStringList{"de", "fr"}));
}

TEST(LanguageWatch, AnObjectWithoutTheNamesIsLeftAlone) {
  Tavro::Test::EnsureApplication();
  QObject plain;
  LanguageWatch watch(nullptr, &plain);
  EXPECT_FALSE(watch.watching());
  EXPECT_FALSE(LanguageWatch::requestLanguage(QStringLiteral("de"), &plain));
  // The test program's own application has neither.
  EXPECT_FALSE(LanguageWatch().watching());
  EXPECT_FALSE(LanguageWatch::requestLanguage(QStringLiteral("de")));
}

}  // namespace

#include "LanguageWatchTest.moc"
