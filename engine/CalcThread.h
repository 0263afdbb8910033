#pragma once
// The batch run's calculation thread: runs the retouch stages over the
// master's image in their fixed order, each only when the parameters ask for
// it, with weighted progress and a cancel flag, and writes the result back
// into the same plane. The plane holds the result only when every stage
// finished: a run that stops may have written some bands of it already
// (the batch run then sends nothing back). With no stage on it leaves the
// plane untouched.

#include "core/ProgressData.h"
#include "engine/CalcStages.h"
#include "presets/BriselParams.h"
#include "storage/PixelPlane.h"

#include <QString>
#include <QThread>

class CalcThread : public QThread {
  Q_OBJECT
public:
  explicit CalcThread(QObject* parent = nullptr);
  // Runs the given stages instead of the pipeline's (tests put spies in).
  CalcThread(const Tavro::CalcStages& stages, QObject* parent = nullptr);
  ~CalcThread() override;

  // Set by the caller before every start.
  Tavro::DataStorage::PixelPlane* image = nullptr;
  const Tavro::Document::Filters::BriselParams* params = nullptr;

  bool succeeded = false;
  Tavro::DataStorage::ProgressData progress;
  QString errorText;

  bool isCancelled() const { return progress.isCancelled(); }
  // A stage gave up while nobody asked the run to stop: an error, not a
  // cancellation. errorText then says which stage and, when it gave one, why.
  bool failed() const { return !succeeded && !isCancelled(); }

  // The pipeline's body; run() calls it on the thread, tests may call it on
  // their own.
  void calculate();

  // True when the parameters switch every stage off: the run then hands the
  // image back untouched, and nothing needs to be prepared for it.
  static bool leavesImageAsItIs(const Tavro::Document::Filters::BriselParams& p);

public slots:
  // Asks the run to stop at its next check; any thread may call it.
  void setCancel();

protected:
  void run() override;

private:
  Tavro::CalcStages m_stages;
};
