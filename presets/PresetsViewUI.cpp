/*
 * Runs the preset gallery: a filtered list over the model of a PresetsComboUI, with filter
 * buttons, a view switch and actions on the current preset. The combo holds the presets and the
 * real selection; this widget works in proxy rows and maps them to source rows before asking the
 * combo to select, move, rename or delete. Clicks arrive from tool buttons, the context menu and
 * the delegate's numbered areas, and share the same helpers. The checked state of the filter and
 * view buttons doubles as the saved state. Restoring and scrolling to the current item is queued
 * to the event loop.
 */
#include "presets/PresetsViewUI.h"

#include "core/AppServices.h"
#include "core/ToolkitLayer.h"
#include "gui/TavroComboBox.h"
#include "presets/PresetPictures.h"
#include "presets/PresetsComboUI.h"
#include "presets/PresetsPrompts.h"
#include "presets/PresetsProxyModel.h"
#include "presets/PresetsViewDelegate.h"
#include "presets/PresetsViewPanel.h"
#include "style/StyleIcons.h"
#include "style/StyleScaling.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tavro::XmlTools {

namespace {

constexpr int kWidth = 313;
constexpr int kHeight = 265;
constexpr int kFilterPanelWidth = 290;
constexpr int kActionButtonSide = 24;
constexpr int kBoldWeight = 75;

const char kShowTavro[] = "showTavro";
const char kShowUsers[] = "showUsers";
const char kOnlyLiked[] = "onlyLiked";
const char kShowGrid[] = "showGrid";

// The context has to match the one in the QT_TRANSLATE_NOOP marks of retranslateForm, or the
// lookup falls back to the source text.
QString trForm(const char* text) {
  return QCoreApplication::translate("PresetsViewUIClass", text);
}

// The tip names what the next click will do, not the present state.
QString likeTip(bool checked) {
  return checked ? QCoreApplication::translate("PresetsViewUI", "Remove from Favorites")
                 : QCoreApplication::translate("PresetsViewUI", "Add to Favorites");
}

QToolButton* toolButton(QWidget* parent, const char* name, const char* icon, bool checkable) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setCheckable(checkable);
  Style::setButtonIcon(b, icon, "None");
  PresetPictures::ensureIcon(b, QString::fromLatin1(icon).section(QLatin1Char('/'), -1));
  return b;
}

QFrame* line(QWidget* parent, const char* name) {
  auto* f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  f->setFrameShape(QFrame::HLine);
  Style::makeLine(f, true);
  return f;
}

// Without running services the fallback is used, so the widget still starts with both preset
// sources shown, the liked filter off and the image list as its view.
QVariant setting(const char* key, bool fallback) {
  if (AppServices* services = AppServices::current())
    return services->settings().value(QString::fromLatin1(key), fallback);
  return fallback;
}

}  // namespace

