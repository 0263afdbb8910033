/*
 * Holds the process-wide OpenCL state and leads a program from registration to usable kernels.
 * addProgram gives a record a slot, addKernel ties a kernel name and type to that slot, queueBuild
 * hands the record to the compile thread, and compileWithProgress runs that thread and waits for
 * it. buildProgram fills a slot from a disk cache or from source, and getKernel later creates a
 * kernel from whatever the slot holds. m_available gates building and kernel creation; a failed
 * build or a refused kernel clears it. The InitOK setting marks a start that didn't finish.
 */
#include "GPGPU/OpenCLlayout.h"

#include "GPGPU/Crc32.h"
#include "GPGPU/GPUKernel.h"
#include "GPGPU/PrivateFolder.h"
#include "GPGPU/ProgramRecord.h"
#include "GPGPU/compileprogressui.h"
#include "core/AppServices.h"
#include "core/Locations.h"
#include "core/Product.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace Tavro::GPGPU {

namespace {

const char kInitOKKey[] = "InitOK";
const char kCacheSuffix[] = ".cache";
const char kWin32Folder[] = "win32";
constexpr int kDefaultWorkGroupEdge = 8;
constexpr size_t kBuildLogBytes = 65535;
constexpr size_t kDeviceInfoBytes = 1024;
// Three 32-bit values: checksum, device hash, source checksum.
constexpr int kHeaderBytes = 12;
constexpr unsigned long kPollMs = 20;

// Indexed by typeIndex(), so the order must follow CT_TypeID: -1 is entry 0, -2 entry 1, -3 entry
// 2. Each ends in a space so that buildOptions can append to it.
const char* const kBuildOptions[] = {
    "-D CT_Type=uchar -D CT_IntermediateType=uint -D CT_SignedIntermediateType=int -D CT_integralValue=1 "
    "-D CT_minValue=0 -D CT_maxValue=255 -D CT_TypeID=-1 -D CT_round=convert_uchar_rte -D CT_abs=abs "
    "-D CT_clamped=convert_uchar_sat_rte ",
    "-D CT_Type=ushort -D CT_IntermediateType=uint -D CT_SignedIntermediateType=int -D CT_integralValue=1 "
    "-D CT_minValue=0 -D CT_maxValue=0xFFFF -D CT_TypeID=-2 -D CT_round=convert_ushort_rte -D CT_abs=abs "
    "-D CT_clamped=convert_ushort_sat_rte ",
    "-D CT_Type=float -D CT_IntermediateType=float -D CT_SignedIntermediateType=float -D CT_integralValue=0 "
    "-D CT_minValue=0.0f -D CT_maxValue=1.0f -D CT_TypeID=-3 -D CT_round=convert_float -D CT_abs=fabs "
    "-D CT_clamped(x)=clamp(convert_float(x),0.0f,1.0f) ",
};

std::optional<SettingsGroupRW> settingsGroup() {
  if (AppServices* services = AppServices::current()) return services->settings();
  return std::nullopt;
}

// Copies the bytes because the position in the cache data may be unaligned. The value is in host
// byte order, as saveCache writes it.
uint32_t readU32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

// An error of the build, carrying the text of its check.
[[noreturn]] void fail(const char* where) {
  throw std::runtime_error(where);
}

}  // namespace

OpenCLlayout* OpenCLlayout::instance() {
  static OpenCLlayout layer;
  return &layer;
}

OpenCLlayout::OpenCLlayout() : QObject(nullptr) {
  // Queued, so a signal from another thread shows its message box on this object's thread, which
  // the lines below make the application's thread.
  connect(this, &OpenCLlayout::sigShowErr, this, &OpenCLlayout::slotShowErr, Qt::QueuedConnection);
  if (QCoreApplication* app = QCoreApplication::instance())
    if (QThread::currentThread() != app->thread()) moveToThread(app->thread());
}

// Frees the members only; no OpenCL call at process exit.
OpenCLlayout::~OpenCLlayout() = default;

void OpenCLlayout::init() {
  qWarning("OCL-i.0\n");
  removeCacheFiles();
  qWarning("OCL-i.1\n");
  // InitOK is false while set-up runs and is stored anew after it. A start that dies in between
  // leaves false, and the next one skips this block.
  if (readInitOK()) {
    qWarning("OCL-i.2\n");
    setInitOK(false);
    // No platform or device is enumerated and no context or queue created.
    m_available = false;
    qWarning("OCL-i.3\n");
    setInitOK(!m_rejected);
  }
  qWarning("OCL-i.+\n");
}

