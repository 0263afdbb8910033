#pragma once
// The retouch filter's preset-file tables: mode "Brisel", the groups
// brisel_option (always written), correct_option and effects_option.

#include "presets/OptionLibrary.h"

namespace Tavro::XmlTools {

class BriselOptionLibrary : public OptionLibrary {
public:
  static constexpr int32_t kModeBrisel = 1;
  static constexpr int32_t kGroupBrisel = 1;
  static constexpr int32_t kGroupCorrect = 2;
  static constexpr int32_t kGroupEffects = 3;

  BriselOptionLibrary();
  int32_t noGroup() const override;
};

}  // namespace Tavro::XmlTools
