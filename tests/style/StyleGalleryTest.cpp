// The gallery: stock widgets in their states and shapes and the family's own
// elements, drawn by each style at scales 1 and 1.5 and written as
// screenshots/styles/<Style>-<scale>.png under the build directory for
// review. Text-free element renders are pinned by checksum.
#include "style/StyleOptions.h"
#include "style/StyleRegistry.h"
#include "style/StyleScaling.h"
#include "tests/support/GalleryStyles.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "style/TavroStyle.h"

#include "StyleTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Tavro::Style;

// A layout item at a fixed place, as the dock lines hand to the main window's
// drawing.
class FixedItem : public QLayoutItem {
public:
  // The hint, minimum and maximum sizes all return the size of this one rectangle, so a layout has
  // no room to stretch or shrink the item. A later setGeometry changes the three sizes along with
  // the place.
  explicit FixedItem(const QRect& r) : m_rect(r) {}
  QSize sizeHint() const override { return m_rect.size(); }
  QSize minimumSize() const override { return m_rect.size(); }
  QSize maximumSize() const override { return m_rect.size(); }
  Qt::Orientations expandingDirections() const override { return {}; }
  void setGeometry(const QRect& r) override { m_rect = r; }
  QRect geometry() const override { return m_rect; }
  bool isEmpty() const override { return false; }

private:
  QRect m_rect;
};

// Paints the family's own elements from their options, and menu items.
class ElementPanel : public QWidget {
public:
  // The scale is read once, here, while painting reads it again each time. It must be set before
  // the panel is built, or the drawing would not fit the fixed size.
  ElementPanel() { setFixedSize(int(520 * uiScale()), int(300 * uiScale())); }
  // Layout items are not QObjects and have no parent to delete them, so the panel owns the ones it
  // made while painting.
  ~ElementPanel() override { qDeleteAll(m_items); }

protected:
  // Each block works the same way: fill an option from the panel, override the fields that matter,
  // and let the current style draw it. Coordinates are written for scale 1 and multiplied on the
  // way, so one layout serves both gallery scales.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyle* s = style();
    const double u = uiScale();
    // Each of the four numbers is scaled and truncated by itself. At 1.5 an x of 395 becomes
    // int(592.5) = 592 and a width of 70 becomes 105.
    auto at = [u](int x, int y, int w, int h) { return QRect(int(x * u), int(y * u), int(w * u), int(h * u)); };

    ToolPaletteStyleOption palette;
    // initFrom overwrites the state, palette and rectangle with the panel's own, so it must come
    // before the specific settings. That is also why the state is extended with |= and not
    // assigned.
    palette.initFrom(this);
    palette.rect = at(0, 0, 120, 30);
    palette.handle = true;
    palette.state |= QStyle::State_Horizontal;
    s->drawControl(QStyle::ControlElement(CE_ToolPalettePanel), &palette, &p, this);

    ColorButtonStyleOption color;
    color.initFrom(this);
    color.rect = at(130, 0, 40, 24);
    color.contents = color.rect;
    color.color = QColor(200, 80, 40);
    color.dashed = true;
    color.dashPen = QPen(Qt::black, 1, Qt::DashLine);
    s->drawControl(QStyle::ControlElement(CE_ColorButton), &color, &p, this);

    // The first tab is checked and the second is marked, so both looks appear side by side. They
    // are 58 wide and start 60 apart, which leaves a gap of 2 at scale 1.
    for (int i = 0; i < 2; ++i) {
      PushButtonTabStyleOption tab;
      tab.initFrom(this);
      // The base option takes only font metrics from the widget, so the font itself has to be
      // passed separately.
      tab.font = font();
      tab.rect = at(180 + i * 60, 0, 58, 20);
      tab.checked = i == 0;
      tab.enabled = true;
      tab.marked = i == 1;
      tab.text = i == 0 ? QStringLiteral("Before") : QStringLiteral("After");
      p.save();
      // The painter moves to the tab's corner first and the rectangle goes to the origin
      // afterwards. In the other order the corner would already be lost and both tabs would land
      // on the same spot.
      p.translate(tab.rect.topLeft());
      tab.rect.moveTo(0, 0);
      s->drawControl(QStyle::ControlElement(CE_PushButtonTab), &tab, &p, this);
      p.restore();
    }