bool OpenCLlayout::readInitOK() const {
  if (auto group = settingsGroup()) return group->value(QLatin1String(kInitOKKey), true).toBool();
  return true;
}

void OpenCLlayout::setInitOK(bool value) {
  if (auto group = settingsGroup()) {
    group->setValue(QLatin1String(kInitOKKey), value);
    // At once, so the guard survives a crash that follows.
    if (group->store()) group->store()->sync();
  }
  qWarning("Set InitOK to %d\n", value ? 1 : 0);
}

// After a rejected compile this stores false, so the next init skips its set-up.
void OpenCLlayout::storeInitOK() {
  setInitOK(!m_rejected);
}

void OpenCLlayout::setOption(const QString& key) {
  qWarning("OCL-sO: %s\n", m_useGpuKey.toUtf8().constData());
  m_useGpuKey = key;
  qWarning("OCL-sO.b2\n");
  qWarning("OCL-sO.c\n");
  bool use = true;
  if (auto group = settingsGroup()) use = group->value(key, true).toBool();
  m_gpuEnabled = use && m_available;
  qWarning("OCL-sO.+\n");
}

// The stored setting is switched off as well, so later setOption calls with this key keep the GPU
// off.
void OpenCLlayout::reportGPUError() {
  qWarning("Algorithm retry due to error in GPU implementation\n");
  m_gpuEnabled = false;
  m_errorFlag = true;
  if (!m_useGpuKey.isEmpty())
    if (auto group = settingsGroup()) group->setValue(m_useGpuKey, false);
}

bool OpenCLlayout::takeErrorFlag() {
  // Reads and clears in one atomic step, so a raised flag is taken by one caller.
  return m_errorFlag.exchange(false);
}

// m_programs is kept, because records hold pointers to its slots. With m_kernels emptied,
// getKernel finds nothing until addKernel is called again.
void OpenCLlayout::closeDevice() {
  m_kernels.clear();
  if (m_queue) {
    clStatus(m_cl.releaseCommandQueue, m_queue);
    m_queue = nullptr;
  }
  if (m_context) {
    clStatus(m_cl.releaseContext, m_context);
    m_context = nullptr;
  }
  m_available = false;
  m_gpuEnabled = false;
}

void OpenCLlayout::release() {
  closeDevice();
}

void OpenCLlayout::removeCacheFiles() {
  // Stale files lie only in a folder that is there: none is made to look
  // in, so a start with a missing home makes nothing where it points.
  const QString primary = Locations::dirs(Locations::Cache).value(0);
  if (!primary.isEmpty() && QFileInfo(primary).isDir() && PrivateFolder::ensure(primary))
    PrivateFolder::removeFiles(primary, QLatin1String(kCacheSuffix));
  const QString temp = tempCachePath(QString(), true);
  if (!temp.isEmpty()) PrivateFolder::removeFiles(temp, QLatin1String(kCacheSuffix));
}

void OpenCLlayout::slotShowErr() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(productName),
                    QCoreApplication::translate("OpenCLlayout", "Cannot to use a GPU, turn off it's in options dialog"),
                    QMessageBox::Ok);
    box.exec();
  }
  qWarning("OpenCL error\n");
}

std::string OpenCLlayout::buildOptions(int typeIndex) const {
  std::string options;
  if (typeIndex >= 0 && typeIndex < 3) options = kBuildOptions[typeIndex];
  if (m_wg64) options += "-D WG64=1 ";
  return options;
}

// A name of Blur gives programBlur.cache in the cache directory. If no directory can be had, the
// result is empty, which PrivateFolder::writeFile refuses, and saveCache goes on to the fallback.
QString OpenCLlayout::cacheFilePath(const QString& name) const {
  QString dir;
  try {
    dir = Locations::writable(Locations::Cache);
  } catch (const std::exception&) {
    return QString();
  }
  if (name.isEmpty()) return dir;
  return dir + QDir::separator() + QStringLiteral("program") + name + QLatin1String(kCacheSuffix);
}

