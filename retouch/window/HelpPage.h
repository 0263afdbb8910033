#pragma once
// The local help page the Help command opens, one per interface language.
// Its tool names come from the tool table and its keys from the hot key
// table, translated by the catalogues installed when it is made, so the page
// names what the window shows in that language. The build writes the pages
// with brisel-helppages.

#include <QString>
#include <QStringList>

namespace Tavro::Document::Filters {

// The languages a page is made for; nothing else becomes a folder name.
QStringList helpLanguages();

// The page in the language whose catalogues are installed now; code is its
// language code, written into the page.
QString helpPageHtml(const QString& code);

// Where a language's page lies below the help folder, and the page found
// when that language has none.
QString helpPagePath(const QString& code);
QString fallbackHelpPagePath();

}  // namespace Tavro::Document::Filters
