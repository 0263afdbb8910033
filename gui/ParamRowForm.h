#pragma once
// The generated form shared by the parameter rows: caption, units and spin
// box on one line, the slider under them. Object names as style sheets and
// tests find them.

#include "gui/TavroSlider.h"
#include "style/StyleOptions.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

template <class SpinBox>
class ParamRowForm {
public:
  QVBoxLayout* vboxLayout = nullptr;
  QHBoxLayout* hboxLayout = nullptr;
  QLabel* label = nullptr;
  QLabel* labelSuffix = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  SpinBox* ParamBox = nullptr;
  TavroSlider* ParamSlider = nullptr;

  void setupUi(QFrame* row, const char* className, const char* layoutName) {
    if (row->objectName().isEmpty()) row->setObjectName(QString::fromLatin1(className));
    row->resize(248, 50);
    vboxLayout = new QVBoxLayout(row);
    vboxLayout->setSpacing(4);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(QString::fromLatin1(layoutName));
    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(0);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    label = new QLabel(row);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred));
    label->setText(QStringLiteral("TextLabel"));
    hboxLayout->addWidget(label);
    labelSuffix = new QLabel(row);
    labelSuffix->setObjectName(QStringLiteral("labelSuffix"));
    labelSuffix->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
    labelSuffix->setText(QStringLiteral(", %"));
    hboxLayout->addWidget(labelSuffix);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(0);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(4, -1, -1, -1);
    ParamBox = new SpinBox(row);
    ParamBox->setObjectName(QStringLiteral("ParamBox"));
    const int width = row->style()->pixelMetric(QStyle::PixelMetric(Tavro::Style::customMetric(kSpinBoxWidthMetric)),
                                                nullptr, nullptr);
    if (width > 0) ParamBox->setMinimumWidth(width);
    horizontalLayout->addWidget(ParamBox);
    hboxLayout->addLayout(horizontalLayout);
    vboxLayout->addLayout(hboxLayout);
    ParamSlider = new TavroSlider(row);
    ParamSlider->setObjectName(QStringLiteral("ParamSlider"));
    ParamSlider->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    ParamSlider->setFocusPolicy(Qt::NoFocus);
    ParamSlider->setOrientation(Qt::Horizontal);
    vboxLayout->addWidget(ParamSlider);
    label->setBuddy(ParamBox);
  }

private:
  static constexpr int kSpinBoxWidthMetric = 24;
};
