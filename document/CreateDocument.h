#pragma once
// The first version of a document made from the master's image: the
// plane's layout, one raster layer holding the plane (made opaque when it
// has no alpha), a default blend state and the standard metadata.

#include "document/DocumentData.h"
#include "document/UndoRedoTree.h"
#include "document/layers/RasterLayer.h"
#include "storage/PixelPlane.h"

#include <QImage>
#include <QString>

namespace Tavro {
class SettingsGroupRO;
}

namespace Tavro::Document {

constexpr int kDefaultScreenResolution = 72;
constexpr int kResolutionPerInch = 2;

// Replaces the states by the new document (empty name, index -1) and
// returns its layer. A resolution below 1 is read from the settings
// ("Units/ScreenResolution"); settings null means the application's.
RasterLayer* CreateDocument(UndoRedoTree::States& states, int& currentIndex,
                            Tavro::DataStorage::PixelPlane::ptr_t& plane, const QImage& preview, int screenResolution,
                            const Tavro::SettingsGroupRO* settings = nullptr);

// The full-name field of the real user's database entry, whole; empty when
// there is none.
QString CurrentUserFullName();

}  // namespace Tavro::Document
