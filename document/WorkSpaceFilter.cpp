/*
 * Gives filters their names, icon and description from Qt class info, looked up through the
 * virtual metaObject(), so a subclass's own entries are the ones found. The workspace and window
 * are asked of the proxy, which this object owns.
 */
#include "document/WorkSpaceFilter.h"

#include "document/ProxyWorkSpaceFilter.h"
#include "document/UndoRedoTree.h"
#include "document/WorkSpace.h"

#include <QCoreApplication>
#include <QMetaClassInfo>
#include <QVariant>

namespace Tavro::Document {

WorkSpaceFilter::WorkSpaceFilter() : QObject(nullptr), m_proxy(new Detail::ProxyWorkSpaceFilter(this)) {}

WorkSpaceFilter::~WorkSpaceFilter() {
  delete m_proxy;
}

// The lookup also covers base classes; a missing key has index -1 and gives a null string.
QString WorkSpaceFilter::classInfo(const char* name) const {
  const QMetaObject* mo = metaObject();
  const int i = mo->indexOfClassInfo(name);
  return i < 0 ? QString() : QString::fromUtf8(mo->classInfo(i).value());
}

QString WorkSpaceFilter::ClassName() const {
  return QString::fromLatin1(metaObject()->className());
}

// Takes the text after the last colon, so "A::B::Blur" gives "Blur" and an unqualified name is
// returned whole.
QString WorkSpaceFilter::ShortName() const {
  return ClassName().section(QLatin1Char(':'), -1);
}

// Classes that differ only in namespace get the same group.
QString WorkSpaceFilter::ParametersGroup() const {
  return QStringLiteral("Filters/Parameters/%1").arg(ShortName());
}

QString WorkSpaceFilter::FilterName() const {
  const QString value = classInfo("FilterName");
  // Here the name comes from the object's dynamic property and skips translation; an unset
  // property gives an empty string.
  if (value == QLatin1String("HostFilter")) return property("HostFilterName").toString();
  QString context, label;
  UndoRedoTree::ParseLabelMarkup(value, context, label, 0);
  // Without a matching translation, Qt returns the label itself.
  return QCoreApplication::translate(context.toUtf8().constData(), label.toUtf8().constData());
}

QString WorkSpaceFilter::FilterIcon() const {
  return classInfo("FilterIcon");
}

QString WorkSpaceFilter::FilterDescription() const {
  const QString value = classInfo("FilterDescription");
  if (value.isEmpty()) return QString();
  return QCoreApplication::translate("DocumentFilters", value.toUtf8().constData());
}

// An empty result means no objection; null is tested first because the next test dereferences the
// pointer.
QString WorkSpaceFilter::NotApplicableReason(const WorkSpace* workSpace) const {
  if (!workSpace) return QCoreApplication::translate("DocumentFilters", "Work Space not defined");
  if (workSpace->InTransaction()) return QCoreApplication::translate("DocumentFilters", "Work Space in transaction");
  return QString();
}

void WorkSpaceFilter::SaveOptions(Tavro::SettingsGroupRW&, bool) {}

void WorkSpaceFilter::LoadOptions(const Tavro::SettingsGroupRO&, bool) {}

WorkSpace* WorkSpaceFilter::GetWorkSpace() const {
  return m_proxy->GetWorkSpace();
}

Tavro::DataView::ImageWindow* WorkSpaceFilter::ImageWindow() const {
  return m_proxy->Window();
}

}  // namespace Tavro::Document
