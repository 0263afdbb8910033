/*
 * Keeps a small picture of the image in step with a MultiViewport, in both directions. Zoom, size
 * and move signals from the views enter through slots that refresh the scale and the zoom
 * controls, then place the frame and the shade in RedrawFrame. Mouse events on the drawing widget
 * and changes in the zoom controls go the other way, as calls on the views. Both paths share the
 * attached views, the scale between the two images and the dragging flag. SetMultiViewport
 * attaches the views; until they hold an image, the zoom and mouse handlers do nothing.
 */
#include "view/Navigator.h"

#include "gpu/GPUWidget.h"
#include "gpu/Zoom.h"
#include "gui/TavroSlider.h"
#include "storage/RectList.h"
#include "style/StyleIcons.h"
#include "style/StylePalette.h"
#include "style/StyleScaling.h"
#include "view/ImageWindow.h"
#include "view/MultiViewport.h"
#include "view/NavigatorZoom.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tavro::DataView {

namespace {

constexpr int kCaptionWeight = 87;
constexpr int kPopupWeight = 75;
constexpr int kCaptionMinHeight = 18;
constexpr int kGpuMinHeight = 130;
constexpr int kMinWidth = 155;
constexpr int kZoomEditWidth = 80;
constexpr int kPopupExtraWidth = 6;
constexpr int kInfoSpacing = 6;
// A picked preset comes back as plain text in OnZoomEdit, so an entry added here must be one that
// ReadPercent can read.
const char* const kPresets[] = {"25%",  "50%",  "100%",  "150%",  "200%",  "300%",  "400%",
                                "500%", "800%", "1000%", "1200%", "1600%", "3200%", "6400%"};
// Must equal the context written in the QT_TRANSLATE_NOOP marks, or Tr looks for the strings where
// no translation is filed.
constexpr char kContext[] = "Tavro::DataView::Navigator";
// The navigator's own status tip (the product window puts its key on the
// box around it).
constexpr char kHint[] = QT_TRANSLATE_NOOP("Tavro::DataView::Navigator",
                                           "Navigator: the whole image with a frame round the part in view. Click or "
                                           "drag in it to move the view; type or choose a zoom below.");

QString Tr(const char* text) {
  return QCoreApplication::translate(kContext, text);
}

DAffineTransform Translation(double x, double y) {
  DAffineTransform t;
  t.m[6] = x;
  t.m[7] = y;
  return t;
}

}  // namespace

// The order matters: the viewport comes first because BuildPicture lays out its drawing widget,
// and Retranslate needs the caption and the zoom controls to exist. Signals are connected last, so
// nothing set up here runs a slot through them.
Navigator::Navigator(QWidget* parent) : QFrame(parent) {
  BuildViewport();
  auto* mainLayout = new QVBoxLayout(this);
  mainLayout->setObjectName("mainLayout");
  mainLayout->setSpacing(0);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  BuildCaption(mainLayout);
  BuildPicture(mainLayout);
  BuildZoomBar(mainLayout);

  gpu->setMinimumHeight(kGpuMinHeight);
  setMinimumWidth(kMinWidth);
  // Focus given to the panel goes to the drawing widget instead.
  setFocusProxy(gpu);
  setFocusPolicy(Qt::WheelFocus);
  setMouseTracking(true);
  gpu->setMouseTracking(true);
  gpu->installEventFilter(this);

  // The patterns are read, changed and written back so that their other settings survive;
  // CopyScheme puts in the same cell size when it takes over the window's patterns.
  FastViewport::sSchemePattern grid = viewport->TransparencyGrid();
  grid.size = kSchemeCellSize;
  viewport->SetTransparencyGrid(grid);
  FastViewport::sSchemePattern second = viewport->SchemePattern2();
  second.size = kSchemeCellSize;
  viewport->SetSchemePattern2(second);

  Retranslate();
  BuildLayers();
  // With no views attached this disables the zoom controls and hides the layers, so it has to
  // follow BuildLayers. The box still shows 100%, because a zoom of exactly 1.0 passes the
  // no-image test in OnSyncImageZoomed.
  OnSyncImageZoomed(1.0);
  ConnectSignals();
}