    // The rows run from a bare swatch through an inner line, a bevel and both together with round
    // corners, to a thin rounded frame. This way each branch of the frame drawing gets a picture.
    const struct {
      int frame, radius;
      bool bevel, inner;
    } swatches[] = {
        {0, 0, false, false}, {2, 0, false, true}, {2, 0, true, false}, {2, 4, true, true}, {1, 5, false, false}};
    int x = 0;
    for (const auto& sw : swatches) {
      ColorSwatchStyleOption swatch;
      swatch.initFrom(this);
      swatch.rect = at(x, 40, 30, 30);
      swatch.color = QColor(60, 140, 220);
      swatch.frameColor = Qt::darkGray;
      swatch.frameWidth = sw.frame;
      swatch.cornerRadius = sw.radius;
      swatch.bevel = sw.bevel;
      swatch.innerLine = sw.inner;
      s->drawControl(QStyle::ControlElement(CE_ColorSwatch), &swatch, &p, this);
      // The step is in unscaled units because at() multiplies it later: a swatch of 30 and a gap
      // of 6.
      x += 36;
    }
    RoundedFrameStyleOption rounded;
    rounded.initFrom(this);
    rounded.rect = at(190, 40, 50, 30);
    rounded.cornerRadius = 6;
    s->drawControl(QStyle::ControlElement(CE_RoundedFrame), &rounded, &p, this);

    QStyleOptionFrame popup;
    popup.initFrom(this);
    popup.rect = at(250, 40, 60, 30);
    p.save();
    p.translate(popup.rect.topLeft());
    p.setClipRect(QRect(QPoint(0, 0), popup.rect.size()));
    s->drawControl(QStyle::ControlElement(CE_PopupFrame), &popup, &p, nullptr);
    p.restore();

    StyleIconStyleOption icon;
    icon.initFrom(this);
    icon.rect = at(320, 40, 32, 32);
    // The icon comes from the style being drawn, so each gallery shows its own information
    // picture.
    icon.icon = s->standardIcon(QStyle::SP_MessageBoxInformation);
    s->drawComplexControl(QStyle::ComplexControl(CC_StyleIcon), &icon, &p, this);

    MainWindowStyleOption window;
    window.initFrom(this);
    window.rect = at(360, 0, 150, 80);
    // The items are made on the first paint and reused afterwards. Showing and grabbing both lead
    // to painting, and without this test every paint would add four more.
    if (m_items.isEmpty())
      for (const QRect& r : {at(362, 2, 30, 70), at(470, 2, 30, 70), at(395, 2, 70, 20), at(395, 50, 70, 25)})
        m_items << new FixedItem(r);
    // One item goes to each list in the order of the rectangles above: left strip, right strip,
    // top strip, bottom strip. Changing the order of either would put a line on the wrong side.
    for (int i = 0; i < 4; ++i) window.lines[i] << m_items[i];
    s->drawComplexControl(QStyle::ComplexControl(CC_MainWindowLines), &window, &p, this);

    LineDockStyleOption dock;
    dock.initFrom(this);
    dock.area = Qt::BottomDockWidgetArea;
    dock.topEdge = 1;
    dock.orientation = Qt::Horizontal;
    // This element is drawn from the origin and moved into place by the painter, so its rectangle
    // carries only a size.
    dock.rect = QRect(0, 0, int(150 * u), int(30 * u));
    p.save();
    // Only the scaled corner is used here; the width and height of 1 are fillers for the helper.
    // The same idiom places the elements below.
    p.translate(at(0, 90, 1, 1).topLeft());
    s->drawComplexControl(QStyle::ComplexControl(CC_LineDock), &dock, &p, this);
    p.restore();

    FloatingDockStyleOption floating;
    floating.initFrom(this);
    floating.rect = at(160, 90, 80, 40);
    s->drawComplexControl(QStyle::ComplexControl(CC_FloatingDock), &floating, &p, this);

    PanelGroupStyleOption group;
    group.initFrom(this);
    group.rect = QRect(0, 0, int(160 * u), int(50 * u));
    // The header takes 24 of the 50 units of height, so part of the area below it belongs to the
    // picture too.
    group.headerHeight = int(24 * u);
    group.titleMode = 1;
    group.title = QStringLiteral("Panel");
    p.save();
    p.translate(at(250, 90, 1, 1).topLeft());
    s->drawComplexControl(QStyle::ComplexControl(CC_PanelGroupHeader), &group, &p, this);
    p.restore();

