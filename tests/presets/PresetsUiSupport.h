#pragma once
// Shared pieces of the presets interface tests: a settings store of their
// own per test, scripted answers to questions and file dialogs, and a
// stand-in render function that tints a thumbnail by preset id.

#include "core/AppServices.h"
#include "core/SettingsMap.h"
#include "presets/CalcItem.h"
#include "presets/Preset.h"
#include "presets/PresetsPrompts.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace PresetsUiTest {

inline const QString kPrefix = QStringLiteral("Filters/TVB/Brisel");

// Registers itself as the application services for its life; every test
// gets a fresh, empty store.
class TestServices : public Tavro::AppServices {
public:
  TestServices() { registerServices(this); }
  ~TestServices() override { withdrawServices(this); }
  double styleScale() const override { return 1.0; }
  const QIcon& applicationIcon() const override { return m_icon; }
  Tavro::SettingsGroupRW settings(const QString& sub = QString()) override {
    return Tavro::SettingsGroupRW(&store, sub.isEmpty() ? kPrefix : kPrefix + QLatin1Char('/') + sub);
  }
  QVariant value(const QString& key) const { return store.value(kPrefix + QLatin1Char('/') + key); }
  bool contains(const QString& key) const { return store.contains(kPrefix + QLatin1Char('/') + key); }
  void setValue(const QString& key, const QVariant& v) { store.setValue(kPrefix + QLatin1Char('/') + key, v); }

  Tavro::SettingsMap store;

private:
  QIcon m_icon;
};

struct Asked {
  Tavro::XmlTools::PresetsPrompts::Kind kind;
  QString title, text;
};

// Answers every message box with the next scripted answer (Yes when the
// script has run out) and records what was asked.
class ScriptedPrompts {
public:
  ScriptedPrompts() {
    using Tavro::XmlTools::PresetsPrompts;
    PresetsPrompts::setMessageHook(
        [this](PresetsPrompts::Kind kind, QWidget*, const QString& title, const QString& text) {
          asked.push_back({kind, title, text});
          if (next < answers.size()) return answers[next++];
          return QMessageBox::Yes;
        });
    PresetsPrompts::setFileHook(
        [this](bool save, QWidget*, const QString& title, const QString& dir, const QString& filter) {
          fileDialogs.push_back({save, title, dir, filter});
          return fileAnswer;
        });
  }
  ~ScriptedPrompts() {
    Tavro::XmlTools::PresetsPrompts::setMessageHook({});
    Tavro::XmlTools::PresetsPrompts::setFileHook({});
  }
  struct FileDialog {
    bool save;
    QString title, directory, filter;
  };
  std::vector<QMessageBox::StandardButton> answers;
  size_t next = 0;
  std::vector<Asked> asked;
  std::vector<FileDialog> fileDialogs;
  QString fileAnswer;
};

inline Tavro::XmlTools::Preset preset(const QString& name, int id = 0) {
  Tavro::XmlTools::Preset p;
  p.name = name;
  p.version = QStringLiteral("1.1");
  p.id = id;
  p.options.append({0x6B53536D, QString::number(id)});
  return p;
}

inline QList<Tavro::XmlTools::Preset> builtIns(const QStringList& names) {
  QList<Tavro::XmlTools::Preset> list;
  for (const QString& n : names) list.append(preset(n));
  return list;
}

// The colour a thumbnail of preset id gets.
inline QColor tintOf(int id) {
  return QColor(QColor::fromHsv((id * 47) % 360, 200, 230).rgb());
}

// Renders a job as a small image in the tint of its preset id. With a gate
// every render waits until it opens; with a slow id that preset's render
// waits until every other one has finished. A render that waits gives up
// without an image when the cancel flag rises; the time limit of a wait only
// keeps a faulty test from hanging.
struct FakeRender {
  QSize size{40, 30};
  int slowId = 0;
  const std::atomic<uint8_t>* cancel = nullptr;
  std::shared_ptr<std::atomic<bool>> gate;
  std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> finished = std::make_shared<std::atomic<int>>(0);
  // How many renders the slow one waits for.
  int others = 0;

  Tavro::XmlTools::CalcItem operator()(const Tavro::XmlTools::CalcItem& job) const {
    ++*calls;
    Tavro::XmlTools::CalcItem out = job;
    const auto latest = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto waitUntil = [&](auto open) {
      while (!open() && std::chrono::steady_clock::now() < latest) {
        if (cancel && (cancel->load() & 1)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return true;
    };
    if (gate && !waitUntil([this] { return gate->load(); })) return out;
    if (slowId != 0 && slowId == job.preset.id && !waitUntil([this] { return finished->load() >= others; })) return out;
    if (cancel && (cancel->load() & 1)) return out;
    out.image = QImage(size, QImage::Format_ARGB32);
    out.image.fill(tintOf(job.preset.id));
    ++*finished;
    return out;
  }
};

}  // namespace PresetsUiTest
