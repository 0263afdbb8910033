/*
 * Builds the window's command actions and opens the help and web pages that some of them stand
 * for. A triggered page action goes through one of the URL builders to openPage, which hands the
 * address to the system or, failing that, shows it in a box. Web addresses start from webSiteBase,
 * to which pageUrl adds a path and a query. The interface language is shared by the help lookup
 * and the page paths, so it must be set before an address is asked for; until then it is "en".
 */
#include "retouch/window/ProductActions.h"

#include "core/AppServices.h"
#include "core/Locations.h"
#include "core/Product.h"
#include "retouch/window/HelpPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMessageBox>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// The interface languages; nothing else ever becomes a path segment.
constexpr const char* kLanguages[] = {"en", "de", "fr", "es", "it", "pt", "jp", "cn", "ru"};
// An array rather than a pointer, because productPageUrl takes the suffix length from sizeof.
constexpr char kAiSuffix[] = "-ai";

QString makerAndProduct() {
  return QStringLiteral("TAVRO ") + QLatin1String(Tavro::productName);
}

// The context must equal the one in the QT_TRANSLATE_NOOP marks of retranslate; otherwise the
// lookup finds nothing and returns the source text.
QString menuText(const char* text) {
  return QCoreApplication::translate("MacMenu", text);
}

// An https address with a host and nothing after the path; anything else
// is not used as the base.
bool usableBase(const QUrl& url) {
  // A query in the base has to be refused: pageUrl replaces it only when it has a query of its
  // own, so it would otherwise stay on the tutorial address.
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() && !url.hasQuery() &&
         !url.hasFragment() && url.userInfo().isEmpty();
}

}  // namespace

TActionWrapper::TActionWrapper(const QString& text, QObject* parent) : QAction(text, parent) {
  // bindButton copies the button's icon into the action; this keeps that icon out of menus.
  setIconVisibleInMenu(false);
}

TBriselActionSet::TBriselActionSet(QObject* parent) : QObject(parent), m_owner(parent) {
  m_apply = new TActionWrapper(QString(), this);
  m_apply->setShortcut(QKeySequence::Save);
  m_cancel = new TActionWrapper(QString(), this);
  m_help = new TActionWrapper(QString(), this);
  m_help->setShortcut(QKeySequence::HelpContents);
  connect(m_help, &QAction::triggered, this, &TBriselActionSet::showHelp);
  m_webSite = new TActionWrapper(QString(), this);
  connect(m_webSite, &QAction::triggered, this, &TBriselActionSet::visitSite);
  m_preferences = new TActionWrapper(QString(), this);
  m_run = new TActionWrapper(QString(), this);
  m_run->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_R));
  m_productPage = new TActionWrapper(QString(), this);
  connect(m_productPage, &QAction::triggered, this, &TBriselActionSet::openProductWebPage);
  // Comes last, as it sets the text of each action and so needs them all created; they start with
  // empty texts.
  retranslate();
}

void TBriselActionSet::retranslate() {
  m_apply->setText(menuText(QT_TRANSLATE_NOOP("MacMenu", "Apply")));
  m_cancel->setText(menuText(QT_TRANSLATE_NOOP("MacMenu", "Cancel")));
  m_help->setText(makerAndProduct() + QLatin1Char(' ') + menuText(QT_TRANSLATE_NOOP("MacMenu", "&help...")));
  m_webSite->setText(menuText(QT_TRANSLATE_NOOP("MacMenu", "TAVRO web-site")));
  m_preferences->setText(menuText(QT_TRANSLATE_NOOP("MacMenu", "Preferences...")));
  m_run->setText(menuText(QT_TRANSLATE_NOOP("MacMenu", "&Run")));
  // The name is put in after translation, so a translator can place %1 anywhere in the sentence.
  m_productPage->setText(menuText(QT_TRANSLATE_NOOP("MacMenu", "%1 home page...")).arg(makerAndProduct()));
}

void TBriselActionSet::bindButton(QAbstractButton* button, QAction* action) {
  if (!button || !action) return;
  action->setIcon(button->icon());
  action->setToolTip(button->toolTip());
  action->setStatusTip(button->statusTip());
  // Must follow the copying above: a tool button takes icon and tips from its default action, so
  // the reverse order would lose the button's own.
  if (auto* tool = qobject_cast<QToolButton*>(button)) tool->setDefaultAction(action);
}

void TBriselActionSet::enableAction(QAction* action, bool enable) {
  if (action) action->setEnabled(enable);
}

bool TBriselActionSet::isListedLanguage(const QString& code) {
  // The match is exact and case-sensitive: "de" is listed, "DE" is not.
  for (const char* l : kLanguages)
    if (code == QLatin1String(l)) return true;
  return false;
}

