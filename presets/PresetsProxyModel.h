#pragma once
// The gallery's filter over the presets panel's item model: built-in
// presets, the user's presets, or favourites only. Separators never show;
// rows keep the panel's order.

#include <QSortFilterProxyModel>

namespace Tavro::XmlTools {

class PresetsProxyModel : public QSortFilterProxyModel {
  Q_OBJECT
public:
  explicit PresetsProxyModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

  bool showTavro = true;
  bool showUsers = true;
  bool onlyLiked = false;

  using QSortFilterProxyModel::invalidateFilter;

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

}  // namespace Tavro::XmlTools
