/*
 * Answers group and option queries by linear scans of tables that start empty here and are left
 * for a derived class to fill.
 */
#include "presets/OptionLibrary.h"

namespace Tavro::XmlTools {

OptionLibrary::~OptionLibrary() = default;

int32_t OptionLibrary::noGroup() const {
  return 0;
}

int32_t OptionLibrary::groupIndex(const QString& elementName) const {
  for (size_t i = 0; i < m_groups.size(); ++i)
    if (elementName == QLatin1String(m_groups[i].name)) return int32_t(i);
  return -1;
}

// A maximum of zero or less gives an empty list.
std::vector<quint64> OptionLibrary::groupOptionCodes(int32_t group, int32_t maximum) const {
  std::vector<quint64> codes;
  for (const auto& o : m_options) {
    if (int32_t(codes.size()) >= maximum) break;
    if (o.group == group) codes.push_back(o.code);
  }
  return codes;
}

}  // namespace Tavro::XmlTools