void TBriselActionSet::setInterfaceLanguage(const QString& code) {
  // The code becomes a segment of the web paths and picks the help page, hence the fallback
  // instead of storing an unknown one.
  m_language = isListedLanguage(code) ? code : QStringLiteral("en");
}

void TBriselActionSet::setWebSiteBase(const QString& base) {
  m_webSiteBase = base;
}

QUrl TBriselActionSet::webSiteBase() const {
  QString text = m_webSiteBase;
  // A base set by setWebSiteBase wins over the stored setting. With neither, or without running
  // services, the text stays empty, fails usableBase and the default is taken.
  if (text.isEmpty()) {
    if (Tavro::AppServices* services = Tavro::AppServices::current())
      text = services->settings().value(QLatin1String(kWebSiteBaseKey)).toString();
  }
  // Strict mode makes malformed text an invalid URL instead of repairing it, so it also ends at
  // the default.
  QUrl url(text, QUrl::StrictMode);
  if (!usableBase(url)) url = QUrl(QLatin1String(kDefaultWebSiteBase));
  // A base path never ends in "/": the page paths bring their own.
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  // A path of "/shop//" has become "/shop" here, and a lone "/" has become empty.
  url.setPath(path);
  return url;
}

QString TBriselActionSet::productSlug(const QString& productName) {
  return productName.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

QUrl TBriselActionSet::pageUrl(const QString& path, const QString& query) const {
  QUrl url = webSiteBase();
  // Decoded mode: whatever the segments hold is escaped, never read as
  // syntax.
  url.setPath(url.path() + path, QUrl::DecodedMode);
  // The path given must be empty or begin with "/", since the base ends without one and a URL with
  // a host takes no relative path.
  if (!query.isEmpty()) url.setQuery(query);
  return url;
}

QUrl TBriselActionSet::helpUrl() const {
  // The page of the interface language, else the one for every language.
  for (const QString& name :
       {Tavro::Document::Filters::helpPagePath(m_language), Tavro::Document::Filters::fallbackHelpPagePath()}) {
    const QString local = Tavro::Locations::findFile(Tavro::Locations::Help, name);
    // A directory of that name does not count as a page; the search then goes on to the fallback
    // page and at last to the web tutorial.
    if (!local.isEmpty() && QFileInfo(local).isFile()) return QUrl::fromLocalFile(local);
  }
  return tutorialUrl(QLatin1String(Tavro::productName));
}

QUrl TBriselActionSet::tutorialUrl(const QString& productName) const {
  return pageUrl(QStringLiteral("/%1/%2-tutorial/howwork/index.php").arg(m_language, productSlug(productName)),
                 QString());
}

QUrl TBriselActionSet::siteUrl() const {
  return pageUrl(QString(), QStringLiteral("xjg=0rs"));
}

QUrl TBriselActionSet::productPageUrl() const {
  return productPageUrl(QLatin1String(Tavro::productName));
}

QUrl TBriselActionSet::productPageUrl(const QString& productName) const {
  QString slug = productSlug(productName);
  // sizeof counts the closing zero, so 4 - 1 = 3 characters go: "photo-tool-ai" becomes
  // "photo-tool". The tutorial address keeps the suffix.
  if (slug.endsWith(QLatin1String(kAiSuffix))) slug.chop(int(sizeof kAiSuffix) - 1);
  return pageUrl(QStringLiteral("/%1/%2/index.php").arg(m_language, slug), QStringLiteral("utm_source=btn"));
}

void TBriselActionSet::showHelp() {
  openPage(helpUrl());
}
void TBriselActionSet::visitSite() {
  openPage(siteUrl());
}
void TBriselActionSet::openProductWebPage() {
  openPage(productPageUrl());
}

void TBriselActionSet::openPage(const QUrl& url) {
  if (QDesktopServices::openUrl(url)) return;
  // Nothing on this system opens pages (no browser, no xdg-open): the key
  // or button would seem dead. The address is shown instead, selectable,
  // to be opened by hand; the box does not hold up the window.
  QWidget* parent = qobject_cast<QWidget*>(m_owner.data());
  if (!parent) parent = QApplication::activeWindow();
  // Allocated on the heap because show() returns at once and the box must outlive this call; its
  // finished signal deletes it.
  auto* box = new QMessageBox(QMessageBox::Information, makerAndProduct(),
                              tr("No program on this computer opens the page. Open this address in a web browser:"),
                              QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("pageNotOpened"));
  box->setInformativeText(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString());
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Closed by its button (which only hides a dialog) or its frame alike.
  connect(box, &QDialog::finished, box, &QObject::deleteLater);
  // Set before show(), as a change of modality has no effect on a window already visible.
  box->setWindowModality(Qt::NonModal);
  box->show();
}
