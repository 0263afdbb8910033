#pragma once
// Which option elements a preset file may hold: the modes (useStyle values),
// the groups (element names) and the options with their value types. Reader
// and writer take their tables from here.

#include <QString>

#include <cstdint>
#include <vector>

namespace Tavro::XmlTools {

class OptionLibrary {
public:
  struct Mode {
    const char* name;  // UTF-8
    int32_t id;
    int32_t group;  // the group always written for this mode
  };
  struct Group {
    const char* name;  // XML element name
    int32_t id;
    bool optional;
  };
  enum OptionType : int32_t { Number = 1, YesNo = 2, Text = 3 };
  struct Option {
    const char* name;
    quint64 code;
    int32_t type;
    int32_t group;
  };

  virtual ~OptionLibrary();
  // The group id that stands for no group.
  virtual int32_t noGroup() const;

  // Index into groups() of the group with this element name, or -1.
  int32_t groupIndex(const QString& elementName) const;
  // Codes of the group's options in table order, at most `maximum` of them.
  std::vector<quint64> groupOptionCodes(int32_t group, int32_t maximum) const;

  const std::vector<Mode>& modes() const { return m_modes; }
  const std::vector<Group>& groups() const { return m_groups; }
  const std::vector<Option>& options() const { return m_options; }

protected:
  std::vector<Mode> m_modes;
  std::vector<Group> m_groups;
  std::vector<Option> m_options;
};

}  // namespace Tavro::XmlTools
