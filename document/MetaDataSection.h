#pragma once
// One section of a document's metadata tree: key/value entries and child
// sections, both found by case-insensitive names. A copy is one level deep:
// the children stay shared until a writer reaches them.

#include "document/Scriptable.h"

#include <QByteArray>
#include <QVariant>

#include <utility>
#include <vector>

namespace Tavro::Document {

class MetaDataSection : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<MetaDataSection>;
  using Entry = std::pair<QByteArray, QVariant>;

  MetaDataSection();
  // The name is the text after the last "/" of the path.
  explicit MetaDataSection(const QByteArray& path);
  MetaDataSection(const MetaDataSection& other);
  ~MetaDataSection() override;

  MetaDataSection* Clone() const override;

  const QByteArray& Path() const { return m_path; }
  const QByteArray& Name() const { return m_name; }
  const std::vector<Entry>& Values() const { return m_values; }
  const std::vector<ptr_t>& Sections() const { return m_sections; }
  std::vector<ptr_t>& Sections() { return m_sections; }

  // Invalid when absent.
  QVariant Value(const char* key) const;
  bool HasValue(const char* key) const;
  // True when an entry was replaced (it keeps its letter case), false when
  // one was appended.
  bool SetValue(const char* key, const QVariant& value);
  bool RemoveValue(const char* key);

  // The slot of the child of that name, or null.
  ptr_t* FindChild(const char* name, int length);

private:
  QByteArray m_path;
  QByteArray m_name;
  std::vector<Entry> m_values;
  std::vector<ptr_t> m_sections;
};

}  // namespace Tavro::Document
