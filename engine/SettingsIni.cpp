#include "engine/SettingsIni.h"

#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QLine>
#include <QSet>
#include <QUuid>
#include <QtEndian>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QStringList>

#include <map>

namespace Tavro {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// A typed value kept as the file's text: a stream of a kind that is not
// read here (lists, maps, polygons, pictures: their counts come from the
// file, and a damaged one asks for any amount of memory). It is written
// back as it came.
struct UndecodedValue {
  QString text;
};

}  // namespace
}  // namespace Tavro

Q_DECLARE_METATYPE(Tavro::UndecodedValue)

namespace Tavro {
namespace {

// The stream kinds of fixed or chunk-read size that are read, as the first
// word of a stream of that version names them.
bool isDecodableKind(const QByteArray& stream, QDataStream::Version version) {
  static const auto kindsOf = [](QDataStream::Version v) {
    QSet<quint32> kinds;
    const QVariant samples[] = {true,
                                int(1),
                                1u,
                                qlonglong(1),
                                qulonglong(1),
                                1.0,
                                1.0f,
                                QChar('a'),
                                QString("a"),
                                QByteArray("a"),
                                QColor(1, 2, 3),
                                QDate(2000, 1, 1),
                                QTime(1, 2),
                                QDateTime(QDate(2000, 1, 1), QTime(1, 2)),
                                QPoint(1, 2),
                                QPointF(1, 2),
                                QSize(1, 2),
                                QSizeF(1, 2),
                                QRect(1, 2, 3, 4),
                                QRectF(1, 2, 3, 4),
                                QLine(1, 2, 3, 4),
                                QLineF(1, 2, 3, 4),
                                QUuid()};
    for (const QVariant& sample : samples) {
      QByteArray a;
      QDataStream out(&a, QIODevice::WriteOnly);
      out.setVersion(v);
      out << sample;
      kinds.insert(qFromBigEndian<quint32>(a.constData()));
    }
    return kinds;
  };
  static const QSet<quint32> old = kindsOf(QDataStream::Qt_4_0), dated = kindsOf(QDataStream::Qt_5_6);
  return stream.size() >= 4 &&
         (version == QDataStream::Qt_4_0 ? old : dated).contains(qFromBigEndian<quint32>(stream.constData()));
}

// ---- Values -------------------------------------------------------------------

QString variantToString(const QVariant& v) {
  if (v.userType() == qMetaTypeId<UndecodedValue>()) return v.value<UndecodedValue>().text;
  switch (v.userType()) {
  case QMetaType::UnknownType: return QStringLiteral("@Invalid()");
  case QMetaType::QByteArray: {
    const QByteArray a = v.toByteArray();
    return QStringLiteral("@ByteArray(") + QLatin1String(a.constData(), a.size()) + QLatin1Char(')');
  }
  case QMetaType::QString:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Bool:
  case QMetaType::Double:
  case QMetaType::QKeySequence: {
    QString s = v.toString();
    // A NUL would end the value early; an "@" would read as a type tag.
    if (s.contains(QChar::Null)) return QStringLiteral("@String(") + s + QLatin1Char(')');
    if (s.startsWith(QLatin1Char('@'))) s.prepend(QLatin1Char('@'));
    return s;
  }
  case QMetaType::QRect: {
    const QRect r = v.toRect();
    return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }
  case QMetaType::QSize: {
    const QSize s = v.toSize();
    return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
  }
  case QMetaType::QPoint: {
    const QPoint p = v.toPoint();
    return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
  }
  default: {
    const bool dateTime = v.userType() == QMetaType::QDateTime;
    QByteArray a;
    {
      QDataStream s(&a, QIODevice::WriteOnly);
      s.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
      s << v;
    }
    return QLatin1String(dateTime ? "@DateTime(" : "@Variant(") + QLatin1String(a.constData(), a.size()) +
           QLatin1Char(')');
  }
  }
}

// The arguments of "@Rect(1 2 3 4)" from the "(" at open on.
QStringList splitArgs(const QString& s, int open) {
  return s.mid(open + 1, s.size() - open - 2).split(QLatin1Char(' '));
}

QVariant stringToVariant(const QString& s) {
  if (!s.startsWith(QLatin1Char('@'))) return s;
  if (s.endsWith(QLatin1Char(')'))) {
    if (s.startsWith(QLatin1String("@ByteArray("))) return s.mid(11, s.size() - 12).toLatin1();
    if (s.startsWith(QLatin1String("@String("))) return s.mid(8, s.size() - 9);
    const bool dateTime = s.startsWith(QLatin1String("@DateTime("));
    if (dateTime || s.startsWith(QLatin1String("@Variant("))) {
      QByteArray a = s.mid(dateTime ? 10 : 9).toLatin1();
      const QDataStream::Version version = dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0;
      if (!isDecodableKind(a, version)) return QVariant::fromValue(UndecodedValue{s});
      QDataStream stream(&a, QIODevice::ReadOnly);
      stream.setVersion(version);
      QVariant result;
      stream >> result;
      return result;
    }
    if (s.startsWith(QLatin1String("@Rect("))) {
      const QStringList a = splitArgs(s, 5);
      if (a.size() == 4) return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
    } else if (s.startsWith(QLatin1String("@Size("))) {
      const QStringList a = splitArgs(s, 5);
      if (a.size() == 2) return QSize(a[0].toInt(), a[1].toInt());
    } else if (s.startsWith(QLatin1String("@Point("))) {
      const QStringList a = splitArgs(s, 6);
      if (a.size() == 2) return QPoint(a[0].toInt(), a[1].toInt());
    } else if (s == QLatin1String("@Invalid()")) {
      return QVariant();
    }
  }
  if (s.startsWith(QLatin1String("@@"))) return s.mid(1);
  return s;
}

QVariant stringListToVariant(const QStringList& list) {
  QStringList plain = list;
  for (QString& s : plain) {
    if (!s.startsWith(QLatin1Char('@'))) continue;
    if (s.startsWith(QLatin1String("@@"))) {
      s.remove(0, 1);
      continue;
    }
    // One typed item makes the whole list a list of typed values.
    QVariantList typed;
    for (const QString& item : list) typed.append(stringToVariant(item));
    return typed;
  }
  return plain;
}

bool isHexDigit(uint ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

int hexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

void escapeString(const QString& str, QByteArray& out) {
  bool needsQuotes = false;
  // After a "\x.." escape a following hex digit would join it.
  bool escapeNextIfDigit = false;
  const int start = out.size();
  for (const QChar c : str) {
    const uint ch = c.unicode();
    if (ch == ';' || ch == ',' || ch == '=') needsQuotes = true;
    if (escapeNextIfDigit && isHexDigit(ch)) {
      out += "\\x" + QByteArray::number(ch, 16);
      continue;
    }
    escapeNextIfDigit = false;
    switch (ch) {
    case '\0':
      out += "\\0";
      escapeNextIfDigit = true;
      break;
    case '\a': out += "\\a"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case '\v': out += "\\v"; break;
    case '"':
    case '\\':
      out += '\\';
      out += char(ch);
      break;
    default:
      if (ch <= 0x1F || ch >= 0x7F) {
        out += "\\x" + QByteArray::number(ch, 16);
        escapeNextIfDigit = true;
      } else {
        out += char(ch);
      }
    }
  }
  // Quoted also when it ends with a tab: a reader drops an unquoted value's
  // trailing blanks, a tab written as its escape included.
  if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' ')) ||
      str.endsWith(QLatin1Char('\t'))) {
    out.insert(start, '"');
    out += '"';
  }
}

