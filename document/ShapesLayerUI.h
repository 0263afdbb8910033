#pragma once
// The property panel of a shapes layer: the fill (none, one colour or a
// gradient) and its opacity on the "Shape Fill" tab, the pen on the "Stroke
// Color" tab. It edits inside one workspace transaction: every change is
// written into the transaction's copy of the layer at once, re-rendered and
// published; accept commits one undo step or rolls back when nothing changed.

#include "document/BaseAutomationUI.h"
#include "document/layers/ShapeDrawContext.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/sShapesStyle.h"
#include "storage/ColorExchange.h"

#include <array>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TavroAngleParam;
class TavroSpinBox;

namespace Tavro::GUI {
class ColorPalette;
class ColorWidget;
class GradientEdit;
class Param;
class RecentColors;
}  // namespace Tavro::GUI

namespace Tavro::Document {

class WorkSpace;

class ShapesLayerUI : public BaseAutomationUI {
  Q_OBJECT
public:
  static constexpr int kGradientKinds = 5;

  explicit ShapesLayerUI(ShapesLayer* source);
  ~ShapesLayerUI() override;

  // The form's controls, by the names the panel gives them.
  struct Form {
    QTabWidget* tbFillMode = nullptr;
    QToolButton* rbBgrNone = nullptr;
    QToolButton* rbBgrSolidColor = nullptr;
    QToolButton* rbBgrGradient = nullptr;
    GUI::ColorPalette* bgrColorPalette = nullptr;
    GUI::ColorWidget* bnBgrSolidColor = nullptr;
    GUI::RecentColors* bgrRecentColors = nullptr;
    GUI::GradientEdit* bgrGradientEdit = nullptr;
    QToolButton* btnBgrReverse = nullptr;
    QToolButton* btnBgrGradientType = nullptr;
    QCheckBox* chBgrDither = nullptr;
    QCheckBox* chBgrLayerAlign = nullptr;
    QLabel* sBgrGradientScale = nullptr;
    TavroSpinBox* vBgrGradientScale = nullptr;
    TavroAngleParam* vBgrGradientRotate = nullptr;
    GUI::Param* vBgrOpacity = nullptr;
    GUI::Param* vBgrSmooth = nullptr;
    QFrame* line = nullptr;
    QPushButton* btnDefaultsBgr = nullptr;
    QToolButton* rbPenNone = nullptr;
    QToolButton* rbPenSolidColor = nullptr;
    GUI::ColorPalette* penColorPalette = nullptr;
    GUI::ColorWidget* bnPenSolidColor = nullptr;
    GUI::RecentColors* penRecentColors = nullptr;
    GUI::Param* vPenWidth = nullptr;
    QToolButton* btnPenCapStyle = nullptr;
    QToolButton* btnPenJoinStyle = nullptr;
    QToolButton* btnPenStyle = nullptr;
    QFrame* line_2 = nullptr;
    QPushButton* btnDefaultsPen = nullptr;
    std::array<QToolButton*, kGradientKinds> gradientKindButtons{};
    std::array<QToolButton*, 5> penStyleButtons{};
    std::array<QToolButton*, 3> capButtons{};
    std::array<QToolButton*, 3> joinButtons{};
  };
  const Form& form() const { return m_ui; }
  const sShapesStyle& editedStyle() const { return m_editStyle; }
  ShapesLayer* transactionLayer() const { return m_layer; }
  ShapesLayer* sourceLayer() const { return m_sourceLayer; }

signals:
  void DefferedUpdate();

public slots:
  void start(Tavro::Document::WorkSpace* ws);
  void accept(bool ok);
  void OnLayerInvalidate();
  void OnTabChanged(int index);
  void OnFillModeClicked();
  void OnSCColorSelected(Tavro::DataStorage::ColorExchange color);
  void OnSCColorFinished(Tavro::DataStorage::ColorExchange color);
  void OnGrEditChanged();
  void OnGrTypeChanged();
  void OnGrReverseChanged(bool on);
  void OnBgrDitherChanged(bool on);
  void OnBgrLayerAlignChanged(bool on);
  void OnBgrGradientScale(int value);
  void OnBgrGradientRotate(int value);
  void OnGrSmoothChanged(int value);
  void OnBgrDefaults();
  void OnOpacityChanged(int value);
  void OnPenStyle();
  void OnPenCapStyle();
  void OnPenJoinStyle();
  void OnPenWidthChanged(int value);
  void OnPenDefaults();
  void Retranslate();

protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

private:
  void setupUi();
  // The pages of setupUi's tab widget, and the fill page's gradient part.
  QWidget* fillTab();
  QVBoxLayout* fillGradientColumn(QWidget* bgr);
  QWidget* strokeTab();
  void retranslateUi();
  void SetupControls();
  void UpdateControls();
  void UpdateEnabled();
  QToolButton* menuButtonHost(QToolButton* owner, const char* const* icons, int count,
                              std::array<QToolButton*, 5>* five, std::array<QToolButton*, 3>* three,
                              void (ShapesLayerUI::*slot)());
  bool started() const { return m_ui.tbFillMode != nullptr; }

  Form m_ui;
  std::array<const char*, kGradientKinds> m_gradientIcons{};
  WorkSpace* m_workspace = nullptr;
  ShapesLayer* m_sourceLayer = nullptr;
  ShapesLayer::sDataHolder* m_holder = nullptr;
  ShapesLayer* m_layer = nullptr;
  sShapesStyle* m_style = nullptr;
  sShapesStyle m_editStyle;
  ShapeDrawContext* m_drawContext = nullptr;
  ShapeDrawContext m_context;
  bool m_recentColorsChanged = false;
  QMetaObject::Connection m_languageConnection;
};

}  // namespace Tavro::Document
