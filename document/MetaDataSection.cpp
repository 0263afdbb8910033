/*
 * Keeps a section's entries in insertion order and finds them by a linear scan. SetValue
 * overwrites on a match and appends otherwise, so two spellings of one key do not become two
 * entries. FindChild hands out the holder itself, which lets a caller put another section in the
 * child's place.
 */
#include "document/MetaDataSection.h"

#include <algorithm>

namespace Tavro::Document {

namespace {

bool sameKey(const QByteArray& a, const char* b) {
  return qstricmp(a.constData(), b) == 0;
}

}  // namespace

MetaDataSection::MetaDataSection() {
  setObjectName(QStringLiteral("MetaDataSection"));
}

MetaDataSection::MetaDataSection(const QByteArray& path) : m_path(path) {
  setObjectName(QStringLiteral("MetaDataSection"));
  // "doc/exif" has its slash at 3, so mid(4) gives "exif". Without a slash the name is empty, not
  // the whole path.
  const int slash = path.lastIndexOf('/');
  m_name = slash < 0 ? QByteArray() : path.mid(slash + 1);
}

MetaDataSection::MetaDataSection(const MetaDataSection& other)
    : Scriptable(other),
      m_path(other.m_path),
      m_name(other.m_name),
      m_values(other.m_values),
      m_sections(other.m_sections) {}

MetaDataSection::~MetaDataSection() = default;

MetaDataSection* MetaDataSection::Clone() const {
  return new MetaDataSection(*this);
}

QVariant MetaDataSection::Value(const char* key) const {
  for (const Entry& e : m_values)
    if (sameKey(e.first, key)) return e.second;
  return QVariant();
}

bool MetaDataSection::HasValue(const char* key) const {
  return std::any_of(m_values.begin(), m_values.end(), [&](const Entry& e) { return sameKey(e.first, key); });
}

bool MetaDataSection::SetValue(const char* key, const QVariant& value) {
  for (Entry& e : m_values) {
    if (sameKey(e.first, key)) {
      e.second = value;
      return true;
    }
  }
  m_values.emplace_back(QByteArray(key), value);
  return false;
}

bool MetaDataSection::RemoveValue(const char* key) {
  auto it = std::find_if(m_values.begin(), m_values.end(), [&](const Entry& e) { return sameKey(e.first, key); });
  if (it == m_values.end()) return false;
  m_values.erase(it);
  return true;
}

MetaDataSection::ptr_t* MetaDataSection::FindChild(const char* name, int length) {
  // The length bounds the name, so a caller can pass a piece of a longer path: "exif/gps" with
  // length 4 looks for "exif". The returned pointer aims into m_sections and is invalid once that
  // vector reallocates.
  const QByteArray wanted(name, length);
  for (ptr_t& child : m_sections)
    if (child && qstricmp(child->m_name.constData(), wanted.constData()) == 0) return &child;
  return nullptr;
}

}  // namespace Tavro::Document
