#pragma once
// The small pictures of the presets interface: the favourite heart, the
// clock of a thumbnail still being rendered and the picture shown before
// any image is loaded. Each comes from its resource when the build has one,
// else it is drawn here.

#include <QIcon>
#include <QPixmap>

class QAbstractButton;

namespace Tavro::XmlTools::PresetPictures {

// 48 x 48 heart (":/png/gallery/heart.svg", then ":/png/pin_02.png").
QPixmap heart();
// ":/images/clock.png" at its own size.
QPixmap clock();
// ":/png/gallery/back_user-normal.svg" at 96 x 96.
QPixmap userPicture();

// The icons of the gallery and its hover panel, by the last part of their
// style name ("liked", "warning", "settings", "delete", "filter_tavro",
// "filter_user", "filter_liked", "view_list", "view_detail", "view_thumb",
// "ren_preset", "move_up", "move_down", "preferens"); null for other names.
QIcon drawnIcon(const QString& name);
// Gives the button the drawn icon of the name when the style has none.
void ensureIcon(QAbstractButton* button, const QString& name);

}  // namespace Tavro::XmlTools::PresetPictures
