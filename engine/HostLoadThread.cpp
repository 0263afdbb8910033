#include "engine/HostLoadThread.h"

#include "engine/DocumentProfile.h"
#include "engine/HostExchange.h"
#include "engine/RequestHeader.h"

namespace Tavro {

namespace {
constexpr int32_t kDisplayRange = 100;
}

HostLoadThread::HostLoadThread(QObject* parent) : QThread(parent), work(hostLoad) {
  progress.setDisplayRange(0, kDisplayRange);
}

HostLoadThread::~HostLoadThread() {
  qWarning("~HostLoadThread() exec\n");
  wait();
}

HostDocumentInfo HostLoadThread::requestInfo() {
  HostDocumentInfo info;
  info.fileName = documentFileName();
  if (info.fileName.isEmpty()) info.fileName = QStringLiteral("NoName");
  info.width = int(hostHeader.width);
  info.height = int(hostHeader.height);
  info.format = dsChannelType(false);
  info.profile = DocumentProfile();
  info.headerPair[0] = hostHeader.value1;
  info.headerPair[1] = hostHeader.value2;
  info.hasAlpha = hostHeader.hasAlpha != 0;
  info.alphaLocked = hostHeader.alphaLocked != 0;
  return info;
}

void HostLoadThread::run() {
  info = requestInfo();
  result = work ? work(full, preview, options, &progress) : false;
}

}  // namespace Tavro