// Neither object gets a parent here. The widget gets one when BuildPicture adds it to a layout;
// the viewport has none, and the destructor deletes it.
void Navigator::BuildViewport() {
  gpu = new Tavro::GPU::GPUWidget;
  // As the image window's: the frame's moving stripes reach the screen alone.
  gpu->format.doubleBuffer = true;
  gpu->setObjectName("NavigatorGPU");
  viewport = new FastViewport;
  viewport->setObjectName("NavigatorViewport");
  viewport->SetGPUWidget(gpu);
  viewport->show();
}

void Navigator::BuildCaption(QVBoxLayout* mainLayout) {
  caption = new QLabel(this);
  caption->setObjectName("Caption");
  QFont bold = font();
  bold.setWeight(kCaptionWeight);
  caption->setFont(bold);
  caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  caption->setFrameShape(QFrame::NoFrame);
  caption->setFrameShadow(QFrame::Plain);
  caption->setLineWidth(0);
  caption->setMinimumSize(0, kCaptionMinHeight);
  QSizePolicy cp = caption->sizePolicy();
  // The text's width is ignored in the layout, so a long translation cannot force the panel wider.
  cp.setHorizontalPolicy(QSizePolicy::Ignored);
  caption->setSizePolicy(cp);
  mainLayout->addWidget(caption);
}

void Navigator::BuildPicture(QVBoxLayout* mainLayout) {
  auto* pictureRow = new QHBoxLayout;
  pictureRow->addItem(new QSpacerItem(4, 1, QSizePolicy::Minimum, QSizePolicy::Minimum));
  auto* pictureFrame = new QFrame(this);
  pictureFrame->setFrameShape(QFrame::NoFrame);
  auto* pictureLayout = new QVBoxLayout(pictureFrame);
  pictureLayout->setSpacing(0);
  pictureLayout->setContentsMargins(0, 1, 0, 4);
  pictureLayout->addWidget(gpu);
  pictureRow->addWidget(pictureFrame);
  pictureRow->addItem(new QSpacerItem(2, 1, QSizePolicy::Minimum, QSizePolicy::Minimum));
  mainLayout->addLayout(pictureRow);
}

void Navigator::BuildZoomBar(QVBoxLayout* mainLayout) {
  auto* separator = new QFrame(this);
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Plain);
  separator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  mainLayout->addWidget(separator);

  auto* info = new QHBoxLayout;
  info->setObjectName("InfoBarLayout");
  info->setSpacing(kInfoSpacing);
  info->setContentsMargins(6, 3, 6, 4);
  BuildZoomEdit();
  info->addWidget(zoomEdit);
  // Takes up spare width between the box and the slider group, though the slider's large stretch
  // factor claims most of it first.
  info->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  BuildZoomButtons();
  BuildZoomSlider();
  info->addWidget(zoomOut);
  info->addWidget(zoomSlider);
  info->addWidget(zoomIn);
  mainLayout->addLayout(info);
}

void Navigator::BuildZoomEdit() {
  zoomEdit = new QComboBox(this);
  zoomEdit->setObjectName("ZoomEdit");
  auto* line = new QLineEdit(zoomEdit);
  line->setAlignment(Qt::AlignRight);
  QSizePolicy lp = line->sizePolicy();
  lp.setHorizontalPolicy(QSizePolicy::Fixed);
  line->setSizePolicy(lp);
  zoomEdit->setEditable(true);
  zoomEdit->setLineEdit(line);
  // Has to follow setLineEdit, since the completer belongs to the line edit. With Qt's default
  // completer, typing "2" could be filled in to a preset such as "25%".
  zoomEdit->setCompleter(nullptr);
  zoomEdit->setFocusPolicy(Qt::ClickFocus);
  // A typed zoom such as 137% is applied but does not join the list.
  zoomEdit->setInsertPolicy(QComboBox::NoInsert);
  zoomEdit->setFixedWidth(kZoomEditWidth);
  zoomEdit->setProperty("navigatorZoomEdit", true);
  // Holds the exact wording of the first list item: OnZoomEdit compares the typed text with it,
  // and Retranslate finds the item by it. Change the item and this string together.
  fitText = QStringLiteral("Fit image");
  zoomEdit->addItem(fitText);
  zoomEdit->insertSeparator(1);
  for (const char* preset : kPresets) zoomEdit->addItem(QString::fromLatin1(preset));
  // Counted after the items are in: 14 presets, the fit item and the separator make 16 rows, so
  // the list is not cut short by Qt's smaller default.
  zoomEdit->setMaxVisibleItems(zoomEdit->count());
  if (QAbstractItemView* list = zoomEdit->view()) {
    list->setTextElideMode(Qt::ElideNone);
    QFont f = list->font();
    f.setWeight(kPopupWeight);
    list->setFont(f);
    if (QWidget* container = list->parentWidget()) Style::setIgnoreScale(container, true, true);
  }
}