QString OpenCLlayout::tempCachePath(const QString& name, bool noWin32Folder) const {
  // One folder per user: a shared name under the temporary directory could be
  // planted by another user.
  QString folder = QDir::tempPath() + QDir::separator() + QLatin1String(productName) + QLatin1Char('-') +
                   QString::number(::geteuid());
  // Made one level at a time, as mkdir doesn't create parents, and each level is checked by
  // itself.
  if (!PrivateFolder::ensure(folder)) return QString();
  if (!noWin32Folder) {
    folder += QDir::separator() + QLatin1String(kWin32Folder);
    if (!PrivateFolder::ensure(folder)) return QString();
  }
  if (name.isEmpty()) return folder;
  return folder + QDir::separator() + QStringLiteral("program") + name + QLatin1String(kCacheSuffix);
}

// A key registered twice shares one slot, since emplace keeps the existing entry. Pointers to
// std::map values stay valid as the map grows, which handleSlot and m_kernels rely on.
void OpenCLlayout::addProgram(ProgramRecord& record) {
  auto it = m_programs.emplace(record.programKey(), cl_program(nullptr)).first;
  record.handleSlot = &it->second;
}

// The program must have been added before, or the call does nothing. The key joins name and type
// index, Blur and 1 giving Blur1, and getKernel builds it the same way.
void OpenCLlayout::addKernel(ProgramRecord& record, const std::string& kernelName) {
  auto program = m_programs.find(record.programKey());
  if (program == m_programs.end()) return;
  const std::string key = kernelName + std::to_string(record.typeIndex);
  if (m_kernels.count(key)) return;
  // Stores the slot's address, not the program, which may still be null until the build fills it.
  m_kernels.emplace(key, &program->second);
  record.kernels.push_back(KernelEntry{nullptr, kernelName});
}

void OpenCLlayout::queueBuild(const ProgramRecord& record) {
  // Nothing could build them: an unavailable layer keeps no records.
  if (m_compileThread.isRunning() || !m_available) return;
  m_compileThread.enqueue(record);
}

// Identifies what a cached binary depends on: a new product version, device or driver changes the
// value, and the old file no longer matches. A failed query adds nothing.
uint32_t OpenCLlayout::deviceHash() const {
  Crc32 crc;
  crc.add(productVersion, std::strlen(productVersion));
  for (cl_device_info info :
       {cl_device_info(CL_DEVICE_NAME), cl_device_info(CL_DEVICE_VENDOR), cl_device_info(CL_DRIVER_VERSION)}) {
    char buffer[kDeviceInfoBytes] = {};
    size_t size = 0;
    if (clStatus(m_cl.getDeviceInfo, m_device, info, kDeviceInfoBytes, (void*)buffer, &size) == CL_SUCCESS)
      crc.add(buffer, std::min(size, kDeviceInfoBytes));
  }
  return crc.value();
}

// Writes the checksum at byte 0, the device hash at 4, the source checksum at 8 and the binary
// from 12. The first checksum covers hash and binary only; buildProgram compares the source
// checksum itself.
bool OpenCLlayout::saveCache(cl_program program, const QString& primary, const QString& fallback, uint32_t hash,
                             uint32_t sourceCrc) {
  cl_uint devices = 0;
  if (clStatus(m_cl.getProgramInfo, program, cl_program_info(CL_PROGRAM_NUM_DEVICES), sizeof(devices), (void*)&devices,
               (size_t*)nullptr) != CL_SUCCESS ||
      devices != 1)
    return false;
  size_t size = 0;
  if (clStatus(m_cl.getProgramInfo, program, cl_program_info(CL_PROGRAM_BINARY_SIZES), sizeof(size), (void*)&size,
               (size_t*)nullptr) != CL_SUCCESS)
    return false;
  std::vector<unsigned char> binary(size, 0);
  // OpenCL fills one caller-supplied buffer per device through this array, hence the test for
  // exactly one device above.
  unsigned char* binaries[1] = {binary.data()};
  if (clStatus(m_cl.getProgramInfo, program, cl_program_info(CL_PROGRAM_BINARIES), sizeof(binaries), (void*)binaries,
               (size_t*)nullptr) != CL_SUCCESS)
    return false;
  Crc32 check;
  check.add(&hash, sizeof(hash));
  check.add(binary.data(), binary.size());
  const uint32_t header[3] = {check.value(), hash, sourceCrc};
  const QByteArray head(reinterpret_cast<const char*>(header), kHeaderBytes);
  const char* body = reinterpret_cast<const char*>(binary.data());
  return PrivateFolder::writeFile(primary, head, body, binary.size()) ||
         PrivateFolder::writeFile(fallback, head, body, binary.size());
}

