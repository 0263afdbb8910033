#include "presets/PresetListWriter.h"

#include <QIODevice>

#include <limits>

namespace Tavro::XmlTools {

namespace {

// An optional group is written when the preset holds any of its options:
// testing only the leading ones lost the later ones (the vignette's
// smoothing and shift) of a preset that held nothing else of the group.
constexpr int32_t kPresenceProbe = std::numeric_limits<int32_t>::max();

QString codeText(quint64 code) {
  QString s;
  for (int shift = 24; shift >= 0; shift -= 8) s += QChar(ushort((code >> shift) & 0xFF));
  return s;
}

}  // namespace

PresetListWriter::PresetListWriter(const OptionLibrary* library) : m_library(library) {
  setAutoFormatting(true);
}

bool PresetListWriter::write(QIODevice* device, const QList<Preset>& presets, int32_t first, int32_t mode) {
  int32_t modeGroup = m_library->noGroup();
  QString modeName;
  for (const auto& m : m_library->modes()) {
    if (m.id == mode) {
      modeName = QString::fromUtf8(m.name);
      modeGroup = m.group;
      break;
    }
  }
  if (modeGroup == m_library->noGroup()) return false;

  setDevice(device);
  writeStartDocument();
  writeDTD(QStringLiteral("<!DOCTYPE preset_list>"));
  writeStartElement(QStringLiteral("preset_list"));
  writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
  writeAttribute(QStringLiteral("useStyle"), modeName);

  for (int i = qMax(first, 0); i < presets.size(); ++i) {
    writeStartElement(QStringLiteral("preset"));
    writeAttribute(QStringLiteral("name"), presets[i].name);
    m_current = &presets[i];
    writeGroups(modeGroup);
    m_current = nullptr;
    writeEndElement();
  }

  writeEndDocument();
  return true;
}

void PresetListWriter::writeGroups(int32_t modeGroup) {
  for (const auto& g : m_library->groups()) {
    if (!g.optional && g.id != modeGroup) continue;
    if (g.optional) {
      bool present = false;
      for (quint64 code : m_library->groupOptionCodes(g.id, kPresenceProbe))
        if (m_current->value(code, m_notFound) != m_notFound) present = true;
      if (!present) continue;
    }
    writeStartElement(QString::fromLatin1(g.name));
    writeAttribute(QStringLiteral("id"), QString::number(g.id));
    for (const auto& o : m_library->options()) {
      if (o.group != g.id) continue;
      const QString v = m_current->value(o.code, m_notFound);
      if (v == m_notFound) continue;
      writeEmptyElement(QStringLiteral("option"));
      writeAttribute(QStringLiteral("id"), codeText(o.code));
      if (o.type == OptionLibrary::YesNo)
        writeAttribute(QStringLiteral("value"), v == QLatin1String("1") ? QStringLiteral("yes") : QStringLiteral("no"));
      else
        writeAttribute(QStringLiteral("value"), v);
    }
    writeEndElement();
  }
}

}  // namespace Tavro::XmlTools
