#pragma once
// Named stage weights turned into the shares of a whole run that the stages
// announce to ProgressData::setProgress.

#include <QMap>
#include <QString>

namespace Tavro::DataStorage {

class StageWeights {
public:
  // Stores the weight under the name and adds it to the total.
  void add(const QString& name, double weight);
  // The stage's weight over the total; 0 for an unknown name. A total of 0
  // counts as 1, so an all-zero table gives 0 everywhere.
  double fraction(const QString& name) const;
  double total() const { return m_total; }

private:
  QMap<QString, double> m_weights;
  double m_total = 0.0;
};

}  // namespace Tavro::DataStorage
