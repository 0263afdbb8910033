// Checks the translation catalogues before they are compiled: every
// language's catalogue must hold exactly the messages of the English one,
// each with a finished, non-empty translation. Any other state would put an
// English source text or a bare key on the screen of that language.
// Usage: brisel_tscheck STAMP ENGLISH.ts OTHER.ts...
#include <QFile>
#include <QSet>
#include <QString>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

struct Catalogue {
  QSet<QString> messages;  // context, source and comment, joined
  QStringList faults;
  bool read = false;
};

Catalogue readCatalogue(const QString& path) {
  Catalogue c;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    c.faults << QStringLiteral("cannot be read");
    return c;
  }
  QXmlStreamReader xml(&file);
  QString context, source, comment, translation;
  bool unfinished = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto name = xml.name();
      if (name == QLatin1String("name")) {
        context = xml.readElementText();
      } else if (name == QLatin1String("message")) {
        source.clear();
        comment.clear();
        translation.clear();
        unfinished = false;
      } else if (name == QLatin1String("source")) {
        source = xml.readElementText();
      } else if (name == QLatin1String("comment")) {
        comment = xml.readElementText();
      } else if (name == QLatin1String("translation")) {
        const QStringRef type = xml.attributes().value(QLatin1String("type"));
        unfinished = !type.isEmpty();
        translation = xml.readElementText();
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
      const QString id = context + QLatin1Char('|') + source + QLatin1Char('|') + comment;
      c.messages.insert(id);
      if (unfinished || translation.trimmed().isEmpty()) c.faults << QStringLiteral("unfinished: %1").arg(id);
    }
  }
  if (xml.hasError()) c.faults << QStringLiteral("malformed: %1").arg(xml.errorString());
  c.read = !xml.hasError();
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: brisel_tscheck STAMP ENGLISH.ts OTHER.ts...\n");
    return 2;
  }
  const Catalogue english = readCatalogue(QString::fromLocal8Bit(argv[2]));
  int faults = 0;
  const auto report = [&](const char* path, const QStringList& lines) {
    for (const QString& l : lines) std::fprintf(stderr, "%s: %s\n", path, qPrintable(l));
    faults += lines.size();
  };
  report(argv[2], english.faults);
  for (int i = 3; i < argc; ++i) {
    const Catalogue other = readCatalogue(QString::fromLocal8Bit(argv[i]));
    QStringList lines = other.faults;
    for (const QString& id : english.messages)
      if (!other.messages.contains(id)) lines << QStringLiteral("missing: %1").arg(id);
    for (const QString& id : other.messages)
      if (!english.messages.contains(id)) lines << QStringLiteral("not in English: %1").arg(id);
    report(argv[i], lines);
  }
  if (faults) return 1;
  QFile stamp(QString::fromLocal8Bit(argv[1]));
  if (!stamp.open(QIODevice::WriteOnly)) return 1;
  QTextStream(&stamp) << "ok\n";
  return 0;
}
