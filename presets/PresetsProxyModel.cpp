/*
 * Decides row by row, from the flags in column 0 of the source model, what the gallery shows; with
 * onlyLiked set, showTavro and showUsers no longer count.
 */
#include "presets/PresetsProxyModel.h"

#include "presets/PresetsComboUI.h"

namespace Tavro::XmlTools {

bool PresetsProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  const QAbstractItemModel* source = sourceModel();
  if (!source) return false;
  const int flags = source->index(sourceRow, 0, sourceParent).data(PresetsComboUI::kFlagsRole).toInt();
  if (flags & PresetsComboUI::SeparatorFlag) return false;
  if (onlyLiked) return flags & PresetsComboUI::LikedFlag;
  return (flags & PresetsComboUI::BuiltInFlag) ? showTavro : showUsers;
}

}  // namespace Tavro::XmlTools