    ColorPairStyleOption pair;
    pair.initFrom(this);
    pair.foreground = QColor(220, 40, 40);
    pair.background = QColor(40, 40, 220);
    p.save();
    p.translate(at(0, 140, 1, 1).topLeft());
    s->drawComplexControl(QStyle::ComplexControl(CC_ColorPairLarge), &pair, &p, this);
    // This shift adds to the one before it, so the small pair lands 70 units right of the large
    // one. One save and restore encloses both, and both are drawn from the same option.
    p.translate(int(70 * u), 0);
    s->drawComplexControl(QStyle::ComplexControl(CC_ColorPairSmall), &pair, &p, this);
    p.restore();

    ColorSliderStyleOption slider;
    slider.initFrom(this);
    // The gradient's end points are in the painter's coordinates and therefore start at the
    // slider's own origin after the translate below. At scale 1 its length of 200 is the slider's
    // 210 less a handle half-width of 5 at each end.
    QLinearGradient gradient(0, 0, 200 * u, 0);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::red);
    slider.grooveBrush = gradient;
    slider.handleHalfWidth = int(5 * u);
    slider.handlePosition = int(80 * u);
    slider.rect = QRect(0, 0, int(210 * u), int(20 * u));
    p.save();
    p.translate(at(120, 150, 1, 1).topLeft());
    s->drawComplexControl(QStyle::ComplexControl(CC_ColorSlider), &slider, &p, nullptr);
    p.restore();

    RangeSliderStyleOption range;
    range.initFrom(this);
    range.rect = at(340, 150, 170, 20);
    range.lowPosition = int(30 * u);
    range.highPosition = int(120 * u);
    range.handleWidth = int(9 * u);
    // Integer division drops the half: a handle of 9 gives 4 at scale 1, and one of int(13.5) = 13
    // gives 6 at scale 1.5. The offsets are taken from the scaled width, so they always match the
    // handle that is drawn.
    range.lowHandleOffset = range.handleWidth / 2;
    range.highHandleOffset = range.handleWidth / 2;
    range.topInset = 2;
    range.hovered = true;
    // Transparent brushes take the modern palette's track and range colours.
    range.trackBrush = QBrush(Qt::transparent);
    range.rangeBrush = QBrush(Qt::transparent);
    s->drawComplexControl(QStyle::ComplexControl(CC_RangeSlider), &range, &p, this);

    const struct {
      QStyleOptionMenuItem::MenuItemType type;
      const char* text;
      // The tab character in the first text separates the label from its shortcut, as QMenu does.
      // One row is both checked and selected, so its mark is drawn on the highlight colour.
      bool checkable, checked, selected;
    } items[] = {{QStyleOptionMenuItem::Normal, "Open\tCtrl+O", false, false, false},
                 {QStyleOptionMenuItem::Normal, "Checked item", true, true, true},
                 {QStyleOptionMenuItem::Separator, "", false, false, false},
                 {QStyleOptionMenuItem::SubMenu, "More", false, false, false},
                 {QStyleOptionMenuItem::DefaultItem, "Default", false, false, false}};
    // From here on y counts real pixels, since the start and each row height are already scaled.
    // The rows end at 190 + 4 * 20 + 6 = 276 at scale 1, inside the panel's 300.
    int y = int(190 * u);
    for (const auto& it : items) {
      QStyleOptionMenuItem item;
      item.initFrom(this);
      item.menuItemType = it.type;
      item.text = QString::fromLatin1(it.text);
      item.checkType = it.checkable ? QStyleOptionMenuItem::NonExclusive : QStyleOptionMenuItem::NotCheckable;
      item.checked = it.checked;
      if (it.selected) item.state |= QStyle::State_Selected;
      // QMenu normally works these widths out over its entries. Here there is no menu, so each
      // item gets the same values, which keeps the texts and shortcuts in line.
      item.maxIconWidth = int(20 * u);
      item.tabWidth = int(50 * u);
      item.font = font();
      // A separator is 6 pixels high at every scale, while the other rows grow with it.
      const int h = it.type == QStyleOptionMenuItem::Separator ? 6 : int(20 * u);
      item.rect = QRect(0, y, int(200 * u), h);
      s->drawControl(QStyle::CE_MenuItem, &item, &p, nullptr);
      y += h;
    }
  }