void escapeStringList(const QStringList& list, QByteArray& out) {
  // An empty list reads back as one: the text of no value lists nothing.
  if (list.isEmpty()) {
    out += "@Invalid()";
    return;
  }
  for (int i = 0; i < list.size(); ++i) {
    if (i != 0) out += ", ";
    escapeString(list.at(i), out);
  }
}

void chopTrailingSpaces(QString& s) {
  int n = s.size();
  while (n > 0 && (s.at(n - 1) == QLatin1Char(' ') || s.at(n - 1) == QLatin1Char('\t'))) --n;
  s.truncate(n);
}

// The value text [from, to): a plain value, or a list when it holds a comma
// outside quotes.
QVariant unescapeValue(const QByteArray& text, int from, int to) {
  static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                     {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
  QString current;
  QStringList list;
  bool isList = false, inQuotes = false, currentQuoted = false;
  int i = from;
  auto skipSpaces = [&] {
    while (i < to && (text.at(i) == ' ' || text.at(i) == '\t')) ++i;
  };
  skipSpaces();
  while (i < to) {
    const char ch = text.at(i);
    if (ch == '\\') {
      if (++i >= to) break;
      const char e = text.at(i++);
      bool known = false;
      for (const auto& pair : kEscapes)
        if (e == pair[0]) {
          current += QLatin1Char(pair[1]);
          known = true;
          break;
        }
      if (known) continue;
      if (e == 'x' || (e >= '0' && e <= '7')) {
        const bool hex = e == 'x';
        uint value = hex ? 0u : uint(e - '0');
        if (hex && (i >= to || hexValue(text.at(i)) < 0)) continue;  // "\x" without digits: dropped
        while (i < to) {
          const int digit = hex ? hexValue(text.at(i))
                                : (text.at(i) >= '0' && text.at(i) <= '7' ? text.at(i) - '0' : -1);
          if (digit < 0) break;
          value = (value << (hex ? 4 : 3)) + uint(digit);
          ++i;
        }
        current += QChar(ushort(value));
      } else if (e == '\n' || e == '\r') {
        // A line continued on the next.
        if (i < to && (text.at(i) == '\n' || text.at(i) == '\r') && text.at(i) != e) ++i;
      }
      // Any other escaped character is dropped.
      continue;
    }
    if (ch == '"') {
      ++i;
      currentQuoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) skipSpaces();
      continue;
    }
    if (ch == ',' && !inQuotes) {
      if (!currentQuoted) chopTrailingSpaces(current);
      isList = true;
      list.append(current);
      current.clear();
      currentQuoted = false;
      ++i;
      skipSpaces();
      continue;
    }
    int j = i + 1;
    while (j < to && text.at(j) != '\\' && text.at(j) != '"' && text.at(j) != ',') ++j;
    for (int k = i; k < j; ++k) current += QLatin1Char(text.at(k));
    i = j;
  }
  if (!currentQuoted) chopTrailingSpaces(current);
  if (!isList) return stringToVariant(current);
  list.append(current);
  return stringListToVariant(list);
}