void Navigator::BuildZoomButtons() {
  zoomOut = new QToolButton(this);
  zoomOut->setObjectName("ZoomButtonOut");
  zoomIn = new QToolButton(this);
  zoomIn->setObjectName("ZoomButtonIn");
  for (QToolButton* b : {zoomOut, zoomIn}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    // An explicit hide outlasts the showing of the panel, so the buttons take no room in the row
    // until something shows them.
    b->hide();
    QSizePolicy bp = b->sizePolicy();
    bp.setHorizontalPolicy(QSizePolicy::Fixed);
    b->setSizePolicy(bp);
  }
  Style::setButtonIcon(zoomOut, "skin/palette-button-minus", nullptr);
  Style::setButtonIcon(zoomIn, "skin/palette-button-plus", nullptr);
}

void Navigator::BuildZoomSlider() {
  zoomSlider = new TavroSlider(this);
  zoomSlider->setObjectName("ZoomSlider");
  zoomSlider->setOrientation(Qt::Horizontal);
  zoomSlider->setMouseTracking(true);
  zoomSlider->setFocusPolicy(Qt::NoFocus);
  // The range goes in before the value, because Qt clamps a value to the range in force and the
  // default one ends at 99.
  zoomSlider->setRange(NavigatorZoom::kSliderMinimum, NavigatorZoom::kSliderMaximum);
  zoomSlider->setSingleStep(kSliderStep);
  zoomSlider->setPageStep(kSliderPage);
  zoomSlider->setValue(NavigatorZoom::SliderValue(1.0));
  zoomSlider->setTickPosition(QSlider::TicksAbove);
  // One tick per page step: 160000 / 8000 gives 20 steps across the slider.
  zoomSlider->setTickInterval(kSliderPage);
  // The width limit is a custom metric of the style; a style that answers zero or less leaves the
  // slider without one.
  const int maxWidth = style()->pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + kSliderWidthMetric));
  if (maxWidth > 0) zoomSlider->setMaximumWidth(maxWidth);
  QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
  sp.setHorizontalStretch(kSliderStretch);
  zoomSlider->setSizePolicy(sp);
}

// The shade over the part out of view and the frame round the part in view,
// both hidden until RedrawFrame places them.
void Navigator::BuildLayers() {
  shadeLayer.Reset(kVectorStyle, false, kOrderKey, 2.0f);
  // Taking one rectangle out of another leaves at most four pieces, hence four areas. Their ids
  // run from 1 to 4, and RedrawFrame counts on that when it addresses piece i as i + 1.
  for (int i = 1; i <= kShadeAreas; ++i) shadeLayer.AddArea(true, false, uint32_t(i), 0, 0, 0, 0);
  shadeLayer.UpdateBounds();
  frameLayer.Reset(kVectorStyle, false, kOrderKey, 1.0f);
  // The mouse press handler asks this layer for shapes under the pointer to tell a grab of the
  // frame from a click beside it.
  frameLayer.AddArea(false, true, kFrameArea, 0, 0, 0, 0);
  frameLayer.UpdateBounds();
  viewport->ConnectDecoration(&shadeLayer, 1, nullptr);
  viewport->ConnectDecoration(&frameLayer, 1, nullptr);
}

