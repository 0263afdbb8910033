#include "processing/ops/ChannelDrivers.h"

#include "storage/PlaneDrivers.h"

namespace Tavro::DataStorage {

namespace {

// The channel drivers' arguments in the storage driver's terms.
ProcessTarget targetOf(const ChannelTarget& t) {
  return {*t.channel, t.region, t.fillOutside, t.fillValue};
}
ProcessSource sourceOf(const ChannelSource& s) {
  return {*s.channel, {s.offsetX, s.offsetY}};
}

}  // namespace

void applyToChannels1(BaseDataProcessing* op, ChannelTarget& target, const ChannelSource& in1,
                      BaseProgressData* progress) {
  ProcessTarget t = targetOf(target);
  const ProcessSource s1 = sourceOf(in1);
  const ProcessSource* in[1] = {&s1};
  applyToPlanes(*op, t, in, 1, progress);
}

void applyToChannels2(BaseDataProcessing* op, ChannelTarget& target, const ChannelSource& in1, const ChannelSource& in2,
                      BaseProgressData* progress) {
  ProcessTarget t = targetOf(target);
  const ProcessSource s1 = sourceOf(in1), s2 = sourceOf(in2);
  const ProcessSource* in[2] = {&s1, &s2};
  applyToPlanes(*op, t, in, 2, progress);
}

void applyToChannels3(BaseDataProcessing* op, ChannelTarget& target, const ChannelSource& in1, const ChannelSource& in2,
                      const ChannelSource& in3, BaseProgressData* progress) {
  ProcessTarget t = targetOf(target);
  const ProcessSource s1 = sourceOf(in1), s2 = sourceOf(in2), s3 = sourceOf(in3);
  const ProcessSource* in[3] = {&s1, &s2, &s3};
  applyToPlanes(*op, t, in, 3, progress);
}

}  // namespace Tavro::DataStorage
