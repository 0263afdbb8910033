#pragma once
// The base of the style family: the toolkit's common style plus the one
// question every family member answers, whether it is a modern style.

#include <QCommonStyle>

namespace Tavro::Style {

class BaseStyle : public QCommonStyle {
public:
  BaseStyle() = default;
  ~BaseStyle() override;
  virtual bool isModern() const = 0;
};

}  // namespace Tavro::Style