void Navigator::ConnectSignals() {
  // A plain QCoreApplication has no such signal, so it is looked up by name at run time and
  // connected in the string form; without the test Qt would print a warning.
  if (QCoreApplication* app = QCoreApplication::instance())
    if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
      connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate()));
  connect(gpu, &Tavro::GPU::GPUWidget::ResizeGPU, this, &Navigator::OnResizeGPU);
  connect(gpu, &QObject::destroyed, this, &Navigator::OnDestroyedGPU);
  connect(viewport, &FastViewport::SetBaseImage, this, &Navigator::OnFitImage);
  connect(viewport, &FastViewport::ViewportSized, this, &Navigator::OnFitImage);
  connect(zoomEdit->lineEdit(), &QLineEdit::editingFinished, this, &Navigator::OnZoomEdit);
  // Queued, so OnZoomEdit runs from the event loop after the combo box has dealt with the pick; it
  // ignores calls made while the list is open.
  connect(zoomEdit, QOverload<int>::of(&QComboBox::activated), this, &Navigator::OnZoomEdit, Qt::QueuedConnection);
  connect(zoomSlider, &QAbstractSlider::valueChanged, this, &Navigator::OnZoomSlider);
  connect(zoomSlider, &TavroSlider::calculateNowSignal, this, &Navigator::OnDefferedEndDrag);
  connect(zoomSlider, &QAbstractSlider::sliderReleased, this, &Navigator::OnDefferedEndDrag);
  connect(zoomOut, &QToolButton::clicked, this, &Navigator::OnZoomButtonOut);
  connect(zoomIn, &QToolButton::clicked, this, &Navigator::OnZoomButtonIn);
}

Navigator::~Navigator() {
  // The drawing widget goes with the child widgets, after this body: it
  // must not call back into a navigator that is gone.
  if (gpu) {
    disconnect(gpu, nullptr, this, nullptr);
    gpu->removeEventFilter(this);
  }
  // The viewport was given the addresses of these two members, which die after this body, so they
  // are taken out before the viewport is deleted.
  if (viewport->IsConnected(&shadeLayer)) viewport->DisconnectDecoration(&shadeLayer);
  if (viewport->IsConnected(&frameLayer)) viewport->DisconnectDecoration(&frameLayer);
  if (views) disconnect(views, nullptr, this, nullptr);
  // Windows that still hold this navigator hear of its end only from the
  // base destructors: by then they must find no viewport to reach into.
  delete std::exchange(viewport, nullptr);
}

void Navigator::SetCaptionVisible(bool visible) {
  caption->setVisible(visible);
}

// The common gate for the handlers: true means views is not null and holds an image, so code
// behind it uses views without another test.
bool Navigator::ViewsShowImage() const {
  return views && views->HasImage();
}

void Navigator::HideLayers() {
  frameLayer.SetVisible(false);
  shadeLayer.SetVisible(false);
}

// Copies one setting, chosen by number, from the master viewport. Patterns 1 and 2 get the
// navigator's own cell size of 4 in place of the master's; the others are copied unchanged. An
// unknown number or a missing master changes nothing.
void Navigator::CopyScheme(int effect) {
  FastViewport* master = views ? views->Viewport(MultiViewport::kMaster) : nullptr;
  if (!master) return;
  switch (effect) {
  case 0: viewport->SetBackgroundColor(master->BackgroundColor()); break;
  case 1: {
    FastViewport::sSchemePattern p = master->TransparencyGrid();
    p.size = kSchemeCellSize;
    viewport->SetTransparencyGrid(p);
    break;
  }
  case 2: {
    FastViewport::sSchemePattern p = master->SchemePattern2();
    p.size = kSchemeCellSize;
    viewport->SetSchemePattern2(p);
    break;
  }
  case 3: viewport->SetMaskColor(master->MaskColor()); break;
  case 4: viewport->SetSchemePattern4(master->SchemePattern4()); break;
  default: break;
  }
}

