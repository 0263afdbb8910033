#pragma once
// The height animation of a roll-up box: while it runs, the box's fixed
// height follows its value.

#include <QVariantAnimation>

namespace Tavro::GUI {

class cAnimationHelper : public QVariantAnimation {
  Q_OBJECT
public:
  explicit cAnimationHelper(QObject* parent = nullptr);
  ~cAnimationHelper() override;

protected:
  void updateCurrentValue(const QVariant& value) override;
};

}  // namespace Tavro::GUI