// ---- Keys ---------------------------------------------------------------------

void escapeKey(const QString& key, QByteArray& out) {
  for (const QChar c : key) {
    uint ch = c.unicode();
    if (ch == '/') {
      out += '\\';
    } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
               ch == '-' || ch == '.') {
      out += char(ch);
    } else if (ch <= 0xFF) {
      out += '%';
      out += kHexDigits[ch / 16];
      out += kHexDigits[ch % 16];
    } else {
      out += "%U";
      char digits[4];
      for (int k = 3; k >= 0; --k, ch >>= 4) digits[k] = kHexDigits[ch % 16];
      out.append(digits, 4);
    }
  }
}

QString unescapeKey(const QByteArray& text, int from, int to) {
  QString key;
  int i = from;
  while (i < to) {
    const char ch = text.at(i);
    if (ch == '\\') {
      key += QLatin1Char('/');
      ++i;
      continue;
    }
    if (ch != '%' || i == to - 1) {
      key += QLatin1Char(ch);
      ++i;
      continue;
    }
    const bool wide = text.at(i + 1) == 'U';
    const int first = i + 1 + (wide ? 1 : 0), digits = wide ? 4 : 2;
    uint value = 0;
    bool ok = first + digits <= to;
    for (int k = 0; ok && k < digits; ++k) {
      const int d = hexValue(text.at(first + k));
      ok = d >= 0;
      value = value * 16 + uint(d);
    }
    if (!ok) {
      key += QLatin1Char('%');
      ++i;
      continue;
    }
    key += QChar(ushort(value));
    i = first + digits;
  }
  return key;
}

// The key with no empty parts and no "/" at either end, as the store asks
// for it: the key of a line "\a\\b=1" is the store's "a/b".
QString normalizedKey(const QString& key) {
  return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// ---- Lines --------------------------------------------------------------------

bool isSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

// The next line from pos on, without leading blanks or comment lines: its
// start and length, and the place of its first "=" outside quotes (-1 for
// none). A backslash joins the next character, a line end included; quotes
// may run over line ends; ";" outside quotes ends the line. False at the end.
bool nextLine(const QByteArray& data, int& pos, int& start, int& length, int& equals) {
  const int size = data.size();
  bool inQuotes = false;
  equals = -1;
  start = pos;
  while (start < size && isSpace(data.at(start))) ++start;
  int i = start;
  while (i < size) {
    const char ch = data.at(i++);
    if (ch == '=') {
      if (!inQuotes && equals == -1) equals = i - 1;
    } else if (ch == '\n' || ch == '\r') {
      if (i == start + 1) {
        ++start;
      } else if (!inQuotes) {
        --i;
        break;
      }
    } else if (ch == '\\') {
      if (i < size) {
        const char next = data.at(i++);
        if (i < size) {
          const char after = data.at(i);
          if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n')) ++i;
        }
      }
    } else if (ch == '"') {
      inQuotes = !inQuotes;
    } else if (ch == ';') {
      if (i == start + 1) {
        while (i < size && data.at(i) != '\n' && data.at(i) != '\r') ++i;
        while (i < size && isSpace(data.at(i))) ++i;
        start = i;
      } else if (!inQuotes) {
        --i;
        break;
      }
    }
  }
  pos = i;
  length = i - start;
  return length > 0;
}

}  // namespace