// Null detaches. Passing the views already attached returns at once, which keeps the signals from
// being connected twice and each slot from running twice.
void Navigator::SetMultiViewport(MultiViewport* v) {
  if (v == views) return;
  if (views) {
    // Cuts every connection from the old views to this object, so their later signals cannot move
    // the frame of the new ones. A drag in progress ends here too.
    disconnect(views, nullptr, this, nullptr);
    views = nullptr;
    dragging = false;
    HideLayers();
  }
  views = v;
  if (!v || !v->HasImage()) HideLayers();
  if (!v) return;
  connect(v, &MultiViewport::SetBaseImage, this, &Navigator::OnSetBaseImage);
  connect(v, &MultiViewport::ImageZoomed, this, &Navigator::OnSyncImageZoomed);
  connect(v, &MultiViewport::ViewportSized, this, &Navigator::OnSyncVRect);
  connect(v, &MultiViewport::ViewportMoved, this, &Navigator::OnSyncVRect);
  connect(v, &MultiViewport::EffectSchemeChanged, this, &Navigator::OnSyncViewportEffectSchemeChanged);
  for (int effect : {3, 4, 2, 1}) CopyScheme(effect);
  // In a plain call there is no signal sender, so this refreshes the scale and the controls but
  // does not draw; the frame is drawn by the next line.
  OnSyncImageZoomed(v->ImageZoom());
  if (v->HasImage()) RedrawFrame();
}

void Navigator::Retranslate() {
  setStatusTip(Tr(kHint));
  caption->setText(Tr(QT_TRANSLATE_NOOP("Tavro::DataView::Navigator", "Navigator")));
  caption->setToolTip(Tr(QT_TRANSLATE_NOOP("Tavro::DataView::Navigator", "Navigator")));
  zoomEdit->setToolTip(Tr(QT_TRANSLATE_NOOP("Tavro::DataView::Navigator", "Scaling")));
  zoomSlider->setToolTip(Tr(QT_TRANSLATE_NOOP("Tavro::DataView::Navigator", "Scaling")));
  zoomOut->setToolTip(Tr(QT_TRANSLATE_NOOP("Tavro::DataView::Navigator", "Reduce Scale")));
  zoomIn->setToolTip(Tr(QT_TRANSLATE_NOOP("Tavro::DataView::Navigator", "Increase Scale")));
  // Renaming the current item also rewrites the edit text, so what the user sees is saved here and
  // put back at the end. Signals stay blocked in between.
  const QString shown = zoomEdit->currentText();
  const bool blocked = zoomEdit->blockSignals(true);
  const QString translated = Tr(QT_TRANSLATE_NOOP("Tavro::DataView::Navigator", "Fit image"));
  // The search uses the old wording, so fitText may change only after it. The popup width is
  // measured after that, from the new wording.
  const int at = zoomEdit->findText(fitText, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at >= 0) zoomEdit->setItemText(at, translated);
  fitText = translated;
  UpdatePopupWidth();
  zoomEdit->setEditText(shown);
  zoomEdit->blockSignals(blocked);
}

// Items are not elided, so the list is made at least as wide as the fit text plus a small margin.
// Called again when the wording or the style changes.
void Navigator::UpdatePopupWidth() {
  if (QAbstractItemView* list = zoomEdit->view())
    list->setMinimumWidth(QFontMetrics(list->font()).horizontalAdvance(fitText) + kPopupExtraWidth);
}

// The signal's arguments are left unused; the size comes from the widget itself.
void Navigator::OnResizeGPU(int, int) {
  if (gpu) viewport->SetViewportRect(IRect(0, 0, gpu->width(), gpu->height()));
}

// The viewport drops its pointer to the dying widget first; the null gpu then makes the event
// filter, the resize slot and the destructor skip it.
void Navigator::OnDestroyedGPU() {
  viewport->SetGPUWidget(nullptr);
  gpu = nullptr;
}

void Navigator::OnSetBaseImage() {
  OnSyncImageZoomed(views ? views->ImageZoom() : 1.0);
  viewport->Repaint();
}

// A sender exists while a signal is being handled, also in plain calls made from within that slot,
// so this tells a signal from a direct call.
void Navigator::OnSyncVRect() {
  SyncVRect(sender() != nullptr);
}

