#include "document/MetaData.h"

#include "document/DocumentLog.h"

#include <cctype>
#include <cstring>

namespace Tavro::Document {

namespace {

bool isSeparator(char c) {
  return c == '/' || std::isspace(static_cast<unsigned char>(c));
}

// The path without leading and trailing separators; nullopt-like false when
// it is longer than the working buffer. An empty result names the root.
bool normalise(const char* path, QByteArray& out) {
  out.clear();
  if (!path) return true;
  while (*path && isSeparator(*path)) ++path;
  size_t n = std::strlen(path);
  if (n + 1 > size_t(MetaData::kMaxPath)) return false;
  while (n > 0 && isSeparator(path[n - 1])) --n;
  out = QByteArray(path, int(n));
  return true;
}

// One component starting at pos; its length, or -1 when it is empty.
int component(const QByteArray& path, int pos, bool& last) {
  const int slash = path.indexOf('/', pos);
  last = slash < 0;
  const int end = last ? path.size() : slash;
  return end == pos ? -1 : end - pos;
}

void logInvalid(const QByteArray& path, int pos) {
  qCCritical(logCategory) << "Invalid section path" << path.constData() + pos;
}

// Steps through the components of a non-empty normalised path from slot:
// visit(slot, name, length, last) gets the slot the walk stands on and
// returns the one to go on from, or nullptr to stop. False (logged) when a
// component is empty.
template <class Slot, class Visit>
bool walk(const QByteArray& path, Slot* slot, Visit visit) {
  int pos = 0;
  for (;;) {
    bool last = false;
    const int len = component(path, pos, last);
    if (len < 0) {
      logInvalid(path, pos);
      return false;
    }
    slot = visit(*slot, path.constData() + pos, len, last);
    if (!slot || last) return true;
    pos += len + 1;
  }
}

MetaDataSection::ptr_t& emptyWritableSlot() {
  static MetaDataSection::ptr_t slot;
  slot.reset();  // a caller may never write through it, but never let it stick
  return slot;
}

}  // namespace

MetaData::MetaData() : m_root(new MetaDataSection(QByteArray())) {
  setObjectName(QStringLiteral("MetaData"));
}

MetaData::MetaData(const MetaData& other) : Scriptable(other), m_root(other.m_root) {}

MetaData::~MetaData() = default;

MetaData* MetaData::Clone() const {
  return new MetaData(*this);
}

const MetaDataSection::ptr_t& MetaData::FindSection(const char* path) const {
  static const MetaDataSection::ptr_t empty;
  QByteArray p;
  if (!normalise(path, p)) return empty;
  if (p.isEmpty()) return m_root;
  const MetaDataSection::ptr_t* found = &empty;
  walk(p, &m_root,
       [&](const MetaDataSection::ptr_t& slot, const char* name, int len, bool last) -> MetaDataSection::ptr_t* {
         // Lookups never change the tree; FindChild only reads.
         MetaDataSection::ptr_t* child = const_cast<MetaDataSection&>(*slot).FindChild(name, len);
         if (child && last) found = child;
         return child;
       });
  return *found;
}

MetaDataSection::ptr_t& MetaData::CreateSection(const char* path) {
  QByteArray p;
  if (!normalise(path, p)) {
    qCCritical(logCategory) << "Invalid subsection path:" << path;
    return emptyWritableSlot();
  }
  m_root.detach();
  if (p.isEmpty()) return m_root;
  MetaDataSection::ptr_t* created = nullptr;
  const bool valid = walk(p, &m_root, [&](MetaDataSection::ptr_t& slot, const char* name, int len, bool last) {
    MetaDataSection::ptr_t* child = slot->FindChild(name, len);
    if (child) {
      child->detach();
    } else {
      MetaDataSection& parent = *slot;
      const QByteArray childPath = parent.Path() + '/' + QByteArray(name, len);
      parent.Sections().emplace_back(new MetaDataSection(childPath));
      child = &parent.Sections().back();
    }
    if (last) created = child;
    return child;
  });
  if (!valid) {
    qCCritical(logCategory) << "Invalid subsection path:" << path;
    return emptyWritableSlot();
  }
  return *created;
}

bool MetaData::RemoveSection(const char* path) {
  QByteArray p;
  if (!normalise(path, p) || p.isEmpty()) return false;
  m_root.detach();
  bool removed = false;
  walk(p, &m_root, [&](MetaDataSection::ptr_t& slot, const char* name, int len, bool last) -> MetaDataSection::ptr_t* {
    MetaDataSection::ptr_t* child = slot->FindChild(name, len);
    if (!child) return nullptr;
    if (last) {
      auto& list = slot->Sections();
      list.erase(list.begin() + (child - list.data()));
      removed = true;
      return nullptr;
    }
    child->detach();
    return child;
  });
  return removed;
}

}  // namespace Tavro::Document
