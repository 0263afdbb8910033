/*
 * Builds a one-layer document from a pixel plane and puts it in the state list as the sole entry.
 * The plane is completed with an alpha channel first, because the document's channel mask is then
 * read from it and passed on to the layer. Metadata follows, and thumbnails come last since they
 * need the id AddLayer() assigns.
 */
#include "document/CreateDocument.h"

#include "core/SettingsGroup.h"
#include "core/AppServices.h"
#include "storage/ConvertMemory.h"

#include <QCoreApplication>
#include <QDateTime>

#include <pwd.h>
#include <unistd.h>

#include <memory>

namespace Tavro::Document {

namespace DS = Tavro::DataStorage;

namespace {

constexpr uint8_t kOpaque8 = 255;

// Without a settings root the fallback is returned, so callers need no null check of their own.
QVariant setting(const Tavro::SettingsGroupRO* root, const char* group, const char* key, const QVariant& fallback) {
  if (!root) return fallback;
  return Tavro::SettingsGroupRO(*root, QString::fromLatin1(group)).value(QString::fromLatin1(key), fallback);
}

}  // namespace

QString CurrentUserFullName() {
  const passwd* entry = getpwuid(getuid());
  if (!entry || !entry->pw_gecos) return QString();
  return QString::fromUtf8(entry->pw_gecos);
}

// The returned pointer is borrowed: the layer belongs to the document now held in states.
RasterLayer* CreateDocument(UndoRedoTree::States& states, int& currentIndex, DS::PixelPlane::ptr_t& plane,
                            const QImage& preview, int screenResolution, const Tavro::SettingsGroupRO* settings) {
  const QDateTime now = QDateTime::currentDateTime();
  // Declared at function scope because settings may point into it until the metadata has been
  // written.
  std::unique_ptr<Tavro::SettingsGroupRW> appSettings;
  if (!settings && Tavro::AppServices::current()) {
    appSettings = std::make_unique<Tavro::SettingsGroupRW>(Tavro::AppServices::current()->settings());
    settings = appSettings.get();
  }
  if (screenResolution < 1)
    screenResolution = setting(settings, "Units", "ScreenResolution", kDefaultScreenResolution).toInt();

  states.clear();
  currentIndex = -1;
  states.emplace_back(DocumentData::ptr_t(new DocumentData), QString());
  DocumentData::ptr_t& slot = states.back().first;
  slot.detach();
  DocumentData& doc = *slot;

  // A plane with other holders is copied before alpha is added, so theirs stays unchanged. The
  // parameter is a reference, so the caller's pointer moves to the copy as well.
  if (plane->refCount() >= 2) plane = DS::PixelPlane::ptr_t(new DS::PixelPlane(*plane));
  if (!plane->hasChannel(DS::kAlphaId)) {
    const int type = plane->channelType(0);
    DS::DataChannel alpha(QSize(plane->width(), plane->height()), type);
    // Holds one opaque sample, 255 converted from 8 bits to the type of channel 0, which alpha
    // takes over.
    uint8_t opaque[8] = {};
    DS::convertMemory(opaque, &kOpaque8, type, DS::kTypeU8, 1);
    alpha.fill(alpha.bounds(), opaque);
    plane->setChannel(DS::kAlphaId, alpha);
  }

  doc.SetChannels(plane->channelMask() & DS::kIdBits);
  doc.SetChannelType(plane->colorChannelType());
  doc.SetProfile(plane->profile());
  doc.SetSize(plane->width(), plane->height());

  Layer::ptr_t layer(new RasterLayer);
  layer.detach();
  auto* raster = static_cast<RasterLayer*>(layer.get());
  raster->SetName(QCoreApplication::translate("Document", "Layer %1").arg(1));
  raster->SetChannels(doc.Channels());
  raster->SetPlane(plane);
  raster->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
  doc.AddLayer(layer, 0, 0, 1);

  MetaData::ptr_t metadata(new MetaData);
  MetaDataSection::ptr_t& std_ = metadata->CreateSection("/STD");
  QString author = setting(settings, "UserInfo", "Author", QString()).toString();
  const QString copyright = setting(settings, "UserInfo", "Copyright", QString()).toString();
  // The system account's name is only a fallback for an empty setting; if both are empty, no
  // Author entry is written.
  if (author.isEmpty()) author = CurrentUserFullName();
  if (!author.isEmpty()) std_->SetValue("Author", author);
  if (!copyright.isEmpty()) std_->SetValue("Copyright", copyright);
  std_->SetValue("CreationDate", now);
  std_->SetValue("XResolution", screenResolution);
  std_->SetValue("YResolution", screenResolution);
  std_->SetValue("ResolutionUnit", kResolutionPerInch);
  doc.SetMetaData(metadata);

  if (!preview.isNull()) {
    // Id 0 addresses the root group, so the same preview serves the whole document and its only
    // layer. The empty key makes SetThumbnail() generate one.
    doc.SetThumbnail(0, 0, preview, QString());
    doc.SetThumbnail(0, raster->id(), preview, QString());
  }
  return raster;
}

}  // namespace Tavro::Document