private:
  // Filled by the first paint and freed in the destructor; the lists in the window option only
  // borrow the pointers.
  QList<QLayoutItem*> m_items;
};

// Returns a window without a parent, which the caller must delete; the grid makes the widgets
// placed in it children of that window, so they go with it. The style and the scale must be in
// place before the call, because standard icons and some sizes are read while building. The grid
// is six columns wide.
QWidget* buildGallery() {
  auto* window = new QWidget;
  window->setWindowTitle(QStringLiteral("Gallery"));
  auto* grid = new QGridLayout(window);
  int row = 0;

  auto* push = new QPushButton(QStringLiteral("Push"));
  auto* def = new QPushButton(QStringLiteral("Default"));
  def->setDefault(true);
  auto* off = new QPushButton(QStringLiteral("Disabled"));
  off->setEnabled(false);
  auto* flat = new QPushButton(QStringLiteral("Flat"));
  flat->setFlat(true);
  auto* on = new QPushButton(QStringLiteral("Checked"));
  on->setCheckable(true);
  on->setChecked(true);
  auto* wrap = new QPushButton(QStringLiteral("Wrapping text label"));
  // The shape is a dynamic property and is set before the window is first shown, so the style
  // finds it when it polishes and measures the button.
  wrap->setProperty("tavroShape", QStringLiteral("PushWrapText"));
  wrap->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
  int col = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{push, def, off, flat, on, wrap}) grid->addWidget(w, row, col++);
  ++row;

  col = 0;
  auto* c1 = new QCheckBox(QStringLiteral("Check"));
  auto* c2 = new QCheckBox(QStringLiteral("Checked"));
  c2->setChecked(true);
  auto* c3 = new QCheckBox(QStringLiteral("Partial"));
  c3->setTristate(true);
  c3->setCheckState(Qt::PartiallyChecked);
  auto* c4 = new QCheckBox(QStringLiteral("Disabled"));
  c4->setEnabled(false);
  auto* r1 = new QRadioButton(QStringLiteral("Radio"));
  auto* r2 = new QRadioButton(QStringLiteral("Chosen"));
  r2->setChecked(true);
  // The casts give the elements one common type, without which the loop's list could not be
  // deduced.
  for (QWidget* w : {static_cast<QWidget*>(c1), static_cast<QWidget*>(c2), static_cast<QWidget*>(c3),
                     static_cast<QWidget*>(c4), static_cast<QWidget*>(r1), static_cast<QWidget*>(r2)})
    grid->addWidget(w, row, col++);
  ++row;

  col = 0;
  auto* combo = new QComboBox;
  combo->addItems({"First", "Second"});
  auto* editable = new QComboBox;
  editable->setEditable(true);
  editable->addItem(QStringLiteral("Editable"));
  auto* spin = new QSpinBox;
  spin->setValue(42);
  auto* dspin = new QDoubleSpinBox;
  // An unavailable spin box beside the active one shows both looks in the same row.
  dspin->setEnabled(false);
  auto* edit = new QLineEdit(QStringLiteral("Line edit"));
  auto* progress = new QProgressBar;
  progress->setValue(40);
  for (QWidget* w : {static_cast<QWidget*>(combo), static_cast<QWidget*>(editable), static_cast<QWidget*>(spin),
                     static_cast<QWidget*>(dspin), static_cast<QWidget*>(edit), static_cast<QWidget*>(progress)})
    grid->addWidget(w, row, col++);
  ++row;

  auto* ticks = new QSlider(Qt::Horizontal);
  ticks->setTickPosition(QSlider::TicksBothSides);
  ticks->setRange(0, 20);
  ticks->setValue(12);
  grid->addWidget(ticks, row, 0, 1, 2);
  auto* hbar = new QScrollBar(Qt::Horizontal);
  hbar->setRange(0, 100);
  hbar->setValue(30);
  grid->addWidget(hbar, row, 2, 1, 2);
  auto* mini = new QScrollBar(Qt::Horizontal);
  mini->setProperty("tavroShape", QStringLiteral("ScrollMini"));
  mini->setRange(0, 10);
  grid->addWidget(mini, row, 4);
  auto* busy = new QProgressBar;
  // A range from 0 to 0 makes the bar a busy one, whose look depends on the moment of the picture.
  // It is shown here but left out of the pinned element sheet, which needs the same pixels on
  // every run.
  busy->setRange(0, 0);
  grid->addWidget(busy, row, 5);
  ++row;

  auto* tabs = new QTabWidget;
  tabs->setTabShape(QTabWidget::Triangular);
  tabs->addTab(new QLabel(QStringLiteral("Triangular page")), QStringLiteral("One"));
  tabs->addTab(new QWidget, QStringLiteral("Two"));
  tabs->addTab(new QWidget, QStringLiteral("Three"));
  grid->addWidget(tabs, row, 0, 1, 2);
  auto* box = new QGroupBox(QStringLiteral("Group box"));
  box->setCheckable(true);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(new QLabel(QStringLiteral("Inside")));
  grid->addWidget(box, row, 2);
  auto* tool = new QToolButton;
  tool->setProperty("tavroShape", QStringLiteral("ToolButton"));
  tool->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  tool->setIconSize(QSize(int(24 * uiScale()), int(24 * uiScale())));
  grid->addWidget(tool, row, 3);
  auto* textTool = new QToolButton;
  textTool->setText(QStringLiteral("Text"));
  textTool->setProperty("tavroShape", QStringLiteral("None"));
  textTool->setToolButtonStyle(Qt::ToolButtonTextOnly);
  grid->addWidget(textTool, row, 4);
  auto* menuTool = new QToolButton;
  menuTool->setText(QStringLiteral("Menu"));
  // setMenu does not take ownership, so the button is given as the menu's parent to have it
  // deleted along with the button.
  menuTool->setMenu(new QMenu(menuTool));
  menuTool->setPopupMode(QToolButton::MenuButtonPopup);
  grid->addWidget(menuTool, row, 5);
  ++row;

  auto* tree = new QTreeWidget;
  tree->setHeaderLabels({"Name", "Value"});
  auto* top = new QTreeWidgetItem(tree, QStringList{"Parent", "1"});
  new QTreeWidgetItem(top, QStringList{"Child", "2"});
  auto* closed = new QTreeWidgetItem(tree, QStringList{"Closed", "3"});
  // The closed entry needs a child, or it would have no expand mark. Only the first entry is
  // expanded, so the picture holds an open branch, a closed one and a leaf.
  closed->addChild(new QTreeWidgetItem(QStringList{"Hidden"}));
  tree->expandItem(top);
  tree->setCurrentItem(top);
  grid->addWidget(tree, row, 0, 1, 2);
  auto* list = new QListWidget;
  list->addItems({"Alpha", "Beta", "Gamma"});
  list->setAlternatingRowColors(true);
  // The selected row is the middle one, so the highlight stands between ordinary rows of the
  // alternating list.
  list->setCurrentRow(1);
  grid->addWidget(list, row, 2);
  auto* table = new QTableWidget(3, 2);
  grid->addWidget(table, row, 3, 1, 2);
  auto* vslider = new QSlider(Qt::Vertical);
  grid->addWidget(vslider, row, 5);
  ++row;

  auto* toolbar = new QToolBar;
  toolbar->addAction(QApplication::style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
  toolbar->addAction(QApplication::style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"));
  toolbar->addSeparator();
  toolbar->addAction(QStringLiteral("Text"));
  grid->addWidget(toolbar, row, 0, 1, 2);
  auto* splitter = new QSplitter;
  splitter->addWidget(new QLabel(QStringLiteral("Left")));
  splitter->addWidget(new QLabel(QStringLiteral("Right")));
  // The handle width is a plain pixel count for QSplitter, so the scale is applied by hand: 8 or
  // 12.
  splitter->setHandleWidth(int(8 * uiScale()));
  grid->addWidget(splitter, row, 2, 1, 2);
  auto* status = new QStatusBar;
  status->showMessage(QStringLiteral("Status"));
  grid->addWidget(status, row, 4, 1, 2);
  ++row;

  grid->addWidget(new ElementPanel, row, 0, 1, 6);
  return window;
}

QString screenshotDir() {
  return Tavro::Test::screenshotDir(QStringLiteral("styles"));
}

// The order inside the loop matters: install the style and scale, build, scale the widgets, show,
// grab, destroy, and only then restore the default style. Building first would pick up the
// previous style's icons and sizes.
TEST(StyleGallery, EveryStyleDrawsTheGalleryAtBothScales) {
  ASSERT_TRUE(QDir().mkpath(screenshotDir()));
  for (const char* name : {"TavroStyle", "DarkStyle", "MidStyle", "TavroOldStyle", "ModernStyle", "ModernGray"}) {
    for (double scale : {1.0, 1.5}) {
      // Names the style and the scale in any failure message of this pass, since the same checks
      // run for every combination.
      SCOPED_TRACE(std::string(name) + " " + std::to_string(scale));
      Tavro::Test::installGalleryStyle(QString::fromLatin1(name), scale);
      std::unique_ptr<QWidget> gallery(buildGallery());
      scaleWidget(gallery.get(), true, scale);
      // Drawn off screen: the gallery is read with grab(), and a window this
      // large would cover the other suites' windows whose screen they read.
      gallery->setAttribute(Qt::WA_DontShowOnScreen);
      // The window must still be shown, because that is what polishes the widgets and activates
      // the layout. The event loop then runs once to handle what showing has queued, before the
      // picture is taken.
      gallery->show();
      QApplication::processEvents();
      const QImage shot = gallery->grab().toImage();
      const QString file =
          QStringLiteral("%1/%2-%3.png")
              .arg(screenshotDir(), QLatin1String(name), scale == 1.0 ? QStringLiteral("1.0") : QStringLiteral("1.5"));
      EXPECT_TRUE(Tavro::Test::savePicture(shot, file)) << file.toStdString();
      EXPECT_GT(shot.width(), 300);
      // The window takes the style's palette.
      if (QLatin1String(name) == QLatin1String("DarkStyle")) {
        // The sample is taken close to the corner, where the window's own background is expected
        // and not a widget. It proves that the palette reached the window, which a picture of the
        // right size alone would not.
        EXPECT_EQ(shot.pixel(2, 2), qRgb(45, 45, 45));
      }
      if (QLatin1String(name) == QLatin1String("ModernGray")) {
        EXPECT_EQ(shot.pixel(2, 2), qRgb(74, 74, 74));
      }
      // The widgets go before the style changes, so none of them is still alive to be polished or
      // painted by the next one.
      gallery.reset();
      Tavro::Test::restoreDefaultStyle();
    }
  }
}

// FNV-1a over the pixels: the pinned value of a text-free render.
quint64 checksum(const QImage& image) {
  // Fixing the format first gives four bytes per pixel whatever the input was, so equal pictures
  // give equal sums. The bytes are read in memory order, so the pinned values hold for machines of
  // one byte order.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  quint64 h = 1469598103934665603ull;
  for (int y = 0; y < argb.height(); ++y) {
    const uchar* line = argb.constScanLine(y);
    // Exactly width * 4 bytes are read from each line, so any padding at its end would not enter
    // the sum.
    for (int i = 0; i < argb.width() * 4; ++i) {
      // The byte goes in before the multiplication; the reverse order would be a different hash.
      // The product is meant to overflow, which is well defined for an unsigned 64-bit value.
      h ^= line[i];
      h *= 1099511628211ull;
    }
  }
  return h;
}

// Text-free elements of one style at scale 1 in one picture.
QImage elementSheet(QStyle* s) {
  QImage image(240, 120, QImage::Format_ARGB32);
  // The background comes from the style's own palette, so translucent edges blend with the colour
  // they would meet in a window of that style.
  image.fill(s->standardPalette().color(QPalette::Window));
  QPainter p(&image);
  // One base option gives all elements the same palette and enabled state. No widget is passed to
  // the drawing calls, so the sheet does not depend on widget properties or focus.
  QStyleOption base;
  base.palette = s->standardPalette();
  base.state = QStyle::State_Enabled;
  int x = 0;
  for (QStyle::State extra : {QStyle::State_Off, QStyle::State_On, QStyle::State_NoChange}) {
    QStyleOptionButton check;
    // Assigns only the common part, so the button's own fields keep their defaults. The rectangle
    // and the extra state must follow, because this line overwrites both.
    check.QStyleOption::operator=(base);
    check.state |= extra;
    check.rect = QRect(x, 0, 13, 13);
    s->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, &p);
    check.rect = QRect(x, 16, 13, 13);
    s->drawPrimitive(QStyle::PE_IndicatorRadioButton, &check, &p);
    // The boxes are 13 wide and 16 apart, with the radio buttons 16 below. After three states x is
    // 48, where the arrows begin at a spacing of 14.
    x += 16;
  }
  for (QStyle::PrimitiveElement arrow : {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                         QStyle::PE_IndicatorArrowLeft, QStyle::PE_IndicatorArrowRight}) {
    QStyleOption option(base);
    option.rect = QRect(x, 0, 12, 12);
    s->drawPrimitive(arrow, &option, &p);
    x += 14;
  }
  QStyleOptionSlider bar;
  bar.QStyleOption::operator=(base);
  // The larger elements lie in bands that do not touch: 32 to 46 for this bar, 50 to 79 for the
  // slider and 84 to 101 for the progress bar. A change in one of them therefore cannot be hidden
  // by another.
  bar.rect = QRect(0, 32, 200, 15);
  bar.orientation = Qt::Horizontal;
  bar.maximum = 100;
  bar.pageStep = 20;
  bar.sliderPosition = 30;
  bar.subControls = QStyle::SC_All;
  s->drawComplexControl(QStyle::CC_ScrollBar, &bar, &p);
  QStyleOptionSlider slider;
  slider.QStyleOption::operator=(base);
  slider.rect = QRect(0, 50, 200, 30);
  slider.orientation = Qt::Horizontal;
  slider.maximum = 10;
  slider.sliderPosition = 4;
  slider.tickPosition = QSlider::TicksAbove;
  // The tick marks are named explicitly, since the position above the groove only says where they
  // go and not that they are to be drawn.
  slider.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle | QStyle::SC_SliderTickmarks;
  s->drawComplexControl(QStyle::CC_Slider, &slider, &p);
  QStyleOptionProgressBar progress;
  progress.QStyleOption::operator=(base);
  progress.rect = QRect(0, 84, 200, 18);
  progress.maximum = 100;
  progress.progress = 60;
  // The groove is drawn first, so the filled part lies on top of it. The label element is left
  // out, because its text would make the checksum depend on the fonts of the machine.
  s->drawControl(QStyle::CE_ProgressBarGroove, &progress, &p);
  s->drawControl(QStyle::CE_ProgressBarContents, &progress, &p);
  LineDockStyleOption dock;
  dock.QStyleOption::operator=(base);
  dock.rect = QRect(0, 0, 30, 12);
  dock.area = Qt::LeftDockWidgetArea;
  dock.leftEdge = 1;
  // The dock line is drawn from the origin and moved to the free corner: 205 + 30 and 105 + 12
  // stay inside the 240 by 120 picture. It comes last, so the shift need not be undone.
  p.translate(205, 105);
  s->drawComplexControl(QStyle::ComplexControl(CC_LineDock), &dock, &p);
  return image;
}