PresetsViewUI::PresetsViewUI(QWidget* parent) : QWidget(parent) {
  // The form comes first: everything below uses the list and the buttons it creates.
  buildForm();
  m_label->hide();
  m_line5->hide();
  m_heart = PresetPictures::heart();

  m_proxy = new PresetsProxyModel(this);
  m_delegate = new PresetsViewDelegate(m_list, this);
  m_delegate->setMode(PresetsViewDelegate::NameList);
  m_delegate->setRoles(PresetsComboUI::kImageRole, PresetsComboUI::kFlagsRole, PresetsComboUI::LikedFlag,
                       PresetsComboUI::WarningFlag);

  m_list->setMouseTracking(true);
  m_list->setModel(m_proxy);
  m_list->setItemDelegate(m_delegate);
  // The list starts no edit by itself. Renaming goes through explicit edit() calls, from the
  // rename action or a click on the name area.
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setResizeMode(QListView::Adjust);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  // setModel creates the selection model, so this connection has to follow it. It lasts because
  // setPresetsCombo swaps the source behind the proxy and leaves the list's own model alone.
  connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &PresetsViewUI::listView_currentChanged);
  connect(m_delegate, &PresetsViewDelegate::areaClicked, this, &PresetsViewUI::listView_areaClicked);
  connect(m_delegate, &PresetsViewDelegate::itemRenamed, this, &PresetsViewUI::listView_itemRenamed);

  const bool tavro = setting(kShowTavro, true).toBool();
  const bool users = setting(kShowUsers, true).toBool();
  const bool liked = setting(kOnlyLiked, false).toBool();
  if (tavro != m_proxy->showTavro || users != m_proxy->showUsers || liked != m_proxy->onlyLiked) {
    m_proxy->showTavro = tavro;
    m_proxy->showUsers = users;
    m_proxy->onlyLiked = liked;
    m_proxy->invalidateFilter();
  }
  m_btnShowTavro->setChecked(tavro);
  m_btnShowUsers->setChecked(users);
  m_btnOnlyLiked->setChecked(liked);
  connect(m_btnShowTavro, &QToolButton::clicked, this, &PresetsViewUI::btnShowTavro_clicked);
  connect(m_btnShowUsers, &QToolButton::clicked, this, &PresetsViewUI::btnShowUsers_clicked);
  connect(m_btnOnlyLiked, &QToolButton::clicked, this, &PresetsViewUI::btnOnlyLiked_clicked);

  // No outside listener can be connected yet, so the DoExpandView sent from here goes unheard by
  // the owner; isGalleryMode() gives the starting state afterwards.
  setViewMode(setting(kShowGrid, false).toBool() ? Grid : ImageList);

  connect(m_btnViewIcons, &QToolButton::clicked, this, &PresetsViewUI::btnViewIcons_clicked);
  connect(m_btnViewThumb, &QToolButton::clicked, this, &PresetsViewUI::btnViewThumb_clicked);
  connect(m_btnPresetLike, &QToolButton::clicked, this, &PresetsViewUI::btnPresetLike_clicked);
  connect(m_btnPresetRen, &QToolButton::clicked, this, &PresetsViewUI::btnPresetRen_clicked);
  connect(m_btnPresetUp, &QToolButton::clicked, this, &PresetsViewUI::btnPresetUp_clicked);
  connect(m_btnPresetDown, &QToolButton::clicked, this, &PresetsViewUI::btnPresetDown_clicked);
  connect(m_btnPresetDel, &QToolButton::clicked, this, &PresetsViewUI::btnPresetDel_clicked);
  connect(m_btnSelectOk, &QToolButton::clicked, this, &PresetsViewUI::btnSelectOk_clicked);
  m_btnViewTable->hide();
  m_btnSelectCur->hide();

  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_list, &QListView::customContextMenuRequested, this, &PresetsViewUI::presetListContextRequested);
  // languageChanged is not part of QApplication, so it is looked up at run time. On an application
  // object without it the string-based connect would fail with a warning.
  if (qApp && qApp->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
    connect(qApp, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
  // Mouse events of a scroll area go to its viewport, so a filter on the list itself would miss
  // the Leave event.
  m_list->viewport()->installEventFilter(this);
  // Follow the viewport's hover from the start, so leaving can clear it.
  tavro_hover(m_list);
  // Nothing is current yet, so this disables all the action buttons.
  updateButtons(QModelIndex(), -1);
}

PresetsViewUI::~PresetsViewUI() {
  // The buttons are child widgets and are deleted later, in the QWidget destructor, so their state
  // can still be read here. The filter keys are also written on each filter click, but the grid
  // key is saved only at this point.
  if (AppServices* services = AppServices::current()) {
    SettingsGroupRW s = services->settings();
    s.setValue(QString::fromLatin1(kShowTavro), m_btnShowTavro->isChecked());
    s.setValue(QString::fromLatin1(kShowUsers), m_btnShowUsers->isChecked());
    s.setValue(QString::fromLatin1(kOnlyLiked), m_btnOnlyLiked->isChecked());
    s.setValue(QString::fromLatin1(kShowGrid), m_btnViewThumb->isChecked());
  }
}

void PresetsViewUI::buildForm() {
  setObjectName(QStringLiteral("PresetsViewUI"));
  resize(kWidth, kHeight);
  m_layout = new QVBoxLayout(this);
  m_layout->setObjectName(QStringLiteral("verticalLayout"));
  m_layout->setSpacing(0);
  m_layout->setContentsMargins(0, 0, 0, 0);

  m_label = new QLabel(this);
  m_label->setObjectName(QStringLiteral("labelPresets_2"));
  QFont bold = m_label->font();
  bold.setWeight(kBoldWeight);
  m_label->setFont(bold);
  m_label->setMargin(4);
  m_label->setIndent(2);
  m_layout->addWidget(m_label);
  m_line5 = line(this, "line_5");
  m_layout->addWidget(m_line5);

  auto* filterRow = new QHBoxLayout();
  filterRow->setObjectName(QStringLiteral("horizontalLayout_8"));
  filterRow->setSpacing(0);
  // The stretching spacer pushes the fixed-width filter panel to the right edge.
  filterRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  m_filterPanel = new QWidget(this);
  m_filterPanel->setObjectName(QStringLiteral("widgetFilterPanel"));
  m_filterPanel->setFixedWidth(kFilterPanelWidth);
  auto* panelRow = new QHBoxLayout(m_filterPanel);
  panelRow->setObjectName(QStringLiteral("horizontalLayout_7"));
  panelRow->setSpacing(0);
  panelRow->setContentsMargins(4, 2, 2, 2);
  auto* frameFilter = new QFrame(m_filterPanel);
  frameFilter->setObjectName(QStringLiteral("frameFilter"));
  auto* filters = new QHBoxLayout(frameFilter);
  filters->setObjectName(QStringLiteral("horizontalLayout_9"));
  filters->setSpacing(10);
  filters->setContentsMargins(0, 0, 0, 0);
  m_btnShowTavro = toolButton(frameFilter, "btnShowTavro", "components/gallery/filter_tavro", true);
  m_btnShowTavro->setChecked(true);
  m_btnShowUsers = toolButton(frameFilter, "btnShowUsers", "components/gallery/filter_user", true);
  m_btnShowUsers->setChecked(true);
  m_btnOnlyLiked = toolButton(frameFilter, "btnOnlyLiked", "components/gallery/filter_liked", true);
  filters->addWidget(m_btnShowTavro);
  filters->addWidget(m_btnShowUsers);
  filters->addWidget(m_btnOnlyLiked);
  panelRow->addWidget(frameFilter);
  panelRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* frameModes = new QFrame(m_filterPanel);
  frameModes->setObjectName(QStringLiteral("frameModes"));
  auto* modes = new QHBoxLayout(frameModes);
  modes->setObjectName(QStringLiteral("horizontalLayout_3"));
  modes->setSpacing(4);
  modes->setContentsMargins(0, 0, 0, 0);
  m_btnViewTable = toolButton(frameModes, "btnViewTable", "std/view_list", true);
  m_btnViewIcons = toolButton(frameModes, "btnViewIcons", "std/view_detail", true);
  m_btnViewThumb = toolButton(frameModes, "btnViewThumb", "std/view_thumb", true);
  modes->addWidget(m_btnViewTable);
  modes->addWidget(m_btnViewIcons);
  modes->addWidget(m_btnViewThumb);
  panelRow->addWidget(frameModes);
  filterRow->addWidget(m_filterPanel);
  m_layout->addLayout(filterRow);

  m_line7 = line(this, "line_7");
  m_layout->addWidget(m_line7);
  m_buttonsPanel = new QWidget(this);
  m_buttonsPanel->setObjectName(QStringLiteral("bttnsPanelWidget"));
  auto* actions = new QHBoxLayout(m_buttonsPanel);
  actions->setObjectName(QStringLiteral("horizontalLayout"));
  actions->setSpacing(8);
  actions->setContentsMargins(4, 2, 4, 2);
  m_btnPresetLike = toolButton(m_buttonsPanel, "btnPresetLike", "components/gallery/liked", true);
  m_btnPresetRen = toolButton(m_buttonsPanel, "btnPresetRen", "components/gallery/ren_preset", false);
  m_btnPresetUp = toolButton(m_buttonsPanel, "btnPresetUp", "components/gallery/move_up", false);
  m_btnPresetDown = toolButton(m_buttonsPanel, "btnPresetDown", "components/gallery/move_down", false);
  m_btnPresetDel = toolButton(m_buttonsPanel, "btnPresetDel", "components/delete", false);
  m_btnSelectCur = toolButton(m_buttonsPanel, "btnSelectCur", "components/gallery/preferens", false);
  m_btnSelectOk = toolButton(m_buttonsPanel, "btnSelectOk", "components/gallery/preferens", false);
  for (QToolButton* b :
       {m_btnPresetLike, m_btnPresetRen, m_btnPresetUp, m_btnPresetDown, m_btnPresetDel, m_btnSelectCur, m_btnSelectOk})
    b->setFixedSize(kActionButtonSide, kActionButtonSide);
  actions->addWidget(m_btnPresetLike);
  actions->addWidget(m_btnPresetRen);
  auto* upDown = new QHBoxLayout();
  upDown->setObjectName(QStringLiteral("horizontalLayout_10"));
  upDown->setSpacing(0);
  upDown->addWidget(m_btnPresetUp);
  upDown->addWidget(m_btnPresetDown);
  actions->addLayout(upDown);
  actions->addWidget(m_btnPresetDel);
  actions->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  actions->addWidget(m_btnSelectCur);
  actions->addWidget(m_btnSelectOk);
  m_layout->addWidget(m_buttonsPanel);
  m_line8 = line(this, "line_8");
  m_layout->addWidget(m_line8);

  auto* listBox = new QVBoxLayout();
  listBox->setObjectName(QStringLiteral("verticalLayout_11"));
  listBox->setSpacing(2);
  listBox->setContentsMargins(0, 1, 1, 1);
  m_list = new QListView(this);
  m_list->setObjectName(QStringLiteral("presetListView"));
  m_list->setFrameShape(QFrame::NoFrame);
  // A bar that is always there keeps the viewport width steady as rows come and go. In Adjust mode
  // a change of width would lay out the items again.
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setWordWrap(true);
  listBox->addWidget(m_list);
  m_layout->addLayout(listBox);

  QWidget* order[] = {m_btnShowTavro, m_btnShowUsers,  m_btnOnlyLiked, m_btnViewTable, m_btnViewIcons,
                      m_btnViewThumb, m_btnPresetLike, m_btnPresetRen, m_btnPresetUp,  m_btnPresetDown,
                      m_btnPresetDel, m_btnSelectCur,  m_btnSelectOk,  m_list};
  // Each call links one neighbour pair, so 14 widgets take 13 calls, and the focus order follows
  // the array whatever the order of creation.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  retranslateForm();
}

// The like button is left out because its tip depends on the current preset; updateButtons and
// Retranslate take care of it.
void PresetsViewUI::retranslateForm() {
  m_label->setText(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Presets")));
  m_btnShowTavro->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Show TAVRO presets")));
  m_btnShowUsers->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Show My presets")));
  m_btnOnlyLiked->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Show liked presets only")));
  m_btnViewTable->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Simple name list")));
  m_btnViewIcons->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Preview's image list")));
  m_btnViewThumb->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Preview's image gallery")));
  m_btnPresetRen->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Rename preset")));
  m_btnPresetUp->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Move up")));
  m_btnPresetDown->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Move down")));
  m_btnPresetDel->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Delete preset")));
  m_btnSelectCur->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Select as current for filter")));
  m_btnSelectOk->setToolTip(trForm(QT_TRANSLATE_NOOP("PresetsViewUIClass", "Show parameters")));
}

void PresetsViewUI::Retranslate() {
  retranslateForm();
  // An empty tip means that no preset is current, and it has to stay empty after a language
  // change.
  if (!m_btnPresetLike->toolTip().isEmpty()) m_btnPresetLike->setToolTip(likeTip(m_btnPresetLike->isChecked()));
}

// Searches all descendants by object name and gives null when no tool button has that name.
QToolButton* PresetsViewUI::button(const char* objectName) const {
  return findChild<QToolButton*>(QString::fromLatin1(objectName));
}

// Passing null detaches the list from its presets. The queued restore checks m_combo again when it
// runs, so it copes with a combo that was cleared in the meantime.
void PresetsViewUI::setPresetsCombo(PresetsComboUI* combo) {
  m_combo = combo;
  m_proxy->setSourceModel(combo ? combo->comboBox()->model() : nullptr);
  QTimer::singleShot(0, this, &PresetsViewUI::do_restoreCurrent);
}

bool PresetsViewUI::isGalleryMode() const {
  return m_btnViewThumb->isChecked();
}

// An invalid index counts as not editable. The move checks rely on this when they ask about a
// neighbour before the first or after the last row.
bool PresetsViewUI::isEditable(const QModelIndex& index) const {
  return index.isValid() && (index.flags() & Qt::ItemIsEditable);
}

// Needed before any call into the combo, which counts unfiltered rows. If the filter hides source
// rows 0 to 2, proxy row 0 is source row 3.
int PresetsViewUI::sourceRow(const QModelIndex& index) const {
  return m_proxy->mapToSource(index).row();
}

// Refilters once however many of the three flags changed, and not at all when none did. The
// restore is queued in either case, since a row that was filtered out may be visible again and
// should become current.
void PresetsViewUI::applyFilter(bool tavro, bool users, bool liked) {
  bool changed = false;
  if (m_proxy->showTavro != tavro) m_proxy->showTavro = tavro, changed = true;
  if (m_proxy->showUsers != users) m_proxy->showUsers = users, changed = true;
  if (m_proxy->onlyLiked != liked) m_proxy->onlyLiked = liked, changed = true;
  if (changed) m_proxy->invalidateFilter();
  QTimer::singleShot(0, this, &PresetsViewUI::do_restoreCurrent);
}

// Receives the state after the click. Turning a source on ends the liked filter, and turning off
// the last source turns the other one on, so the list is not left without a source: with users
// already off, switching TAVRO off gives TAVRO off and users on. setChecked does not emit clicked,
// so changing the other buttons here does not start their handlers.
void PresetsViewUI::btnShowTavro_clicked(bool set) {
  bool users = m_proxy->showUsers, liked = m_proxy->onlyLiked;
  if (set && m_btnOnlyLiked->isChecked()) {
    m_btnOnlyLiked->setChecked(false);
    liked = false;
  }
  if (!set && !m_btnShowUsers->isChecked()) {
    m_btnShowUsers->setChecked(true);
    users = true;
  }
  applyFilter(set, users, liked);
  writeFilters();
}

// Mirror image of btnShowTavro_clicked, with the two sources swapped.
void PresetsViewUI::btnShowUsers_clicked(bool set) {
  bool tavro = m_proxy->showTavro, liked = m_proxy->onlyLiked;
  if (set && m_btnOnlyLiked->isChecked()) {
    m_btnOnlyLiked->setChecked(false);
    liked = false;
  }
  if (!set && !m_btnShowTavro->isChecked()) {
    m_btnShowTavro->setChecked(true);
    tavro = true;
  }
  applyFilter(tavro, set, liked);
  writeFilters();
}

void PresetsViewUI::btnOnlyLiked_clicked(bool set) {
  if (set) {
    // Turned off again, the favourites give way to the sources shown before.
    if (m_btnShowTavro->isChecked() || m_btnShowUsers->isChecked()) {
      // Stored only if at least one source is on, so an all-off state cannot overwrite the last
      // useful choice.
      m_tavroBeforeLiked = m_btnShowTavro->isChecked();
      m_usersBeforeLiked = m_btnShowUsers->isChecked();
    }
    m_btnShowTavro->setChecked(false);
    m_btnShowUsers->setChecked(false);
    applyFilter(false, false, true);
  } else {
    // TAVRO comes back if it was on before or if users were off, which guarantees one source.
    // Users alone gives TAVRO off and users on; neither gives TAVRO on and users off.
    const bool tavro = m_tavroBeforeLiked || !m_usersBeforeLiked;
    m_btnShowTavro->setChecked(tavro);
    m_btnShowUsers->setChecked(m_usersBeforeLiked);
    applyFilter(tavro, m_usersBeforeLiked, false);
  }
  writeFilters();
}

// All three keys are written, because one click can change several buttons, and each is pushed out
// at once instead of waiting for the destructor.
void PresetsViewUI::writeFilters() {
  AppServices* services = AppServices::current();
  if (!services) return;
  SettingsGroupRW s = services->settings();
  const std::pair<const char*, QToolButton*> filters[] = {
      {kShowTavro, m_btnShowTavro}, {kShowUsers, m_btnShowUsers}, {kOnlyLiked, m_btnOnlyLiked}};
  for (const auto& [key, button] : filters) {
    s.setValue(QString::fromLatin1(key), button->isChecked());
    services->writeSettingsNow(QString::fromLatin1(key));
  }
}

// Brings buttons, delegate and list into one mode. Without a usable image size NameList and
// ImageList both end up as the plain name list, so callers may ask for ImageList before the size
// is known.
void PresetsViewUI::setViewMode(int mode) {
  const bool noSize = m_imageSize.width() < 1 || m_imageSize.height() < 1;
  const int shown = m_btnViewThumb->isChecked()   ? Grid
                    : m_btnViewIcons->isChecked() ? (noSize ? NameList : ImageList)
                                                  : 0;
  // The view buttons are not exclusive, so a click has already changed one of them on arrival.
  // Clicking the active button leaves both off, and clicking the other leaves both on. Either way
  // the method must go on and set them right; it returns early only when exactly one is on and it
  // matches the mode.
  if (shown == mode && (m_btnViewIcons->isChecked() != m_btnViewThumb->isChecked())) return;
  const bool plain = noSize && (mode == NameList || mode == ImageList);
  m_btnViewIcons->setChecked(mode == NameList || mode == ImageList);
  m_btnViewThumb->setChecked(mode == Grid);
  const QModelIndex current = m_list->currentIndex();
  // The action bar belongs to the plain list. In the picture modes the buttons over each item
  // offer like and delete instead.
  m_line7->setVisible(plain);
  m_buttonsPanel->setVisible(plain);
  emit DoExpandView(mode == Grid);
  m_delegate->setMode(mode == Grid ? PresetsViewDelegate::Grid
                      : noSize     ? PresetsViewDelegate::NameList
                                   : PresetsViewDelegate::ImageList);
  if (m_delegate->mode() == PresetsViewDelegate::NameList) m_delegate->dropHoverPanel();
  m_list->setViewMode(mode == Grid ? QListView::IconMode : QListView::ListMode);
  // Icon mode lets items be dragged around unless the movement is set to static, so this follows
  // setViewMode.
  m_list->setMovement(QListView::Static);
  const int factor = mode == Grid ? kGridSpacing : plain ? kListSpacing : 0;
  // A factor of 5 at a scale of 1.5 would give 7.5, rounded to 8 pixels. The image list uses no
  // spacing.
  m_list->setSpacing(int(std::lround(factor * Style::uiScale())));
  m_list->setWordWrap(mode != Grid);
  const QAbstractItemView::ScrollMode scroll = plain ? QAbstractItemView::ScrollPerItem
                                                     : QAbstractItemView::ScrollPerPixel;
  m_list->setVerticalScrollMode(scroll);
  // Uniform sizes let the list measure one item and reuse the result for the rest, which is kept
  // to the plain name list.
  m_list->setUniformItemSizes(plain);
  // The delegate caches item sizes, so the cache has to go before the layout asks for them again.
  m_delegate->resetCache();
  m_list->doItemsLayout();
  if (current.isValid()) {
    m_list->setCurrentIndex(current);
    // Queued so that the scroll runs after this call has returned and any listener of DoExpandView
    // has done its work.
    QTimer::singleShot(0, this, &PresetsViewUI::do_scrollTo);
  }
}

void PresetsViewUI::relayoutKeepingCurrent() {
  const QModelIndex current = m_list->currentIndex();
  m_delegate->resetCache();
  m_list->doItemsLayout();
  if (current.isValid()) m_list->setCurrentIndex(current);
  QTimer::singleShot(0, this, &PresetsViewUI::do_scrollTo);
}

// Stores the size even when it is empty, which sends the non-gallery view back to plain names. A
// usable size also sets the aspect ratio, held between 2/3 and 1.5: 400 x 100 gives 4.0 and
// becomes 1.5, while 300 x 250 stays at 1.2.
void PresetsViewUI::setImageSize(const QSize& size) {
  m_imageSize = size;
  if (size.width() > 0 && size.height() > 0) {
    m_delegate->setAspect(std::clamp(double(size.width()) / size.height(), PresetsViewDelegate::kMinAspect,
                                     PresetsViewDelegate::kMaxAspect));
    m_delegate->resetCache();
    m_delegate->setImageLoaded(true);
  }
  if (!isGalleryMode()) {
    // With both view buttons off setViewMode cannot take its early return. Otherwise a new size in
    // an unchanged mode would leave the old layout in place.
    m_btnViewIcons->setChecked(false);
    setViewMode(ImageList);
  } else {
    relayoutKeepingCurrent();
  }
}

void PresetsViewUI::updateSpacing() {
  const bool noSize = m_imageSize.width() < 1 || m_imageSize.height() < 1;
  const bool grid = isGalleryMode();
  // The image list is skipped because setViewMode gives it zero spacing, which no scale changes.
  if (grid || (m_btnViewIcons->isChecked() && noSize))
    m_list->setSpacing(int(std::lround((grid ? kGridSpacing : kListSpacing) * Style::uiScale())));
  if (grid) relayoutKeepingCurrent();
}

// Makes the combo's selection current in the list. If the filter hides that row, mapFromSource
// gives an invalid index and the list is left with no current item.
void PresetsViewUI::do_restoreCurrent() {
  if (!m_combo) return;
  const int current = m_combo->currentIndex();
  if (current < 0 || current >= m_combo->presets().size()) return;
  const QModelIndex source = m_combo->comboBox()->model()->index(current, 0);
  const QModelIndex index = m_proxy->mapFromSource(source);
  m_list->setCurrentIndex(index);
  if (index.isValid()) QTimer::singleShot(0, this, &PresetsViewUI::do_scrollTo);
}

void PresetsViewUI::do_scrollTo() {
  const QModelIndex current = m_list->currentIndex();
  if (current.isValid()) m_list->scrollTo(current);
}

void PresetsViewUI::listView_currentChanged(const QModelIndex& curr, const QModelIndex&) {
  // While movePresetRow runs, the current row can change several times; it refreshes the buttons
  // itself once the move is done.
  if (!m_moving) updateButtons(curr, curr.row());
}

// The neighbours are those visible in the proxy, and a preset can move only past an editable one.
// With 5 rows, row 4 fails 4 + 1 < 5 and cannot go down, and row 0 cannot go up.
void PresetsViewUI::updateButtons(const QModelIndex& index, int row) {
  const bool valid = index.isValid();
  const bool liked = valid && (index.data(PresetsComboUI::kFlagsRole).toInt() & PresetsComboUI::LikedFlag);
  const bool editable = isEditable(index);
  const bool canUp = valid && row > 0 && isEditable(m_proxy->index(row - 1, 0));
  const bool canDown = valid && row + 1 < m_proxy->rowCount() && isEditable(m_proxy->index(row + 1, 0));
  m_btnPresetLike->setChecked(liked);
  m_btnPresetLike->setToolTip(valid ? likeTip(liked) : QString());
  m_btnPresetLike->setEnabled(valid);
  m_btnPresetRen->setEnabled(editable);
  m_btnPresetDel->setEnabled(editable);
  m_btnPresetUp->setEnabled(editable && canUp);
  m_btnPresetDown->setEnabled(editable && canDown);
  m_btnSelectCur->setEnabled(valid);
  m_btnSelectOk->setEnabled(valid);
}

void PresetsViewUI::toggleLike(const QModelIndex& index) {
  if (!index.isValid()) return;
  const int flags = index.data(PresetsComboUI::kFlagsRole).toInt();
  if (flags & PresetsComboUI::SeparatorFlag) return;
  const bool wasLiked = flags & PresetsComboUI::LikedFlag;
  // Must be read before the data changes, because index may no longer be usable once the row has
  // left the proxy.
  const bool isCurrent = index == m_list->currentIndex();
  const QPersistentModelIndex keep(index);
  // The heart is set while the row is certain to be in the proxy. The flag follows, since changing
  // it can filter the row out, and the XOR flips the liked bit and leaves the other flags as they
  // are.
  m_proxy->setData(index, wasLiked ? QIcon() : QIcon(m_heart), Qt::DecorationRole);
  // With only favourites shown the un-liked row leaves the proxy here.
  m_proxy->setData(keep, flags ^ PresetsComboUI::LikedFlag, PresetsComboUI::kFlagsRole);
  if (isCurrent) {
    if (m_proxy->onlyLiked) {
      // When the current row is filtered out, Qt may move the current item to a neighbour.
      // Clearing it avoids having the actions land on a preset the user did not pick.
      m_list->setCurrentIndex(QModelIndex());
    } else {
      m_btnPresetLike->setChecked(!wasLiked);
      m_btnPresetLike->setToolTip(likeTip(!wasLiked));
    }
    if (m_combo) m_combo->updateLikeButton();
  }
  // The panel lies over an item that may just have left the list, so it must not stay on screen.
  if (m_proxy->onlyLiked && m_delegate->mode() != PresetsViewDelegate::NameList) m_delegate->dropHoverPanel();
  // The favourites are stored with the list, at once.
  if (m_combo) emit m_combo->PresetListChanged();
}

// Takes proxy indexes and hands source rows to the combo. If source rows 4 and 5 are filtered out,
// moving row 6 up past its visible neighbour 3 asks for a move from 6 to 3.
bool PresetsViewUI::movePresetRow(const QModelIndex& from, const QModelIndex& to) {
  if (!m_combo) return false;
  m_moving = true;
  const bool ok = m_combo->movePreset(sourceRow(from), sourceRow(to));
  if (ok) {
    const QModelIndex current = m_proxy->mapFromSource(m_combo->comboBox()->model()->index(m_combo->currentIndex(), 0));
    // Set while m_moving is still true, so the change is not handled twice: the buttons are
    // updated once below, from the final row.
    if (current.isValid()) m_list->setCurrentIndex(current);
    m_moving = false;
    const QModelIndex now = m_list->currentIndex();
    if (now.isValid()) updateButtons(now, now.row());
  } else {
    m_moving = false;
  }
  return ok;
}

void PresetsViewUI::selectInPanel(const QModelIndex& index) {
  if (!m_combo || !index.isValid()) return;
  const int row = sourceRow(index);
  // A preset that is already selected is not selected again, so pressing the same item twice has
  // no further effect here.
  if (row != m_combo->currentIndex()) m_combo->selectPreset(row, true);
}

void PresetsViewUI::listView_areaClicked(int areaId, const QModelIndex& index) {
  if (!index.isValid()) return;
  switch (areaId) {
  case PresetsViewDelegate::LikeArea: toggleLike(index); break;
  case PresetsViewDelegate::WarningArea: emit DoWarningShow(sourceRow(index)); break;
  case PresetsViewDelegate::SettingsArea:
    selectInPanel(index);
    emit DoCloseView();
    break;
  case PresetsViewDelegate::DeleteArea:
    // Checked again here because the area number alone does not say whether the preset may be
    // deleted.
    if (isEditable(index) && m_combo) m_combo->deletePreset(sourceRow(index));
    break;
  case PresetsViewDelegate::NameArea:
    if (isEditable(index)) {
      m_list->scrollTo(index);
      m_list->edit(index);
    } else {
      PresetsPrompts::warning(this, QCoreApplication::translate("PresetsViewUI", "Warning"),
                              QCoreApplication::translate("PresetsViewUI", "TAVRO presets cannot be renamed."));
    }
    break;
  case PresetsViewDelegate::PictureArea: {
    // setViewMode emits DoExpandView and lays the list out again, so the item is held by a
    // persistent index until it is selected. Selection comes before DoRunFilter, so listeners find
    // the clicked preset current.
    const QPersistentModelIndex keep(index);
    if (isGalleryMode()) setViewMode(m_imageSize.width() < 1 || m_imageSize.height() < 1 ? NameList : ImageList);
    selectInPanel(keep);
    emit DoRunFilter();
    break;
  }
  case PresetsViewDelegate::PressArea: selectInPanel(index); break;
  default: break;
  }
}

void PresetsViewUI::listView_itemRenamed(const QModelIndex& index) {
  // The new name is read back from the model, where the edit has already stored it, and then
  // passed to the combo under the source row.
  if (m_combo && index.isValid()) m_combo->renamePreset(sourceRow(index), index.data(Qt::DisplayRole).toString());
}

void PresetsViewUI::btnViewIcons_clicked() {
  setViewMode(m_imageSize.width() < 1 || m_imageSize.height() < 1 ? NameList : ImageList);
}

void PresetsViewUI::btnViewThumb_clicked() {
  setViewMode(Grid);
}

void PresetsViewUI::btnPresetLike_clicked() {
  toggleLike(m_list->currentIndex());
}

void PresetsViewUI::btnPresetRen_clicked() {
  const QModelIndex current = m_list->currentIndex();
  if (!isEditable(current)) return;
  // Scrolled into view first, so the editor opens on a visible item.
  m_list->scrollTo(current);
  m_list->edit(current);
}

void PresetsViewUI::btnPresetUp_clicked() {
  const QModelIndex current = m_list->currentIndex();
  // For row 0 this asks for row -1, which yields an invalid index, fails isEditable and ends the
  // move. btnPresetDown_clicked treats the row past the end the same way.
  const QModelIndex above = current.isValid() ? m_proxy->index(current.row() - 1, 0) : QModelIndex();
  if (isEditable(current) && isEditable(above)) movePresetRow(current, above);
}

void PresetsViewUI::btnPresetDown_clicked() {
  const QModelIndex current = m_list->currentIndex();
  const QModelIndex below = current.isValid() ? m_proxy->index(current.row() + 1, 0) : QModelIndex();
  if (isEditable(current) && isEditable(below)) movePresetRow(current, below);
}

void PresetsViewUI::btnPresetDel_clicked() {
  const QModelIndex current = m_list->currentIndex();
  if (isEditable(current) && m_combo) m_combo->deletePreset(sourceRow(current));
}

void PresetsViewUI::btnSelectOk_clicked() {
  selectInPanel(m_list->currentIndex());
  emit DoCloseView();
}

void PresetsViewUI::presetListContextRequested(const QPoint& pos) {
  // A direct call has no sender and is let through; a signal from any other object is ignored.
  if (sender() && sender() != m_list) return;
  // The menu acts on the current item, not on whatever lies at pos, so that its entries match the
  // slots they call.
  const QModelIndex current = m_list->currentIndex();
  if (!current.isValid()) return;
  const int row = current.row();
  const bool editable = isEditable(current);
  const bool canUp = editable && row > 0 && isEditable(m_proxy->index(row - 1, 0));
  const bool canDown = editable && row + 1 < m_proxy->rowCount() && isEditable(m_proxy->index(row + 1, 0));
  // WA_DeleteOnClose makes a menu delete itself, so m_lastMenu has to turn null on its own for
  // this delete to be valid. One that was not closed is removed here.
  delete m_lastMenu;
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  m_lastMenu = menu;
  // Icon and text come from the matching tool button, so the menu follows the current language and
  // the like button's state without strings of its own.
  auto add = [this, menu](QToolButton* b, void (PresetsViewUI::*slot)()) {
    QAction* a = menu->addAction(b->icon(), b->toolTip());
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QAction* like = add(m_btnPresetLike, &PresetsViewUI::btnPresetLike_clicked);
  like->setCheckable(true);
  like->setChecked(!m_btnPresetLike->isChecked());
  if (editable) {
    add(m_btnPresetRen, &PresetsViewUI::btnPresetRen_clicked);
    if (canUp) add(m_btnPresetUp, &PresetsViewUI::btnPresetUp_clicked);
    if (canDown) add(m_btnPresetDown, &PresetsViewUI::btnPresetDown_clicked);
    add(m_btnPresetDel, &PresetsViewUI::btnPresetDel_clicked);
  }
  add(m_btnSelectOk, &PresetsViewUI::btnSelectOk_clicked);
  // With m_showMenu off the menu is still built and kept in m_lastMenu, but not shown.
  if (m_showMenu) menu->popup(m_list->mapToGlobal(pos));
}

bool PresetsViewUI::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Leave && watched == m_list->viewport()) {
    TavroHoverIndex hover = tavro_hover(m_list);
    // Read before the hover is cleared, since afterwards nothing would tell which item to repaint.
    // update() only schedules the repaint, so it happens once the hover is gone.
    const QModelIndex hovered = hover.index();
    if (hovered.isValid()) m_list->update(hovered);
    hover = QModelIndex();
  }
  // The event is passed on, so the viewport still handles the Leave itself.
  return QWidget::eventFilter(watched, event);
}

}  // namespace Tavro::XmlTools
