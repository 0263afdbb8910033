#pragma once
// What the product window needs of the run that opened it: the image's load
// from the master and the result's save back to it, on worker threads that
// report on the interface thread. The run implements it over the master link
// (Tavro::DataPort) and hands it to the window, which sits below the run and
// so never sees the link itself.
//
// One set of names for both sides: the window calls startLoad, startSave,
// waitForSave, confirmClose and stop; the run's PluginUI calls are
// setParameters and parameters.

#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include <QString>

#include <functional>

class QWidget;

namespace Tavro::Document {
class EvalProgressBar;
}

namespace Tavro {

// What a load tells the window about the master's document.
struct HostDocumentInfo {
  QString fileName;
  int width = 0;
  int height = 0;
  DataStorage::PixelFormat format;
  CMM::ProfilePtr profile;
  // The run header's two values at 0x14 and 0x18, in that order.
  double headerPair[2] = {0.0, 0.0};
  // The host's alpha: whether it has one and whether it takes it back.
  bool hasAlpha = false;
  bool alphaLocked = false;

  void clear() { *this = HostDocumentInfo(); }
};

class HostExchangePort {
public:
  using StartedCallback = std::function<void(const QString&)>;
  using LoadedCallback = std::function<void(bool ok, const QString& error, HostDocumentInfo& info,
                                            DataStorage::PixelPlane& full, DataStorage::PixelPlane& preview)>;
  using SavedCallback = std::function<void(bool ok, const QString& error)>;

  virtual ~HostExchangePort();

  // Starts the load unless a load or save is pending (then nothing at all
  // happens). started runs just before the thread starts, loaded on the
  // interface thread once it ended, unless the port was stopped meanwhile.
  virtual void startLoad(StartedCallback started, LoadedCallback loaded, Document::EvalProgressBar* bar) = 0;
  // The same for a save of image (shared, not copied pixel by pixel).
  virtual void startSave(StartedCallback started, SavedCallback saved, Document::EvalProgressBar* bar,
                         const DataStorage::PixelPlane& image) = 0;
  // Pumps events until no save runs and nothing is pending; true unless the
  // save was cancelled or failed.
  virtual bool waitForSave() = 0;
  // May the window close now? Stops a running load first; with ask, puts
  // the quit question and, on its apply answer, calls save and waits for it.
  virtual bool confirmClose(QWidget* parent, bool ask, const std::function<bool()>& save) = 0;
  // Cancels and waits for both threads; afterwards no callback runs.
  virtual void stop() = 0;
  virtual bool isBusy() const = 0;
  // The interface language the run works in (a code of the language list).
  virtual QString interfaceLanguage() const = 0;
};

}  // namespace Tavro
