#pragma once
// The blending panel of one layer: blend mode, opacity, the colour channels
// it combines into and its two Blend If ranges. All edits of one showing
// form one transaction, "Blend Property": each edit changes a private copy
// of the layer at once and tells the scene graph; accept(true) keeps them
// as one undo step (and records "SetLayerBlendParams" when recording),
// accept(false) rolls them back.

#include "document/BaseAutomationUI.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/layers/Layer.h"

#include <memory>

class QLabel;

namespace Tavro {
class SettingsGroupRW;
}

namespace Tavro::Document {

class WorkSpace;

class CombinerUI : public BaseAutomationUI {
  Q_OBJECT
public:
  struct Widgets;

  CombinerUI(Layer* layer, QWidget* parent = nullptr);
  ~CombinerUI() override;

  const Widgets& widgets() const { return *m_ui; }

  // The command record's channel names, "|" between them.
  static void SaveChannelSet(uint32_t channels, Tavro::SettingsGroupRW& group);

public slots:
  void start(Tavro::Document::WorkSpace* ws);
  void accept(bool ok);
  void OnBlendModeChanged(int index);
  void OnOpacityChanged(int value);
  void OnChannelsChanged();
  void OnCombinerFilterChanged();

private:
  static void UpdateRangeLabels(QLabel* min, QLabel* max, const BlendIfRange& range);
  // False when the layer is no longer in the document.
  bool EditCombiner();
  bool EditFilter();
  bool editing() const;
  bool isGroup() const { return m_layer->Kind() == Layer::kGroup; }

  std::unique_ptr<Widgets> m_ui;
  WorkSpace* m_ws = nullptr;
  Layer::ptr_t m_layer;  // as it was: the edits are judged against it
  Layer* m_current = nullptr;
  Layer* m_editable = nullptr;
  LayerCombiner* m_currentCombiner = nullptr;
  LayerCombiner* m_editableCombiner = nullptr;
  LayerCombinerFilter* m_currentFilter = nullptr;
  LayerCombinerFilter* m_editableFilter = nullptr;
};

}  // namespace Tavro::Document
