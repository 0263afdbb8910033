#pragma once
// The process-wide owner of everything OpenCL: the entry-point table, the
// device handles and limits, the registry of programs and kernels, the
// compile thread, the start-up sequence with its crash guard, and the two
// switches every GPU stage consults. Nothing binds the table or opens a
// device, so the layer stays unavailable and every caller runs its CPU path.

#include "GPGPU/ClEntryPoints.h"
#include "GPGPU/CompileThread.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace Tavro::GPGPU {

namespace testing {
class Binder;
}

class GPUKernel;
class ProgramRecord;

class OpenCLlayout : public QObject {
  Q_OBJECT

public:
  static OpenCLlayout* instance();
  ~OpenCLlayout() override;

  // The start-up sequence: stale caches removed, crash guard armed, device
  // set-up (none), guard stored.
  void init();
  bool readInitOK() const;
  void setInitOK(bool value);
  void storeInitOK();
  // Remembers the use-GPU settings key and derives isGPUEnabled from it.
  void setOption(const QString& key);
  bool isGPUEnabled() const { return m_gpuEnabled.load(); }
  bool isAvailable() const { return m_available.load(); }
  bool isRejected() const { return m_rejected.load(); }
  // A GPU stage failed: GPU processing off, retry flag raised.
  void reportGPUError();
  bool takeErrorFlag();
  void release();
  void removeCacheFiles();

  // Registry (the program map keeps its entries for the life of the layer).
  void addProgram(ProgramRecord& record);
  void addKernel(ProgramRecord& record, const std::string& kernelName);
  void queueBuild(const ProgramRecord& record);
  bool buildProgram(cl_program* slot, const std::string& path, const std::string& name, const std::string& options,
                    bool cacheOnly);
  std::string buildOptions(int typeIndex) const;
  // The primary cache file of a program; the cache directory for an empty name.
  QString cacheFilePath(const QString& name) const;
  // The private fallback folder under the temporary directory (with its
  // "win32" sub-folder unless noWin32Folder), or a program's file in it.
  // Empty when the folder cannot be made safe.
  QString tempCachePath(const QString& name, bool noWin32Folder) const;
  bool kernelFileNameOnly() const { return m_kernelFileNameOnly; }

  bool createKernel(cl_program program, const char* name, GPUKernel* kernel);
  void getKernel(const std::string& name, int typeIndex, GPUKernel* kernel);

  // Runs the queued builds behind the progress dialog (or, off the
  // application's thread, waiting for the compile thread).
  void compileWithProgress(QWidget* parent);
  CompileThread& compileThread() { return m_compileThread; }

  const ClEntryPoints& cl() const { return m_cl; }
  cl_context context() const { return m_context; }
  cl_command_queue* queue() { return &m_queue; }
  cl_device_id device() const { return m_device; }

signals:
  void sigShowErr();

public slots:
  void slotShowErr();

private:
  friend class testing::Binder;

  OpenCLlayout();
  OpenCLlayout(const OpenCLlayout&) = delete;
  OpenCLlayout& operator=(const OpenCLlayout&) = delete;

  // Kernel map emptied, queue and context released, both switches off.
  void closeDevice();
  uint32_t deviceHash() const;
  bool saveCache(cl_program program, const QString& primary, const QString& fallback, uint32_t hash,
                 uint32_t sourceCrc);

  std::atomic<bool> m_available{false};
  std::atomic<bool> m_rejected{false};
  bool m_kernelFileNameOnly = false;
  bool m_wg64 = false;
  QString m_useGpuKey;
  std::atomic<bool> m_errorFlag{false};
  std::map<std::string, cl_program*> m_kernels;
  std::map<std::string, cl_program> m_programs;
  CompileThread m_compileThread;
  std::atomic<bool> m_gpuEnabled{false};
  cl_context m_context = nullptr;
  cl_command_queue m_queue = nullptr;
  cl_device_id m_device = nullptr;
  size_t m_deviceLocalMemSize = 0;
  size_t m_maxWorkGroupSize = 0;
  std::vector<size_t> m_maxWorkItemSizes;
  ClEntryPoints m_cl;
};

}  // namespace Tavro::GPGPU
