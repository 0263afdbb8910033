// Two windows' filters over one settings file, each reading its tool
// options when it opens and writing every one of them back when it closes:
// the option one window changed is in the file afterwards, whichever
// closes first and whether the file held the options before or not.

#include "core/SettingsGroup.h"
#include "document/WorkSpaceFilter.h"
#include "engine/SettingsFile.h"
#include "retouch/filter/Brisel.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolkitSettings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace shared_tool_settings {
namespace {

using Tavro::SettingsFile;
using Tavro::Document::Filters::Brisel;

// One window: its store over the file and its filter, the options read.
struct Window {
  explicit Window(const QString& path) : store(path), filter(new Brisel) {
    filter->LoadOptions(Tavro::SettingsGroupRO(&store, QString()), false);
  }
  void close() {
    Tavro::SettingsGroupRW group(&store, QString());
    filter->SaveOptions(group, false);
    store.save();
  }
  SettingsFile store;
  Tavro::Document::WorkSpaceFilter::ptr_t filter;
  Brisel& brisel() { return static_cast<Brisel&>(*filter); }
};

}  // namespace

TEST(SharedToolSettings, AToolOptionOneWindowChangedSurvivesTheOtherClosingLater) {
  Tavro::Test::EnsureApplication();
  for (const bool storedBefore : {false, true})
    for (const bool changerFirst : {true, false}) {
      SCOPED_TRACE(std::string(storedBefore ? "options in the file" : "no options in the file") +
                   (changerFirst ? ", the changing window closes first" : ", the changing window closes last"));
      Tavro::Test::TempDir dir;
      const QString path = QString::fromStdString(dir.file("Quenwick.conf"));
      if (storedBefore) Window(path).close();
      QString key;
      int changed = 0;
      {
        Window a(path), b(path);
        for (auto& kv : a.brisel().m_tools) {
          Tavro::Document::Filters::ToolEntry& e = kv.second;
          if (e.id == 0 || e.options.isEmpty() || !e.text || !e.options.front().control) continue;
          Tavro::Document::Filters::OptionBinding& option = e.options.front();
          key = QStringLiteral("Brisel/Tools/%1/%2").arg(QString::fromLatin1(e.text), option.control->objectName());
          changed = option.value.toInt() + 7;
          option.value = changed;
          break;
        }
        ASSERT_FALSE(key.isEmpty()) << "no tool with options";
        if (changerFirst) {
          a.close();
          b.close();
        } else {
          b.close();
          a.close();
        }
      }
      QCoreApplication::processEvents();
      EXPECT_EQ(Tavro::Test::ToolkitSettings(path).value(key).toInt(), changed) << key.toStdString();
    }
}

}  // namespace shared_tool_settings
