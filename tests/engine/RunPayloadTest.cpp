// The M2S_Run payload taken apart before the run: what a well-formed request
// gives, and the refusal of every malformed one before its texts are read.

#include "TVB/TVBDataPad.h"
#include "engine/RunPayload.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tavro;

namespace {

constexpr uint64_t kPadLimit = TVB::TVBDataPad::MaxDataSize;

HostHeader header(const char* product = "Brisel") {
  HostHeader h;
  // Clears padding and unset fields as well, so the header's bytes are fixed and the three text
  // lengths start at 0.
  std::memset(&h, 0, sizeof h);
  h.width = 4;
  h.height = 3;
  h.colorMode = HostRGB;
  h.bytesPerChannel = 1;
  // A short name is padded with zeros, but one that fills the field gets no terminator.
  std::strncpy(h.productName, product, sizeof h.productName);
  return h;
}

std::vector<uint8_t> payload(HostHeader h, const std::string& name, const std::string& profile,
                             const std::string& params) {
  // The header is a copy, so the lengths set here do not reach the caller's own header.
  h.fileNameLength = uint32_t(name.size());
  h.profileLength = uint32_t(profile.size());
  h.paramLength = uint32_t(params.size());
  std::vector<uint8_t> p(sizeof h);
  std::memcpy(p.data(), &h, sizeof h);
  // The texts follow the header back to back without terminators; only the lengths tell where one
  // ends, so this order must match the reader's.
  for (const std::string* s : {&name, &profile, &params}) p.insert(p.end(), s->begin(), s->end());
  return p;
}

// The refusal's text, or "" when the payload is taken.
std::string refusal(const std::vector<uint8_t>& p, uint64_t size, uint64_t padLimit = kPadLimit) {
  try {
    // The size is passed apart from the vector, which lets a test announce fewer bytes than it
    // holds.
    readRunPayload(p.data(), size, padLimit);
    return "";
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

class RunPayloadTest : public ::testing::Test {
protected:
  // Broker refusals go to the link's log; not this test's.
  void SetUp() override { setenv("TAVRO_RPC_LOG_FILE", "/dev/null", 1); }
};

TEST_F(RunPayloadTest, SplitsTheTextsTheHeaderAnnounces) {
  // The length 6 is needed because the text begins and ends with a zero byte; a reader that
  // stopped at zeros would lose it.
  const std::string profile("\0\1icc\0", 6);
  const auto p = payload(header(), "dir/photo.tif", profile, "kSSm { v 40 }\n");
  const RunPayload r = readRunPayload(p.data(), p.size(), kPadLimit);
  EXPECT_EQ(r.fileName, "dir/photo.tif");
  EXPECT_EQ(r.profile, profile);
  EXPECT_EQ(r.paramText, "kSSm { v 40 }\n");
  EXPECT_EQ(r.header.width, 4u);
  EXPECT_EQ(std::memcmp(&r.header, p.data(), sizeof r.header), 0);
}

TEST_F(RunPayloadTest, ProductNameIgnoresCaseAndBlanksAndMayFillTheField) {
  // With three empty texts the message is the header alone, 80 bytes.
  EXPECT_EQ(refusal(payload(header(" b RI sel "), "", "", ""), 80), "");
  HostHeader full = header();
  // Leaves no zero in the field, so the comparison has to stop at the field's size.
  std::memset(full.productName, 'x', sizeof full.productName);
  EXPECT_EQ(refusal(payload(full, "", "", ""), 80), "request mismatch");
  EXPECT_EQ(refusal(payload(header("Brisel2"), "", "", ""), 80), "request mismatch");
}

TEST_F(RunPayloadTest, RefusesWhatTheMessageCannotHold) {
  struct Case {
    const char* what;
    std::function<void(HostHeader&)> change;
    int64_t sizeChange;  // bytes of the message beyond (or short of) the payload
    uint64_t padLimit;
  };
  // The unchanged message is 80 + 4 + 0 + 12 = 96 bytes, so a limit of 90 refuses it. Three
  // lengths of 0xFFFFFFF0 plus the header would wrap to 32 in 32 bits and seem to fit.
  const Case cases[] = {
      {"texts longer than the message", [](HostHeader&) {}, -1, kPadLimit},
      {"lengths summing past 32 bits",
       [](HostHeader& h) { h.fileNameLength = h.profileLength = h.paramLength = 0xFFFFFFF0u; }, 0, kPadLimit},
      {"zero width", [](HostHeader& h) { h.width = 0; }, 0, kPadLimit},
      {"zero height", [](HostHeader& h) { h.height = 0; }, 0, kPadLimit},
      {"width beyond signed 32 bits", [](HostHeader& h) { h.width = uint32_t(INT32_MAX) + 1; }, 0, kPadLimit},
      {"height beyond signed 32 bits", [](HostHeader& h) { h.height = 0xFFFFFFFFu; }, 0, kPadLimit},
      {"message beyond the pad's limit", [](HostHeader&) {}, 0, 90},
  };
  for (const Case& c : cases) {
    HostHeader h = header();
    std::vector<uint8_t> p = payload(h, "name", "", "kSSm { v 1 }");
    // Fetches the header back with the lengths filled in; the local one still has zeros, and
    // writing it back would erase them.
    std::memcpy(&h, p.data(), sizeof h);
    c.change(h);
    std::memcpy(p.data(), &h, sizeof h);
    // Signed arithmetic lets the change be -1, giving 95 for a 96-byte message.
    EXPECT_EQ(refusal(p, uint64_t(int64_t(p.size()) + c.sizeChange), c.padLimit), "bad request data") << c.what;
  }
}

TEST_F(RunPayloadTest, MessageShorterThanTheHeaderIsRefusedWithoutReadingPastIt) {
  // A valid message when whole, so the cut is the sole cause of refusal.
  const auto whole = payload(header(), "", "", "");
  for (size_t size : {size_t(0), size_t(1), size_t(79)}) {
    // Exactly the message's bytes, so that a read past them is caught.
    std::vector<uint8_t> p(whole.begin(), whole.begin() + long(size));
    p.shrink_to_fit();
    EXPECT_EQ(refusal(p, size), "bad request data") << size;
  }
}

}  // namespace