// Works out the ratio of the window's image to the navigator's own and switches the controls on or
// off. If the window's image is 4000 by 3000 and the one here 400 by 300, scale is 10 in both
// directions. An empty own image leaves it at 1, which avoids a division by zero.
void Navigator::SyncVRect(bool fromSignal) {
  const ISize own = viewport->BaseImageSize();
  scale = {1.0, 1.0};
  if (ViewsShowImage()) {
    const ISize theirs = views->BaseImageSize();
    if (theirs != own && own.width > 0 && own.height > 0)
      scale = {double(theirs.width) / own.width, double(theirs.height) / own.height};
  }
  if (!ViewsShowImage()) {
    for (QWidget* w : {static_cast<QWidget*>(zoomEdit), static_cast<QWidget*>(zoomSlider),
                       static_cast<QWidget*>(zoomOut), static_cast<QWidget*>(zoomIn)})
      if (w->isEnabled()) w->setEnabled(false);
    dragging = false;
    HideLayers();
    return;
  }
  for (QWidget* w : {static_cast<QWidget*>(zoomEdit), static_cast<QWidget*>(zoomSlider), static_cast<QWidget*>(zoomOut),
                     static_cast<QWidget*>(zoomIn)})
    if (!w->isEnabled()) w->setEnabled(true);
  // Before the first fit the picture's placement is not settled, so a frame mapped through it
  // would land in the wrong place.
  if (fromSignal && fitted) RedrawFrame();
}

// Takes the visible part in the window's image pixels, divides by scale to get pixels of the own
// image, and maps those to the small viewport. With a scale of 10, a left edge at 1200 becomes 120
// before the mapping. An empty part or view hides both layers.
void Navigator::RedrawFrame() {
  if (!views) return;
  const DRect R = views->VisibleImageRect(true);
  const ISize view = views->ViewSize();
  if (R.isEmpty() || view.width <= 0 || view.height <= 0) {
    HideLayers();
    return;
  }
  const DRect own(R.left / scale.x, R.top / scale.y, R.right / scale.x, R.bottom / scale.y);
  DRect F = viewport->MapImageToViewportNonEmpty(own);
  // A visible part thinner than a pixel here (a long strip) is shown one
  // pixel wide, so the frame's sides lie beside it rather than over it.
  F.right = std::max(F.right, F.left + 1);
  F.bottom = std::max(F.bottom, F.top + 1);
  F.left -= 1;
  F.right += 1;

  // Changes to a layer are bracketed by BeginUpdate and EndUpdate; an early return added between
  // them would leave the update open.
  frameLayer.BeginUpdate();
  const QColor c = dragging ? dragFrameColor : Style::extendedColor(kFrameColorRole, QColor());
  frameLayer.SetShapeColor(kFrameArea, c);
  // The outline is given from its own origin and moved into place by the transform. If the part
  // spans 20 to 60 across, left is now 19 and right 61, so the width is 41 and the sides fall on
  // columns 19 and 60, just outside the part.
  frameLayer.SetArea(kFrameArea, false, 0, 0, F.right - F.left - 1, F.bottom - F.top - 1);
  frameLayer.SetTransform(Translation(F.left, F.top));
  frameLayer.SetVisible(true);
  frameLayer.EndUpdate();

  shadeLayer.BeginUpdate();
  const int alpha = shadeColor.alpha();
  // A shade almost invisible or almost opaque is not drawn at all; the default alpha of 90 lies
  // within the limits.
  if (alpha < kShadeMinAlpha || alpha > kShadeMaxAlpha) {
    shadeLayer.SetVisible(false);
  } else {
    const ISize ownSize = viewport->BaseImageSize();
    const ISize vs = viewport->ViewportSize();
    // A is the picture as it appears in the viewport, clipped to it, and B is the frame in whole
    // pixels. The shade covers A without B: four pieces if B lies well inside, fewer if it touches
    // an edge, none if it covers A.
    const IRect A = viewport->MapImageToViewport(IRect(0, 0, ownSize.width, ownSize.height))
                        .intersected(IRect(0, 0, vs.width, vs.height));
    const IRect B(RoundHalfAwayInt(F.left), RoundHalfAwayInt(F.top), RoundHalfAwayInt(F.right),
                  RoundHalfAwayInt(F.bottom));
    IRect parts[4];
    const int n = A.isEmpty() ? 0 : DataStorage::Detail::subtractRect(A, B, parts);
    for (int i = 0; i < kShadeAreas; ++i) {
      const uint32_t id = uint32_t(i + 1);
      if (i < n) {
        // The pieces exclude their right and bottom ends, so one from 0 to 40 is passed as 0 to
        // 39.
        shadeLayer.SetArea(id, true, parts[i].left, parts[i].top, parts[i].right - 1, parts[i].bottom - 1);
        shadeLayer.SetShapeColor(id, shadeColor);
        shadeLayer.SetShapeVisible(id, true);
      } else {
        // Pieces left over from an earlier redraw must be hidden, or old shade would stay on the
        // picture.
        shadeLayer.SetShapeVisible(id, false);
      }
    }
    shadeLayer.SetVisible(true);
  }
  shadeLayer.EndUpdate();
}