TEST(StyleGallery, TextFreeElementRendersArePinned) {
  const struct {
    const char* name;
    // The expected sum of the whole sheet. A single changed pixel in one element alters it, so it
    // tells that something moved but not what.
    quint64 pinned;
  } rows[] = {
      {"TavroStyle", 0x198d9391c8f6accfull}, {"DarkStyle", 0x7f5e8d4ed057c57cull},
      {"MidStyle", 0xf24b8a418a27f197ull},   {"ModernStyle", 0x54b41b3daca4c2dfull},
      {"ModernGray", 0x27e79bb262caa982ull},
  };
  for (const auto& row : rows) {
    // Installs the style at scale 1, the scale that the pinned values belong to. The sheet is then
    // drawn by the application's style, not by a separate instance.
    Tavro::Test::installGalleryStyle(QString::fromLatin1(row.name), 1.0);
    const quint64 sum = checksum(elementSheet(QApplication::style()));
    // With this variable set, the sums are printed in the same literal form as the table and
    // nothing is compared. This is the way to get new values after an intended change in the
    // drawing.
    if (std::getenv("BRISEL_PRINT_CHECKSUMS"))
      std::printf("%s 0x%016llxull\n", row.name, static_cast<unsigned long long>(sum));
    else
      EXPECT_EQ(sum, row.pinned) << row.name;
    Tavro::Test::restoreDefaultStyle();
  }
}

}  // namespace
