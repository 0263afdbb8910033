/*
 * Holds a layer's blend mode and opacity, keeps the combine function in step with the mode id, and
 * forwards Combine to that function with the destination as backdrop. Settings store the mode by
 * its untranslated name without blanks, while combo items show translated titles and carry the id
 * as data. FillModeCombo tags a combo with the kind of list it holds, so a later call can adjust
 * the list in place.
 */
#include "document/combiner/LayerCombiner.h"

#include "document/combiner/CombinerUI.h"

#include "core/SettingsGroup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QVariant>

#include <cmath>

namespace Tavro::Document {

namespace {

const char kContext[] = "Combiners";
const char kTypeTag[] = "typeTag";
constexpr int kHintRole = Qt::UserRole + 1;
constexpr float kDefaultOpacity = 1.0f;

// The list in groups, a separator after each but the last.
constexpr int kListGroups[][8] = {
    {2, 3, 0},           {10, 11, 12, 13, 14, 0}, {20, 21, 22, 23, 24, 0}, {30, 31, 32, 34, 33, 35, 36, 0},
    {40, 41, 42, 43, 0}, {51, 52, 53, 54, 0},
};

QString withoutBlanks(const char* name) {
  return QString::fromLatin1(name).remove(QLatin1Char(' '));
}

int findMode(const QComboBox* combo, int id) {
  for (int i = 0; i < combo->count(); ++i) {
    const QVariant data = combo->itemData(i, Qt::UserRole);
    // Separators carry no id; without the isValid test their data would read as 0 and match a
    // search for id 0.
    if (data.isValid() && data.toInt() == id) return i;
  }
  return -1;
}

void selectMode(QComboBox* combo, int id) {
  const int i = findMode(combo, id);
  combo->setCurrentIndex(i < 0 ? 0 : i);
}

void insertModeItem(QComboBox* combo, int index, int id) {
  combo->insertItem(index, QIcon(), LayerCombiner::ModeTitle(id), id);
  combo->setItemData(index, LayerCombiner::ModeHint(id), kHintRole);
}

}  // namespace

// m_function has to be set here: SetMode returns early when asked for the default mode and would
// not fill it in.
LayerCombiner::LayerCombiner() : m_function(&CombineNormal) {
  setObjectName(QStringLiteral("LayerCombiner"));
}

// The reference member mode is left to its default initialiser, which binds it to the copy's own
// m_mode; a defaulted copy constructor would bind it to other's m_mode.
LayerCombiner::LayerCombiner(const LayerCombiner& other)
    : Scriptable(other), opacity(other.opacity), m_mode(other.m_mode), m_function(other.m_function) {}

LayerCombiner* LayerCombiner::Clone() const {
  return new LayerCombiner(*this);
}

void LayerCombiner::Save(Tavro::SettingsGroupRW& group) const {
  Tavro::SettingsGroupRW child = group.group(QStringLiteral("Combiner"));
  child.setValue(QStringLiteral("Mode"), ModeName(m_mode));
  child.setValue(QStringLiteral("OpacityCoeff"), QVariant(opacity));
}

void LayerCombiner::Load(const Tavro::SettingsGroupRO& group) {
  const Tavro::SettingsGroupRO child(group, QStringLiteral("Combiner"));
  SetMode(ModeFromName(child.value(QStringLiteral("Mode"), QStringLiteral("Normal")).toString()));
  bool ok = false;
  const float value = float(child.value(QStringLiteral("OpacityCoeff"), 1.0).toDouble(&ok));
  // Out-of-range values stay (the blend operations clamp); a value that is
  // not a finite number would poison every blend, so it reads as opaque.
  opacity = ok && std::isfinite(value) ? value : kDefaultOpacity;
}

BaseAutomationUI* LayerCombiner::CreateAutomationUI(Layer* layer) const {
  return layer ? new CombinerUI(layer, nullptr) : nullptr;
}

void LayerCombiner::Combine(Plane& dst, const Tavro::Detail::Region& region,
                            const Tavro::DataStorage::ChannelSet& channels, const Plane& source,
                            const Channel* sourceAlpha, const Point* sourceOffset, bool alphaFollowsSource,
                            WorkingPlaneCache* cache) const {
  if (!m_function) return;
  const Channel* backdropAlpha = dst.channel(Tavro::DataStorage::kAlphaId);
  if (!backdropAlpha || !sourceAlpha || !sourceOffset) return;
  const Point alphaOffset = alphaFollowsSource ? *sourceOffset : Point();
  // dst goes in both as target and as backdrop, and backdropAlpha is its own alpha, so a combine
  // function must read what it needs before writing over it.
  m_function(dst, region, channels, dst, backdropAlpha, source, sourceAlpha, sourceOffset, &alphaOffset, opacity,
             cache);
}

void LayerCombiner::SetMode(int32_t id) {
  if (id == m_mode) return;
  m_mode = id;
  m_function = CombineFunction(id);
}

void LayerCombiner::SetOpacity(float value) {
  opacity = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

LayerCombiner::CombineFn LayerCombiner::CombineFunction(int id) {
  // Ids count from 1, so id 1 reads entry 0; ids below 1 or above kCombinerMaxId would index
  // outside the table and get CombineNormal instead.
  if (id < 1 || id > kCombinerMaxId) return &CombineNormal;
  return CombineFunctions[id - 1];
}

QString LayerCombiner::ModeName(int id) {
  return isValidCombinerMode(id) ? withoutBlanks(CombinerModeById[id - 1]->name) : QString();
}

int LayerCombiner::ModeFromName(const QString& text) {
  for (const CombinerModeInfo& row : CombinerModes)
    if (withoutBlanks(row.name) == text) return row.id;
  return kModeNormal;
}

QString LayerCombiner::ModeTitle(int id) {
  return isValidCombinerMode(id) ? QCoreApplication::translate(kContext, CombinerModeById[id - 1]->name) : QString();
}

QString LayerCombiner::ModeHint(int id) {
  return isValidCombinerMode(id) ? QCoreApplication::translate(kContext, CombinerModeById[id - 1]->hint) : QString();
}

void LayerCombiner::AddModeItem(QComboBox* combo, int id) {
  insertModeItem(combo, combo->count(), id);
}

void LayerCombiner::FillModeCombo(QComboBox* combo, bool withPassThrough, int modeId) {
  FillModeCombo(combo, withPassThrough, false, modeId);
}

void LayerCombiner::FillModeCombo(QComboBox* combo, bool withPassThrough, bool withoutDissolve, int modeId) {
  constexpr int kPassThroughBit = 2, kNoDissolveBit = 4;
  // The added 1 keeps the tag nonzero, because a combo that was never filled reads as 0. A list
  // with Pass Through but no Dissolve has the tag 1 + 2 + 4 = 7.
  const int tag = 1 + (withPassThrough ? kPassThroughBit : 0) + (withoutDissolve ? kNoDissolveBit : 0);
  const int old = combo->property(kTypeTag).toInt();
  if (old == tag && combo->count() > 0) {
    const int current = combo->currentIndex();
    if (current >= 0 && combo->itemData(current, Qt::UserRole).toInt() == modeId) return;
    selectMode(combo, modeId);
    return;
  }

  // Inserting and removing items can move the current index; with signals blocked, listeners do
  // not take that for a choice of mode.
  const bool blocked = combo->blockSignals(true);
  if (old != 0 && combo->count() > 0) {
    if (!withPassThrough && (old & kPassThroughBit)) {
      // The first call removes Pass Through, which makes its separator item 0 for the second call.
      combo->removeItem(0);
      combo->removeItem(0);
    } else if (withPassThrough && !(old & kPassThroughBit)) {
      insertModeItem(combo, 0, kModePassThrough);
      combo->insertSeparator(1);
    }
    if (withoutDissolve && !(old & kNoDissolveBit)) {
      const int i = findMode(combo, kModeDissolve);
      if (i >= 0) combo->removeItem(i);
    } else if (!withoutDissolve && (old & kNoDissolveBit)) {
      // Dissolve belongs right after Normal, as in the first group: behind Pass Through and its
      // separator, Normal is item 2 and Dissolve becomes item 3.
      insertModeItem(combo, findMode(combo, kModeNormal) + 1, kModeDissolve);
    }
  } else {
    combo->clear();
    if (withPassThrough) {
      AddModeItem(combo, kModePassThrough);
      combo->insertSeparator(combo->count());
    }
    bool first = true;
    // Each row is read up to its 0. The fourth row fills all eight slots with seven ids and that
    // 0, so a longer group needs a wider array.
    for (const auto& group : kListGroups) {
      if (!first) combo->insertSeparator(combo->count());
      first = false;
      for (const int* id = group; *id; ++id)
        if (!(withoutDissolve && *id == kModeDissolve)) AddModeItem(combo, *id);
    }
  }
  combo->setProperty(kTypeTag, tag);
  combo->setMaxVisibleItems(combo->count());
  combo->blockSignals(blocked);
  // The mode is selected once the earlier signal state is back, so that listeners can hear of an
  // index that changes here.
  selectMode(combo, modeId);
}

}  // namespace Tavro::Document