// Runs when the own viewport gets an image or a new size. Without an image fitted stays as it was;
// otherwise it is set before the sync, because SyncVRect reads it to decide whether to draw the
// frame.
void Navigator::OnFitImage() {
  const ISize own = viewport->BaseImageSize();
  if (own.width <= 0 || own.height <= 0) return;
  fitted = true;
  viewport->FitImage(false);
  if (views) OnSyncImageZoomed(views->ImageZoom());
}

// The parameter hides the member of the same name and counts only when no views are attached;
// otherwise the zoom is read from them.
void Navigator::OnSyncImageZoomed(double scale) {
  SyncVRect(sender() != nullptr);
  // The box and the slider show the zoom in device pixels.
  const double z = views ? views->DeviceZoom() : scale;
  if (z != 1.0 && !ViewsShowImage()) return;
  const bool editBlocked = zoomEdit->blockSignals(true);
  zoomEdit->setEditText(NavigatorZoom::Text(z));
  zoomEdit->blockSignals(editBlocked);
  // Without the block, setting the slider would run OnZoomSlider, which would send the zoom back
  // to the views, coarsened to a whole slider position.
  const bool sliderBlocked = zoomSlider->blockSignals(true);
  zoomSlider->setValue(NavigatorZoom::SliderValue(z, zoomSlider->minimum(), zoomSlider->maximum()));
  zoomSlider->blockSignals(sliderBlocked);
}

// Slider moves change the zoom without asking for the deferred update, unlike the buttons and the
// box. Once the slider is done, this restarts the image window's timer with a short delay. It does
// nothing if the views' drawing widget does not sit in an ImageWindow.
void Navigator::OnDefferedEndDrag() {
  Tavro::GPU::GPUWidget* w = views ? views->GPUWidget() : nullptr;
  if (auto* window = w ? qobject_cast<ImageWindow*>(w->parentWidget()) : nullptr)
    window->RestartDeferredUpdate(kEndDragDelayMs);
}

void Navigator::OnSyncViewportEffectSchemeChanged(int effect) {
  CopyScheme(effect);
}

// Runs on Enter, on loss of focus and after a pick from the list. Text that is neither the fit
// item nor a number changes nothing.
void Navigator::OnZoomEdit() {
  if (!ViewsShowImage()) return;
  if (zoomEdit->view() && zoomEdit->view()->isVisible()) return;
  const QString text = zoomEdit->currentText();
  if (text == fitText) {
    views->Fit2Viewport(false);
    // Replaces the words in the box with the resulting percentage, even where the fit leaves the
    // zoom as it was.
    OnSyncImageZoomed(views->ImageZoom());
    views->EmitDefferedUpdate(true);
    return;
  }
  double percent = 0;
  // Letters, "nan" and "inf" name no zoom: the edit keeps its text.
  if (!NavigatorZoom::ReadPercent(text, locale(), &percent)) return;
  // Leaving the box without typing also ends up here. A zoom of 0.33333 is shown as 33.3%, and
  // without this test merely leaving the box would set it to 0.333.
  if (NavigatorZoom::Differs(views->DeviceZoom(), percent)) {
    views->SetDeviceZoom(percent / 100, true);
    views->EmitDefferedUpdate(true);
  }
}

