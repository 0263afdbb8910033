#pragma once
// The interface languages: the table of known languages, the language the
// environment asks for, and the rule that turns a requested code into the
// code whose translations are loaded.

#include <QString>
#include <QStringList>

#include <array>

namespace Tavro {

struct KnownLanguage {
  const char* code;
  const char* displayName;  // UTF-8
};

namespace Language {

// The selectable languages, in the order the language box lists them.
const std::array<KnownLanguage, 9>& known();

// The list used when the compiled-in list is missing.
QString defaultAvailable();  // "en de fr es ru it pt jp"

// The two-letter code of the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG
// that has the form xx_YY; "en" when none has. Japanese and Chinese locales
// give "jp" and "cn", the codes the language list uses for them.
QString fromEnvironment();

// True when the code is one of the codes of the list (separated by blanks).
bool isAvailable(const QString& code, const QString& available);

// The code whose translations are loaded for a request: the forced code when
// there is one, else the request lower-cased; a single digit is a position in
// the initial list, "sp" means Spanish, and a code not in the list becomes
// "en".
QString resolve(const QString& requested, const QString& forced, const QString& available);

// The product's catalogue name: lower-cased, blanks replaced by "_".
QString catalogueName(const QString& productName);

// The list text of a language list file's bytes: up to the first zero byte,
// as Latin-1.
QString listFromBytes(const QByteArray& bytes);

}  // namespace Language

}  // namespace Tavro
