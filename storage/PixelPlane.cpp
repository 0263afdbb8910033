/*
 * Keeps an image as reference-counted channels in slots indexed by ChannelId, and shares those
 * channels between planes until one of them has to write. Copying a plane copies pointers;
 * writableChannel and resetChannel put a private channel in the slot when the reference count
 * shows another holder. Copy assignment and resize build a temporary plane, swap its fields in and
 * let the temporary release the old channels. The channel count and common type are kept beside
 * the slots, and differing types give a common type of 0. The spin lock is not recursive, so a
 * method holding it must not call one that locks.
 */
#include "storage/PixelPlane.h"

#include "storage/TileGrid.h"

#include <functional>
#include <thread>

namespace Tavro::DataStorage {

namespace {

using ChannelPtr = PixelPlane::ChannelPtr;

// The only places that build channels, so the plane's copy-on-write rules
// read in one spot.
ChannelPtr newChannel(int width, int height, int type) {
  return ChannelPtr(new DataChannel(width, height, type));
}
ChannelPtr copyOf(const DataChannel& c) {
  return ChannelPtr(new DataChannel(c));
}
ChannelPtr convertedCopyOf(const DataChannel& c, int type) {
  return ChannelPtr(new DataChannel(c, type));
}

// A side of zero or less has no tiles; only a positive side reaches the grid's own calculation.
int tilesFor(int side) {
  return side > 0 ? TileGrid::tilesFor(side) : 0;
}

// Holds one plane's lock for a scope, early returns included. Locals declared before it are
// destroyed after the unlock; setChannel and removeChannel rely on that to release the old channel
// outside the lock.
class Locked {
public:
  explicit Locked(const PixelPlane& p) : m_p(p) { p.lock(); }
  ~Locked() { m_p.unlock(); }

private:
  const PixelPlane& m_p;
};

}  // namespace

// The exchange returns the previous value: 0 means the lock was free and is now ours, 1 means it
// is held, so the thread yields and tries again. Acquire pairs with the release store in unlock,
// which makes the last holder's slot changes visible here.
void PixelPlane::lock() const {
  while (m_lock.exchange(1, std::memory_order_acquire) != 0) std::this_thread::yield();
}

PlaneLock::PlaneLock(const PixelPlane& a, const PixelPlane& b) : m_a(&a), m_b(&b) {
  // Locking the same plane twice would spin forever. It is locked once, and the null m_b tells the
  // destructor that there is no second lock to release.
  if (m_a == m_b) {
    m_b = nullptr;
    a.lock();
    return;
  }
  // A fixed order, so swap(a, b) beside swap(b, a) cannot deadlock.
  if (std::less<const PixelPlane*>()(m_b, m_a)) std::swap(m_a, m_b);
  m_a->lock();
  m_b->lock();
}

PlaneLock::~PlaneLock() {
  if (m_b) m_b->unlock();
  m_a->unlock();
}

PixelPlane::PixelPlane() = default;

PixelPlane::PixelPlane(ChannelSet mask, int type, int width, int height, const CMM::ProfilePtr& profile)
    : m_profile(profile) {
  // The size must be set first, because new channels are created with m_width and m_height.
  setSize(width, height);
  m_commonType = type;
  for (int id = 0; id < kPlaneIdEnd; ++id)
    if (mask & (1u << id)) setChannelTypeLocked(id, type);
}

// Entries may differ in type: types 1, 1 and 2 on three ids leave the common type at 0. Entries
// with id 0 get no channel.
PixelPlane::PixelPlane(const PixelFormat& format, int width, int height, const CMM::ProfilePtr& profile)
    : m_profile(profile) {
  setSize(width, height);
  for (int i = 0; i < format.count; ++i)
    if (format.channels[i].id != 0) setChannelTypeLocked(format.channels[i].id, format.channels[i].type);
}

// Only the source needs locking, as nobody else can see the new plane yet. The channels are
// shared, not duplicated; reference count and tags start afresh.
PixelPlane::PixelPlane(const PixelPlane& other) : RefCounted(), Tagged() {
  Locked l(other);
  m_width = other.m_width;
  m_height = other.m_height;
  m_tilesX = other.m_tilesX;
  m_tilesY = other.m_tilesY;
  m_count = other.m_count;
  m_commonType = other.m_commonType;
  m_palette = other.m_palette;
  m_profile = other.m_profile;
  for (int i = 0; i < kPlaneIdEnd; ++i) m_channels[i] = other.m_channels[i];
}

// The in-class initialisers make this an empty plane first, so the swap leaves other empty.
PixelPlane::PixelPlane(PixelPlane&& other) : RefCounted(), Tagged() {
  swap(other);
}

PixelPlane::PixelPlane(const DataChannel& channel, int id) {
  setSize(channel.width(), channel.height());
  m_commonType = channel.type();
  setChannel(id, channel);
}

PixelPlane::PixelPlane(DataPyramid::Level& level) {
  setSize(level.width(), level.height());
  m_count = uint32_t(level.channelCount());
  m_commonType = level.channelType(0);
  m_palette = level.palette();
  m_profile = level.profile();
  for (int id = 0; id < DataPyramid::kLevelSlots; ++id) {
    if (!level.hasChannel(id)) continue;
    DataChannel* c = level.channel(level.bounds(), id);
    level.lock();
    m_channels[id] = ChannelPtr(c);
    level.unlock();
  }
}

PixelPlane::PixelPlane(DataPyramid& pyramid) {
  if (pyramid.levelCount() == 0) return;
  PixelPlane tmp(pyramid.level(0));
  // The pyramid's own palette and profile take the place of those read from level 0.
  tmp.m_palette = pyramid.palette();
  tmp.m_profile = pyramid.profile();
  swap(tmp);
}

PixelPlane& PixelPlane::operator=(DataPyramid& pyramid) {
  PixelPlane tmp(pyramid);
  swap(tmp);
  return *this;
}

PixelPlane& PixelPlane::operator=(DataPyramid::Level& level) {
  PixelPlane tmp(level);
  swap(tmp);
  return *this;
}

PixelPlane::~PixelPlane() {
  for (int i = kPlaneIdEnd - 1; i >= 0; --i) m_channels[i].reset();
  m_profile.reset();
  m_palette.reset();
}

PixelPlane& PixelPlane::operator=(const PixelPlane& other) {
  if (this != &other) {
    // The copy locks only other, and the swap locks only this plane and tmp, so the two planes are
    // never locked together. The old contents go away with tmp, after the unlock.
    PixelPlane tmp(other);
    swap(tmp);
  }
  return *this;
}

PixelPlane& PixelPlane::operator=(PixelPlane&& other) {
  swap(other);
  return *this;
}

// The caller holds the locks of both planes, or of one when the other is a local. The lock itself
// is not exchanged.
void PixelPlane::fieldsSwap(PixelPlane& o) {
  std::swap(m_width, o.m_width);
  std::swap(m_height, o.m_height);
  std::swap(m_tilesX, o.m_tilesX);
  std::swap(m_tilesY, o.m_tilesY);
  std::swap(m_count, o.m_count);
  std::swap(m_commonType, o.m_commonType);
  m_palette.swap(o.m_palette);
  m_profile.swap(o.m_profile);
  for (int i = 0; i < kPlaneIdEnd; ++i) m_channels[i].swap(o.m_channels[i]);
}

void PixelPlane::swap(PixelPlane& other) {
  if (this == &other) return;
  PlaneLock l(*this, other);
  fieldsSwap(other);
}

void PixelPlane::setSize(int width, int height) {
  m_width = width;
  m_height = height;
  m_tilesX = tilesFor(width);
  m_tilesY = tilesFor(height);
}

// The caller holds the lock or, as in the constructors, is the plane's sole user. A conversion
// puts a new channel in the slot, so other holders keep the old type.
void PixelPlane::setChannelTypeLocked(int id, int type) {
  ChannelPtr& s = m_channels[id];
  if (s) {
    if (s->type() == type) return;
    s = convertedCopyOf(*s, type);
  } else {
    s = newChannel(m_width, m_height, type);
    ++m_count;
  }
  // A single channel decides the common type. With three channels of type 1, converting one to
  // type 2 turns the common type from 1 to 0.
  if (m_count == 1)
    m_commonType = type;
  else if (m_commonType != type)
    m_commonType = 0;
}

void PixelPlane::setChannelType(int id, int type) {
  Locked l(*this);
  setChannelTypeLocked(id, type);
}

void PixelPlane::setChannel(int id, const DataChannel& c) {
  // Copied before locking, to keep the spin short; after the swap it holds the replaced channel.
  ChannelPtr fresh = copyOf(c);
  Locked l(*this);
  if (!m_channels[id]) ++m_count;
  m_channels[id].swap(fresh);
  // The first or only channel also gives the plane its size; with others present the size stays as
  // it is.
  if (m_count == 1) {
    m_commonType = c.type();
    setSize(c.width(), c.height());
  } else if (m_commonType != c.type()) {
    m_commonType = 0;
  }
}

void PixelPlane::removeChannel(int id) {
  ChannelPtr old;
  Locked l(*this);
  if (!m_channels[id]) return;
  --m_count;
  old.swap(m_channels[id]);
  if (m_count == 0) {
    m_commonType = 0;
  } else if (m_commonType == 0) {
    int t = 0;
    bool first = true;
    for (int i = 1; i < kPlaneIdEnd; ++i) {
      if (!m_channels[i]) continue;
      if (first) {
        t = m_channels[i]->type();
        first = false;
      } else if (m_channels[i]->type() != t) {
        t = 0;
        break;
      }
    }
    m_commonType = t;
  }
}

void PixelPlane::setProfile(const CMM::ProfilePtr& profile) {
  if (m_profile == profile) return;
  m_profile = profile;
}

void PixelPlane::swapChannels(int i, PixelPlane& other, int j) {
  if (this == &other && i == j) return;
  PlaneLock l(*this, other);
  m_channels[i].swap(other.m_channels[j]);
}

// The channel may be shared with other planes, so writes have to go through writableChannel
// instead.
DataChannel* PixelPlane::channel(int id) const {
  Locked l(*this);
  return m_channels[id].get();
}

DataChannel* PixelPlane::writableChannel(int id) {
  Locked l(*this);
  ChannelPtr& s = m_channels[id];
  // The slot itself accounts for one reference; two or more mean another holder. The slot then
  // gets a new channel, so pointers fetched earlier no longer refer to this plane's channel.
  if (s && s->refCount() >= 2) s = copyOf(*s);
  return s.get();
}

DataChannel* PixelPlane::resetChannel(int id) {
  Locked l(*this);
  ChannelPtr& s = m_channels[id];
  // An unshared channel is returned with its old pixels, so the caller cannot count on zeros.
  if (s && s->refCount() >= 2) s = newChannel(s->width(), s->height(), s->type());
  return s.get();
}

bool PixelPlane::hasChannel(int id) const {
  Locked l(*this);
  return bool(m_channels[id]);
}

int PixelPlane::channelType(int id) const {
  Locked l(*this);
  if (id == 0) return m_commonType;
  return m_channels[id] ? m_channels[id]->type() : 0;
}

ChannelSet PixelPlane::channelMask(ChannelSet filter) const {
  Locked l(*this);
  ChannelSet m = 0;
  for (int i = 0; i < kPlaneIdEnd; ++i)
    if (m_channels[i] && (filter & (1u << i))) m |= 1u << i;
  return m;
}

PixelFormat PixelPlane::pixelFormat(ChannelSet mask) const {
  Locked l(*this);
  PixelFormat f;
  // Entries come out in ascending id order; once kMaxEntries is reached, further channels are left
  // out.
  for (int i = 0; i < kPlaneIdEnd && f.count < PixelFormat::kMaxEntries; ++i)
    if (m_channels[i] && (mask & (1u << i))) f.append(i, m_channels[i]->type());
  return f;
}

int PixelPlane::colorChannelType() const {
  Locked l(*this);
  // When the types are mixed, only ids from kGreyId to kIndexId count: colour channels of type 1
  // beside a type 2 channel outside that range still give 1.
  if (m_commonType != 0) return m_commonType;
  int t = 0;
  for (int i = kGreyId; i <= kIndexId; ++i) {
    if (!m_channels[i]) continue;
    if (t == 0)
      t = m_channels[i]->type();
    else if (m_channels[i]->type() != t)
      return 0;
  }
  return t;
}

bool PixelPlane::isProfileCompatible(const CMM::ProfilePtr& profile) const {
  if ((m_width == 0 && m_height == 0) || !profile) return true;
  const ChannelSet colour = channelMask(kColourBits);
  const uint32_t space = CMM::profileColorSpace(*profile);
  // The colour channels must form exactly one model. A partial set or a mixture of two models ends
  // in the default and is refused, while channels outside kColourBits have already been masked
  // out.
  switch (colour) {
  case kGreyBits: return space == CMM::kSigGray;
  case kRgbBits: return space == CMM::kSigRgb;
  case kCmykBits: return space == CMM::kSigCmyk;
  case kLabBits: return space == CMM::kSigLab;
  case kIndexBits: return space == CMM::kSigRgb;
  default: return false;
  }
}

void PixelPlane::resize(int width, int height, bool keep) {
  PixelPlane tmp;
  tmp.setSize(width, height);
  tmp.m_count = m_count;
  tmp.m_commonType = m_commonType;
  tmp.m_palette = m_palette;
  tmp.m_profile = m_profile;
  {
    Locked l(*this);
    for (int i = 0; i < kPlaneIdEnd; ++i) {
      const ChannelPtr& c = m_channels[i];
      if (!c) continue;
      // A channel that already has the new size is shared as it is, pixels included, even when
      // keep is false.
      if (c->width() == width && c->height() == height) {
        tmp.m_channels[i] = c;
      } else if (keep) {
        // A private copy, so other holders keep the old size.
        tmp.m_channels[i] = copyOf(*c);
        tmp.m_channels[i]->resize(QSize(width, height), true);
      } else {
        tmp.m_channels[i] = newChannel(width, height, c->type());
      }
    }
    // tmp is local, so this plane's lock is enough. tmp leaves with the old channels and drops
    // them after the inner scope has unlocked.
    fieldsSwap(tmp);
  }
}

}  // namespace Tavro::DataStorage
