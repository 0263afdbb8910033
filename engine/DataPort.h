#pragma once
// The interactive run's exchange of the image with the master: the load and
// the save run on their own threads while the interface thread keeps the
// window alive; their results reach the window through callbacks on the
// interface thread. One transfer at a time; once stopped, no callback runs.

#include "engine/HostLoadThread.h"
#include "engine/HostSaveThread.h"
#include "engine/HostTransfer.h"
#include "retouch/window/HostExchangePort.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace Tavro {

class DataPort : public QObject, public HostExchangePort {
  Q_OBJECT
public:
  // A control whose tips the port keeps translated.
  struct TipEntry {
    QWidget* widget = nullptr;
    int commandId = 0;
    const char* toolTip = nullptr;
    const char* statusTip = nullptr;
    const char* context = nullptr;
  };

  // The quit question; answers QMessageBox::Save, Cancel or another value.
  using Question = std::function<int(QWidget* parent)>;

  explicit DataPort(QObject* parent = nullptr);
  ~DataPort() override;

  void startLoad(StartedCallback started, LoadedCallback loaded, Document::EvalProgressBar* bar) override;
  void startSave(StartedCallback started, SavedCallback saved, Document::EvalProgressBar* bar,
                 const DataStorage::PixelPlane& image) override;
  bool waitForSave() override;
  bool confirmClose(QWidget* parent, bool ask, const std::function<bool()>& save) override;
  void stop() override;
  bool isBusy() const override { return m_busy; }
  QString interfaceLanguage() const override;

  bool isStopped() const { return m_stopped; }
  // Null once stopped.
  HostLoadThread* loadThread() const { return m_loadThread.data(); }
  HostSaveThread* saveThread() const { return m_saveThread.data(); }
  // Replaces the quit dialog (tests answer it without a modal loop).
  void setQuestion(Question question) { m_question = std::move(question); }

public slots:
  void Retranslate();
  void closePrintPanel();
  void closeCropPanel(bool);
  void fileLoadFinished();
  void fileSaveFinished();
  void hostLoadFinished();
  void hostSaveFinished();

private:
  bool saveSucceeded() const;
  void pumpWhileSaving();

  std::vector<std::unique_ptr<TipEntry>> m_tipEntries;
  QPointer<HostLoadThread> m_loadThread;
  QPointer<HostSaveThread> m_saveThread;
  HostTransferOptions m_options;
  bool m_stopped = false;
  StartedCallback m_startedCallback;
  LoadedCallback m_loadedCallback;
  SavedCallback m_savedCallback;
  bool m_busy = false;
  Question m_question;
};

}  // namespace Tavro
