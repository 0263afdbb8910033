#pragma once
// The small pictures of the presets interface: the favourite heart, the
// clock of a thumbnail still being rendered and the picture shown before
// any image is loaded. Each comes from its resource when the build has one,
// else it is drawn here.

#include <QPixmap>

namespace Tavro::XmlTools::PresetPictures {

// 48 x 48 heart (":/png/gallery/heart.svg", then ":/png/pin_02.png").
QPixmap heart();
// ":/images/clock.png" at its own size.
QPixmap clock();
// ":/png/gallery/back_user-normal.svg" at 96 x 96.
QPixmap userPicture();

}  // namespace Tavro::XmlTools::PresetPictures
