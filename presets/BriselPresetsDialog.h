#pragma once
// The product's preset import and export: the filter's option library and
// ".brisel" files.

#include "presets/BriselOptionLibrary.h"
#include "presets/PresetsDialog.h"

namespace Tavro::XmlTools {

class BriselPresetsDialog : public PresetsDialog {
public:
  explicit BriselPresetsDialog(QWidget* parent = nullptr);

  const OptionLibrary* library() const override { return &m_library; }
  QString fileFilter() const override;
  QString fileExtension() const override;

private:
  BriselOptionLibrary m_library;
};

}  // namespace Tavro::XmlTools
