#pragma once
// The product window's command actions (Apply, Run, Help, Preferences and
// the web pages) and the pages they open. Every address is built as a URL
// from parts, never by pasting text: https for the web pages, a local file
// for installed help; the language segment only ever comes from the fixed
// list of interface languages.

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QAbstractButton;

// A plain action; the set creates all of its actions as these.
class TActionWrapper : public QAction {
  Q_OBJECT
public:
  TActionWrapper(const QString& text, QObject* parent);
};

class TBriselActionSet : public QObject {
  Q_OBJECT
public:
  // Used when the setting is missing or holds no usable https address.
  static constexpr const char* kDefaultWebSiteBase = "https://www.example.com";
  // The settings key (in the run's group) of the web site's base address.
  static constexpr const char* kWebSiteBaseKey = "WebSiteBase";

  explicit TBriselActionSet(QObject* parent);

  QAction* applyAction() const { return m_apply; }
  QAction* helpAction() const { return m_help; }
  QAction* webSiteAction() const { return m_webSite; }
  QAction* preferencesAction() const { return m_preferences; }
  QAction* runAction() const { return m_run; }
  QAction* productPageAction() const { return m_productPage; }

  // The button shows the action: its icon and tips go into the action, and
  // the action becomes the button's default one.
  void bindButton(QAbstractButton* button, QAction* action);
  static void enableAction(QAction* action, bool enable = true);

  // A code outside the language list counts as "en".
  void setInterfaceLanguage(const QString& code);
  const QString& interfaceLanguage() const { return m_language; }
  // An empty text reads the setting again.
  void setWebSiteBase(const QString& base);
  QUrl webSiteBase() const;

  // The addresses these commands open.
  QUrl helpUrl() const;
  QUrl siteUrl() const;
  QUrl productPageUrl() const;
  // The same for another product name (the web paths are made from it).
  QUrl tutorialUrl(const QString& productName) const;
  QUrl productPageUrl(const QString& productName) const;

  static bool isListedLanguage(const QString& code);
  // Lower case, blanks as "-".
  static QString productSlug(const QString& productName);

  void retranslate();

  // What the help, web-site and product-page actions open.
  void showHelp();
  void visitSite();
  void openProductWebPage();

private:
  QUrl pageUrl(const QString& path, const QString& query) const;
  // Opens the page with the system's program for it; where there is none,
  // shows the address in a box of its own (object name "pageNotOpened").
  void openPage(const QUrl& url);

  QPointer<QObject> m_owner;
  QString m_language = QStringLiteral("en");
  QString m_webSiteBase;
  TActionWrapper* m_apply;
  TActionWrapper* m_cancel;
  TActionWrapper* m_help;
  TActionWrapper* m_webSite;
  TActionWrapper* m_preferences;
  TActionWrapper* m_run;
  TActionWrapper* m_productPage;
};
