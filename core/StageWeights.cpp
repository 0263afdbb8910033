/*
 * Keeps a running total and divides at lookup, so fractions shift until the last stage is added:
 * weights 1 and 3 end at 0.25 and 0.75.
 */
#include "core/StageWeights.h"

namespace Tavro::DataStorage {

void StageWeights::add(const QString& name, double weight) {
  m_weights.insert(name, weight);
  m_total += weight;
}

double StageWeights::fraction(const QString& name) const {
  auto it = m_weights.constFind(name);
  if (it == m_weights.constEnd()) return 0.0;
  return *it / (m_total == 0.0 ? 1.0 : m_total);
}

}  // namespace Tavro::DataStorage