void Navigator::OnZoomSlider(int value) {
  if (!ViewsShowImage()) return;
  const int lo = zoomSlider->minimum(), hi = zoomSlider->maximum();
  // The position becomes a fraction of the travel, so 40000 of 160000 is 0.25, and Zoom turns that
  // into a zoom factor.
  double z = Tavro::Zoom::fromSlider(double(value - lo) / double(hi - lo));
  // Written as a negation so that NaN is caught along with zero and negative results.
  if (!(z > 0)) z = 1.0;
  views->SetDeviceZoom(z, true);
}

void Navigator::OnZoomButtonOut() {
  if (!ViewsShowImage()) return;
  views->SetDeviceZoom(Tavro::Zoom::previous(views->DeviceZoom()), true);
  views->EmitDefferedUpdate(true);
}

void Navigator::OnZoomButtonIn() {
  if (!ViewsShowImage()) return;
  views->SetDeviceZoom(Tavro::Zoom::next(views->DeviceZoom()), true);
  views->EmitDefferedUpdate(true);
}

// The reverse of the mapping in RedrawFrame: widget position to own image pixel, then multiplied
// by scale to reach a pixel of the window's image.
DPoint Navigator::PointerImage(const QPoint& pos) const {
  const DPoint p = viewport->MapViewportToImage(DPoint{double(pos.x()), double(pos.y())});
  return {p.x * scale.x, p.y * scale.y};
}

// Watches the drawing widget. Returning true keeps an event from it, as for a left press and the
// release that ends a drag; moves pass through even while dragging.
bool Navigator::eventFilter(QObject* watched, QEvent* event) {
  if (!gpu || watched != gpu || !ViewsShowImage() || !isEnabled()) return false;
  switch (event->type()) {
  case QEvent::MouseButtonPress: {
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() != Qt::LeftButton) return false;
    dragging = true;
    const DPoint p = PointerImage(e->pos());
    const DPoint at{double(e->pos().x()), double(e->pos().y())};
    // A press off the frame centres the view on that point, and the drag then follows the pointer
    // exactly.
    if (frameLayer.ShapesAt(at, false).empty()) {
      dragOffset = {0, 0};
      frameLayer.SetVisible(false);
      views->SetImagePivot(p, true);
    } else {
      const DPoint pivot = views->ImagePivot();
      // A press on the frame remembers the distance to the pivot, so the view does not jump. With
      // the pivot at 500 and a press at 460 the offset is 40, and moving to 470 sets the pivot to
      // 510.
      dragOffset = {pivot.x - p.x, pivot.y - p.y};
      RedrawFrame();
    }
    return true;
  }
  case QEvent::MouseButtonRelease: {
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() != Qt::LeftButton || !dragging) return false;
    // Cleared before the redraw, which picks the frame's colour by this flag.
    dragging = false;
    RedrawFrame();
    views->EmitDefferedUpdate(false);
    return true;
  }
  case QEvent::MouseMove: {
    if (!dragging) return false;
    auto* e = static_cast<QMouseEvent*>(event);
    const DPoint p = PointerImage(e->pos());
    views->SetImagePivot({p.x + dragOffset.x, p.y + dragOffset.y}, true);
    return false;
  }
  default: return false;
  }
}

bool Navigator::event(QEvent* e) {
  switch (e->type()) {
  case QEvent::MouseTrackingChange:
    if (gpu) gpu->setMouseTracking(hasMouseTracking());
    break;
  case QEvent::StyleChange: {
    // The caption's bold font is a copy made from the panel's font, so it has to be made anew when
    // a style changes that font.
    QFont bold = font();
    bold.setWeight(kCaptionWeight);
    caption->setFont(bold);
    UpdatePopupWidth();
    break;
  }
  case QEvent::ContextMenu:
    if (static_cast<QContextMenuEvent*>(e)->reason() != QContextMenuEvent::Keyboard) {
      // An ignored context menu event goes on to the parent widget, so a mouse request is answered
      // there; one from the keyboard takes the usual way.
      e->ignore();
      return true;
    }
    break;
  default: break;
  }
  return QFrame::event(e);
}

}  // namespace Tavro::DataView
