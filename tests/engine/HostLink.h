#pragma once
// An engine thread and the launcher's session in one test process: the
// engine side runs a test's body as the image run of one request, with the
// link and the request texts set up as the real run has them.

#include "TVB/TVBBroker.h"
#include "engine/DocumentProfile.h"
#include "engine/RequestHeader.h"
#include "engine/RunRequest.h"
#include "engine/mainTVB.h"
#include "master/HostSession.h"
#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"
#include "tests/TVB/LinkPair.h"
#include "tests/master/HostImages.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace Tavro::Test {

using Master::BandRecord;
using Master::HostImage;
using Master::RunOutcome;
using Rect = Tavro::Detail::RectT<int>;

// ---- Messages ---------------------------------------------------------------

inline QStringList g_messages;
inline void recordMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  g_messages << QString::fromLatin1(type == QtCriticalMsg  ? "crt: "
                                    : type == QtDebugMsg   ? "dbg: "
                                    : type == QtWarningMsg ? "wrn: "
                                                           : "other: ") +
                    text;
}
struct MessageCapture {
  MessageCapture() {
    g_messages.clear();
    m_previous = qInstallMessageHandler(recordMessage);
  }
  ~MessageCapture() { qInstallMessageHandler(m_previous); }
  QtMessageHandler m_previous;
};

inline HostHeader header(int8_t mode, int8_t bytes, bool alpha, uint32_t width = 8, uint32_t height = 8) {
  HostHeader h;
  std::memset(&h, 0, sizeof h);
  h.width = width;
  h.height = height;
  h.colorMode = mode;
  h.bytesPerChannel = bytes;
  h.hasAlpha = alpha ? 1 : 0;
  std::strcpy(h.productName, "Brisel");
  return h;
}

inline std::vector<uint8_t> channelBytes(const DataStorage::DataChannel& c, Rect r) {
  std::vector<uint8_t> out(size_t(r.width()) * size_t(r.height()) * c.elementSize());
  DataStorage::getData(c, r, out.data(), int32_t(size_t(r.width()) * c.elementSize()));
  return out;
}

// Host samples of channel code at (x, y): distinct per channel and place.
inline uint8_t sampleByte(uint8_t code, int x, int y, int b) {
  return uint8_t(code * 41 + x * 3 + y * 7 + b * 101);
}

inline HostImage makeImage(int8_t mode, int bytes, bool alpha, int width, int height) {
  HostImage img = blankHostImage(mode, bytes, alpha, width, height);
  fillHostSamples(img, sampleByte);
  return img;
}

// The host's bytes of a band of one channel.
inline std::vector<uint8_t> hostBytes(const HostImage& img, uint8_t code, Rect r) {
  std::vector<uint8_t> out;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* row = img.row(code, y);
    out.insert(out.end(), row + r.left * img.bytesPerChannel, row + r.right * img.bytesPerChannel);
  }
  return out;
}

// Serves one run request whose image run is body, on an engine thread of
// this process, against the launcher's session on this thread.
inline RunOutcome runWithEngine(const HostImage& source, HostImage& target, const Master::RunOrder& order,
                                const std::function<void()>& body) {
  LinkPair link;
  link.startEngine([&](TVB::Broker& engine) {
    serveRunRequest(
        engine, QString(),
        [&](const HostHeader&, const std::string& name, const std::string& profile, boost::property_tree::ptree&) {
          currentBroker = &engine;
          RequestTextsScope texts(name, profile);
          body();
          currentBroker = nullptr;
          return 0;
        });
  });
  EXPECT_TRUE(link.connect());
  Master::HostSession session(*link.master, source, target);
  const RunOutcome outcome = session.run(order);
  if (outcome.end == RunOutcome::End::Done) {
    link.releaseEngine();
  }
  link.joinEngine();
  EXPECT_EQ(link.engineErrorText(), "");
  EXPECT_EQ(outcome.end, RunOutcome::End::Done) << outcome.problem;
  return outcome;
}

inline RunOutcome runWithEngine(const HostImage& source, const std::function<void()>& body, bool alphaLocked = false) {
  HostImage target = source;
  Master::RunOrder order = batchOrder();
  order.alphaLocked = alphaLocked;
  return runWithEngine(source, target, order, body);
}

inline bool sameRect(const Master::HostRect& a, Rect b) {
  return int(a.left) == b.left && int(a.top) == b.top && int(a.right) == b.right && int(a.bottom) == b.bottom;
}

}  // namespace Tavro::Test
