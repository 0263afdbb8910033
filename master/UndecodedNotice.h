#pragma once
// The word a host gives when it opens a picture it could not decode whole
// (a JPEG whose data ends before its last scan): before an interactive
// run's window opens on what was decoded, the user is told, so that no one
// retouches and applies a damaged picture unawares.

#include <string>
#include <vector>

namespace Tavro::Master {

// The box's text: the file's name, what was not decoded, and what the
// window will show.
std::string undecodedPictureText(const std::string& name, const std::vector<std::string>& undecoded);

// Shows that text in a warning box and waits for the user's OK, where the
// launcher has widgets; else does nothing (the warnings on standard error
// said it already).
void showUndecodedPicture(const std::string& name, const std::vector<std::string>& undecoded);

}  // namespace Tavro::Master