// Returns true once *slot holds a built program. With cacheOnly, a missing or unusable cache gives
// false and leaves the layer available; a step that calls fail ends in the catch block, which
// shuts the device down for all programs.
bool OpenCLlayout::buildProgram(cl_program* slot, const std::string& path, const std::string& name,
                                const std::string& options, bool cacheOnly) {
  if (!m_available) return false;
  cl_int status = CL_SUCCESS;
  try {
    QFile file(QString::fromStdString(path));
    // The source is needed even for a cached program, since its checksum is part of the match.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) fail("OCLlayout, 582");
    const QByteArray source = file.readAll();
    const uint32_t sourceCrc = Crc32::of(source.constData(), size_t(source.size()));
    const uint32_t hash = deviceHash();

    const QString qname = QString::fromStdString(name);
    const QString primary = cacheFilePath(qname);
    const QString fallback = tempCachePath(qname, false);
    bool loaded = false;
    QByteArray cached;
    // The fallback is read only if the primary can't be; a primary that is readable but stale
    // isn't followed by the fallback.
    if (PrivateFolder::readFile(primary, cached) || PrivateFolder::readFile(fallback, cached)) {
      // The size test comes first, so the reads at offsets 0, 4 and 8 stay inside the data.
      const bool usable = cached.size() > kHeaderBytes && readU32(cached.constData() + 4) == hash &&
                          readU32(cached.constData() + 8) == sourceCrc && readU32(cached.constData()) == [&] {
                            Crc32 c;
                            c.add(&hash, sizeof(hash));
                            c.add(cached.constData() + kHeaderBytes, size_t(cached.size() - kHeaderBytes));
                            return c.value();
                          }();
      if (usable) {
        const size_t length = size_t(cached.size() - kHeaderBytes);
        const unsigned char* binary = reinterpret_cast<const unsigned char*>(cached.constData() + kHeaderBytes);
        cl_int binaryStatus = CL_SUCCESS;
        *slot = clCreate(m_cl.createProgramWithBinary, &status, m_context, cl_uint(1), (const cl_device_id*)&m_device,
                         (const size_t*)&length, &binary, &binaryStatus);
        loaded = *slot && binaryStatus == CL_SUCCESS && status == CL_SUCCESS;
        if (!loaded && *slot) {
          clStatus(m_cl.releaseProgram, *slot);
          *slot = nullptr;
        }
        qDebug("Loading from cache: %d. Device hash: 0x%X\n", loaded ? 1 : 0, hash);
      }
    }
    if (!loaded) {
      if (cacheOnly) return false;
      const char* text = source.constData();
      const size_t length = size_t(source.size());
      *slot = clCreate(m_cl.createProgramWithSource, &status, m_context, cl_uint(1), &text, &length);
      if (status != CL_SUCCESS) fail("OCLlayout, 614");
      qDebug("Build from source...\n");
    }
    qWarning("Build (%s; %s)...\n", path.c_str(), name.c_str());
    if (!m_device) fail("OCLlayout, 621");
    auto buildAndLog = [&]() {
      status = clStatus(m_cl.buildProgram, *slot, cl_uint(1), (const cl_device_id*)&m_device, options.c_str(),
                        (void(CL_CALLBACK*)(cl_program, void*)) nullptr, (void*)nullptr);
      const cl_int built = status;
      std::vector<char> log(kBuildLogBytes, 0);
      size_t logSize = 0;
      if (clStatus(m_cl.getProgramBuildInfo, *slot, m_device, cl_program_build_info(CL_PROGRAM_BUILD_LOG),
                   kBuildLogBytes, (void*)log.data(), &logSize) == CL_SUCCESS &&
          logSize > 2) {
        log.back() = 0;
        qWarning("Build log:\n%s\n", log.data());
      }
      status = built;
    };
    // A program loaded as a binary has to be built too before kernels can be made from it.
    buildAndLog();
    if (!loaded && !cacheOnly && (status == CL_SUCCESS || status == CL_INVALID_BINARY)) {
      const bool saved = saveCache(*slot, primary, fallback, hash, sourceCrc);
      qDebug("Saving to cache: %d\n", saved ? 1 : 0);
    } else if (loaded && !cacheOnly && status == CL_INVALID_BINARY) {
      // The cached binary was loaded but couldn't be built, so the program is made again from
      // source in the same slot.
      clStatus(m_cl.releaseProgram, *slot);
      const char* text = source.constData();
      const size_t length = size_t(source.size());
      *slot = clCreate(m_cl.createProgramWithSource, &status, m_context, cl_uint(1), &text, &length);
      if (status != CL_SUCCESS) fail("OCLlayout, 634");
      qWarning("Build from cache failed; Build from source(%s; %s)...\n", path.c_str(), name.c_str());
      buildAndLog();
    }
    clStatus(m_cl.unloadCompiler);
    // Tested before the error path, so a rejected binary in cacheOnly mode doesn't shut the layer
    // down.
    if (loaded && cacheOnly && status == CL_INVALID_BINARY) return false;
    if (status == CL_SUCCESS) return true;
    qWarning("\nOpenCL kernels compillation error\n");
    fail("OCLlayout, 660");
  } catch (const std::runtime_error& e) {
    qWarning("Error at %s. Code: %d\n", e.what(), int(status));
    release();
    m_available = false;
    return false;
  }
}