std::vector<SettingsIni::Entry> SettingsIni::read(const QByteArray& text) {
  std::vector<Entry> entries;
  std::map<QString, size_t> at;  // key -> index in entries
  static const char kBom[] = "\xEF\xBB\xBF";
  int pos = text.startsWith(kBom) ? 3 : 0;
  QString section;  // "" or "name/"
  int start = 0, length = 0, equals = -1;
  while (nextLine(text, pos, start, length, equals)) {
    if (text.at(start) == '[') {
      const int close = text.indexOf(']', start);
      QByteArray name = close < 0 || close >= start + length ? text.mid(start + 1, length - 1)
                                                             : text.mid(start + 1, close - start - 1);
      name = name.trimmed();
      if (name.compare("general", Qt::CaseInsensitive) == 0) {
        section.clear();
      } else {
        section = name.compare("%general", Qt::CaseInsensitive) == 0 ? QString::fromLatin1(name.mid(1))
                                                                     : unescapeKey(name, 0, name.size());
        section += QLatin1Char('/');
      }
      continue;
    }
    if (equals < 0) continue;
    int keyEnd = equals;
    while (keyEnd > start && (text.at(keyEnd - 1) == ' ' || text.at(keyEnd - 1) == '\t')) --keyEnd;
    const QString key = normalizedKey(section + unescapeKey(text, start, keyEnd));
    if (key.isEmpty()) continue;
    QVariant value = unescapeValue(text, equals + 1, start + length);
    const auto found = at.find(key);
    if (found != at.end()) {
      entries[found->second].value = std::move(value);
    } else {
      at.emplace(key, entries.size());
      entries.push_back({key, std::move(value)});
    }
  }
  return entries;
}

QByteArray SettingsIni::valueText(const QVariant& value) {
  QByteArray out;
  const int type = value.userType();
  // A list of one would read back as that one value: it goes as a typed value.
  if (type == QMetaType::QStringList || (type == QMetaType::QVariantList && value.toList().size() != 1)) {
    QStringList items;
    for (const QVariant& item : value.toList()) items.append(variantToString(item));
    escapeStringList(items, out);
  } else {
    escapeString(variantToString(value), out);
  }
  return out;
}

QByteArray SettingsIni::write(const std::vector<Entry>& entries) {
  // Sorted as the toolkit sorts them: sections by name (the keys of none
  // first), keys by name within each.
  std::map<QString, std::map<QString, const QVariant*>> sections;
  for (const Entry& e : entries) {
    const QString full = normalizedKey(e.key);
    const int slash = full.indexOf(QLatin1Char('/'));
    const QString key = slash < 0 ? full : full.mid(slash + 1);
    if (!key.isEmpty()) sections[slash < 0 ? QString() : full.left(slash)][key] = &e.value;
  }
  QByteArray text;
  for (const auto& [name, keys] : sections) {
    QByteArray header;
    escapeKey(name, header);
    // "[General]" holds the keys of no section, so a section of that name
    // is escaped: "General" as "[%General]"; one of another case with its
    // first letter escaped, which keeps the case that "%General" drops.
    if (header.isEmpty())
      header = "[General]";
    else if (header == "General")
      header = "[%General]";
    else if (header.compare("general", Qt::CaseInsensitive) == 0)
      header = "[%" + QByteArray(1, kHexDigits[uchar(header[0]) / 16]) + kHexDigits[uchar(header[0]) % 16] +
               header.mid(1) + ']';
    else
      header = '[' + header + ']';
    if (!text.isEmpty()) text += '\n';
    text += header + '\n';
    for (const auto& [key, value] : keys) {
      escapeKey(key, text);
      text += '=';
      text += valueText(*value);
      text += '\n';
    }
  }
  return text;
}

}  // namespace Tavro
