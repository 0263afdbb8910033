/*
 * Works with short language codes: reads one from the locale variables, turns a requested or
 * forced one into a code of a given list, and falls back to "en" when nothing fits. resolve
 * rewrites digits and aliases first and then asks isAvailable, so the list is compared only with
 * final codes. Nothing here keeps changing state between calls.
 */
#include "engine/Language.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>

namespace Tavro {

namespace Language {

namespace {

bool isLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

// de_DE and longer (de_DE.UTF-8, de_DE@euro).
bool hasLocaleForm(const char* value) {
  // The length test comes first so that the indexes up to 4 stay inside the string; "C", "de" and
  // "deu_DE" all fail.
  return std::strlen(value) >= 5 && isLower(value[0]) && isLower(value[1]) && value[2] == '_' && isUpper(value[3]) &&
         isUpper(value[4]);
}

}  // namespace

const std::array<KnownLanguage, 9>& known() {
  // The French name is two literals because a hex escape takes in every hex digit after it: "\xa7"
  // followed directly by "ais" would swallow the "a".
  static const std::array<KnownLanguage, 9> table = {{
      {"en", "English"},
      {"de", "Deutsch"},
      {"fr", "Fran\xc3\xa7"
             "ais"},
      {"es", "Espa\xc3\xb1ol"},
      {"it", "Italiano"},
      {"pt", "Portugu\xc3\xaas"},
      {"jp", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
      {"cn", "\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87"},
      {"ru", "\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9"},
  }};
  return table;
}

QString defaultAvailable() {
  return QStringLiteral("en de fr es ru it pt jp");
}

QString fromEnvironment() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable of another form does not end the search: LC_ALL=C with LANG=de_DE.UTF-8 still
    // gives "de".
    if (!value || !hasLocaleForm(value)) continue;
    const QString code = QString::fromLatin1(value, 2);
    // The list names these two by country rather than by language.
    if (code == QLatin1String("ja")) return QStringLiteral("jp");
    if (code == QLatin1String("zh")) return QStringLiteral("cn");
    return code;
  }
  return QStringLiteral("en");
}

bool isAvailable(const QString& code, const QString& available) {
  // Whole codes only: a fragment such as "e" or "n d" names no language.
  return !code.isEmpty() && available.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(code);
}

QString resolve(const QString& requested, const QString& forced, const QString& available) {
  QString code = forced.isEmpty() ? requested.toLower() : forced;
  // isDigit also accepts digits of other scripts, whose code minus '0' would index far outside the
  // table, hence the bound of 0x80. "3" gives "es"; "8" and "9" have no place in the list and give
  // "en".
  if (code.size() == 1 && code[0].isDigit() && code[0].unicode() < 0x80) {
    // Positions in the initial list "en de fr es ru it pt jp".
    static const char* const byDigit[] = {"en", "de", "fr", "es", "ru", "it", "pt", "jp", "en", "en"};
    code = QString::fromLatin1(byDigit[code[0].unicode() - '0']);
  }
  if (code == QLatin1String("sp")) code = QStringLiteral("es");
  // With the default list "cn" ends here as "en", since that list does not contain it.
  if (!isAvailable(code, available)) code = QStringLiteral("en");
  return code;
}

QString catalogueName(const QString& productName) {
  return productName.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString listFromBytes(const QByteArray& bytes) {
  const int end = bytes.indexOf('\0');
  return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

}  // namespace Language

}  // namespace Tavro