bool OpenCLlayout::createKernel(cl_program program, const char* name, GPUKernel* kernel) {
  // True here means no new failure, not a usable kernel: the kernel stays untouched, and its valid
  // flag tells whether it can run.
  if (!m_available) return true;
  // Three limits are needed; without them every kernel is refused.
  const size_t* itemSizes = m_maxWorkItemSizes.size() >= 3 ? m_maxWorkItemSizes.data() : nullptr;
  if (kernel->create(&kernel->handle, program, name, m_maxWorkGroupSize, itemSizes, m_deviceLocalMemSize,
                     kDefaultWorkGroupEdge))
    return true;
  qWarning("Error at creating kernel %s\n", name);
  m_available = false;
  return false;
}

void OpenCLlayout::getKernel(const std::string& name, int typeIndex, GPUKernel* kernel) {
  auto it = m_kernels.find(name + std::to_string(typeIndex));
  if (it == m_kernels.end()) return;
  // The slot is read now, so the build must have finished before.
  createKernel(*it->second, name.c_str(), kernel);
}

void OpenCLlayout::compileWithProgress(QWidget* parent) {
  if (m_compileThread.jobCount() == 0 || !m_available) return;
  QCoreApplication* app = QCoreApplication::instance();
  // Widgets work only on the thread of a QApplication; elsewhere the call starts the thread and
  // polls until it ends.
  const bool onInterfaceThread = app && QThread::currentThread() == app->thread() &&
                                 qobject_cast<QApplication*>(app) != nullptr;
  if (!onInterfaceThread) {
    m_compileThread.start();
    while (m_compileThread.isRunning()) QThread::msleep(kPollMs);
    return;
  }
  compileprogressui dialog(parent);
  dialog.setProgress(&m_compileThread.progress);
  m_rejected = false;
  CompileThread* thread = &m_compileThread;
  // The thread starts when the dialog emits processStarted, and the queued connections bring
  // progress and finish to the dialog's event loop.
  connect(
      &dialog, &compileprogressui::processStarted, thread, [thread]() { thread->start(); }, Qt::QueuedConnection);
  connect(thread, &CompileThread::updateProgress, &dialog, &compileprogressui::updateProgress, Qt::QueuedConnection);
  connect(thread, &QThread::finished, &dialog, &compileprogressui::processFinished, Qt::QueuedConnection);
  const int result = dialog.exec();
  // The thread may still be using the context and queue, so it has to end before closeDevice
  // releases them and before the dialog goes out of scope.
  m_compileThread.wait();
  if (result == QDialog::Rejected) {
    qWarning("Error: opencl compillation rejected\n");
    m_rejected = true;
    closeDevice();
    // A dialog closed before its thread ran leaves the jobs behind.
    m_compileThread.clearJobs();
  }
}

}  // namespace Tavro::GPGPU
