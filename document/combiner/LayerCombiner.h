#pragma once
// A layer's blend state: its blend mode and opacity, and the entry that
// blends the layer's pixels onto the composite below with the mode's combine
// function. Also the mode list of the blending panel.

#include "document/Scriptable.h"
#include "document/combiner/CombineFn.h"
#include "document/combiner/CombinerModes.h"

#include <QString>

#include <cstdint>

class QComboBox;

namespace Tavro::Document {

class BaseAutomationUI;
class Layer;

class LayerCombiner : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<LayerCombiner>;
  using CombineFn = Tavro::Document::CombineFn;
  using Plane = Tavro::DataStorage::PixelPlane;
  using Channel = Tavro::DataStorage::DataChannel;
  using Point = Tavro::Detail::PointT<int>;

  static constexpr int32_t kModePassThrough = 1;
  static constexpr int32_t kModeNormal = 2;
  static constexpr int32_t kModeDissolve = 3;

  LayerCombiner();
  LayerCombiner(const LayerCombiner& other);
  LayerCombiner* Clone() const override;
  void Save(Tavro::SettingsGroupRW& group) const override;
  void Load(const Tavro::SettingsGroupRO& group) override;
  // The blending panel of the layer that holds this combiner, without a
  // parent; the caller owns it.
  BaseAutomationUI* CreateAutomationUI(Layer* layer) const;

  // Blends source onto dst in place (dst is also the backdrop; it must hold
  // an alpha channel). The source alpha lies at sourceOffset when
  // alphaFollowsSource is set, else at (0, 0). Pass Through writes nothing.
  virtual void Combine(Plane& dst, const Tavro::Detail::Region& region, const Tavro::DataStorage::ChannelSet& channels,
                       const Plane& source, const Channel* sourceAlpha, const Point* sourceOffset,
                       bool alphaFollowsSource, WorkingPlaneCache* cache) const;

  // Any id is accepted; one outside the table combines as Normal.
  void SetMode(int32_t id);
  // Clamped to 0..1.
  void SetOpacity(float value);
  CombineFn function() const { return m_function; }

  friend bool operator==(const LayerCombiner& a, const LayerCombiner& b) {
    return a.mode == b.mode && a.opacity == b.opacity;
  }
  friend bool operator!=(const LayerCombiner& a, const LayerCombiner& b) { return !(a == b); }

  static CombineFn CombineFunction(int id);
  // The table name without blanks, or empty for an id outside the table.
  static QString ModeName(int id);
  // The first id whose blank-free name equals text exactly; Normal when none.
  static int ModeFromName(const QString& text);
  static QString ModeTitle(int id);
  static QString ModeHint(int id);
  static void AddModeItem(QComboBox* combo, int id);
  // Builds or adjusts combo's mode list and selects modeId (item 0 when
  // the list lacks it); only groups offer Pass Through.
  static void FillModeCombo(QComboBox* combo, bool withPassThrough, int modeId);
  static void FillModeCombo(QComboBox* combo, bool withPassThrough, bool withoutDissolve, int modeId);

  // 0..1 after SetOpacity; Load keeps what it reads.
  float opacity = 1.0f;

private:
  int32_t m_mode = kModeNormal;
  CombineFn m_function;

public:
  // Read-only: the mode changes through SetMode and Load, which keep the
  // combine function in step with it.
  const int32_t& mode = m_mode;
};

}  // namespace Tavro::Document
