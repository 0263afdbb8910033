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
  const MetaDataSection::ptr_t* slot = &m_root;
  int pos = 0;
  for (;;) {
    bool last = false;
    const int len = component(p, pos, last);
    if (len < 0) {
      logInvalid(p, pos);
      return empty;
    }
    // Lookups never change the tree; FindChild only reads.
    MetaDataSection::ptr_t* child = const_cast<MetaDataSection&>(**slot).FindChild(p.constData() + pos, len);
    if (!child) return empty;
    if (last) return *child;
    slot = child;
    pos += len + 1;
  }
}

MetaDataSection::ptr_t& MetaData::CreateSection(const char* path) {
  QByteArray p;
  if (!normalise(path, p)) {
    qCCritical(logCategory) << "Invalid subsection path:" << path;
    return emptyWritableSlot();
  }
  m_root.detach();
  if (p.isEmpty()) return m_root;
  MetaDataSection::ptr_t* slot = &m_root;
  int pos = 0;
  for (;;) {
    bool last = false;
    const int len = component(p, pos, last);
    if (len < 0) {
      logInvalid(p, pos);
      qCCritical(logCategory) << "Invalid subsection path:" << path;
      return emptyWritableSlot();
    }
    MetaDataSection::ptr_t* child = (*slot)->FindChild(p.constData() + pos, len);
    if (child) {
      child->detach();
    } else {
      MetaDataSection& parent = **slot;
      const QByteArray childPath = parent.Path() + '/' + QByteArray(p.constData() + pos, len);
      parent.Sections().emplace_back(new MetaDataSection(childPath));
      child = &parent.Sections().back();
    }
    if (last) return *child;
    slot = child;
    pos += len + 1;
  }
}

bool MetaData::RemoveSection(const char* path) {
  QByteArray p;
  if (!normalise(path, p) || p.isEmpty()) return false;
  m_root.detach();
  MetaDataSection::ptr_t* slot = &m_root;
  int pos = 0;
  for (;;) {
    bool last = false;
    const int len = component(p, pos, last);
    if (len < 0) {
      logInvalid(p, pos);
      return false;
    }
    MetaDataSection::ptr_t* child = (*slot)->FindChild(p.constData() + pos, len);
    if (!child) return false;
    if (last) {
      auto& list = (*slot)->Sections();
      list.erase(list.begin() + (child - list.data()));
      return true;
    }
    child->detach();
    slot = child;
    pos += len + 1;
  }
}

}  // namespace Tavro::Document
