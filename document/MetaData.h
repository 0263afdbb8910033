#pragma once
// The metadata tree of a document version: sections addressed by
// "/"-separated paths, shared copy-on-write between versions. Writers go
// through CreateSection and RemoveSection, which detach exactly the sections
// on their path, so untouched subtrees stay the same objects.

#include "document/MetaDataSection.h"

namespace Tavro::Document {

class MetaData : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<MetaData>;

  // Longest normalised path handled, terminating NUL included.
  static constexpr int kMaxPath = 4096;

  MetaData();
  // Shares the root section.
  MetaData(const MetaData& other);
  ~MetaData() override;

  MetaData* Clone() const override;

  const MetaDataSection::ptr_t& Root() const { return m_root; }

  // The slot of the section, or an empty slot; a null path, or one of only
  // "/" and blanks, names the root.
  const MetaDataSection::ptr_t& FindSection(const char* path) const;
  // The section at path made private, creating missing sections on the way;
  // an empty slot for an invalid path.
  MetaDataSection::ptr_t& CreateSection(const char* path);
  // Removes the section with its subtree; the root cannot be removed.
  bool RemoveSection(const char* path);

private:
  MetaDataSection::ptr_t m_root;
};

}  // namespace Tavro::Document
