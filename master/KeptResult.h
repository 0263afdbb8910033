#pragma once
// Where a retouched image goes when its output file cannot be written (a
// full disk, a folder gone or closed meanwhile): a file of its own, so that
// the work of the run, an hour of strokes perhaps, is never thrown away.

#include "master/HostImage.h"

#include <optional>
#include <string>
#include <vector>

namespace Tavro::Master {

// The folders tried, in order: the output's own, then "TAVRO/Brisel/Kept"
// under the user's data folder ($XDG_DATA_HOME, else ~/.local/share; only
// where that or the home is there), then
// a folder of this user's own in the temporary folder ($TMPDIR, else /tmp).
std::vector<std::string> keptResultFolders(const std::string& output);

// Writes image whole, in the output's format, under a name no file has
// (the output's name with ".kept" before its ending, then ".kept-2" and
// on) in the first of the folders that takes it; returns its path, or
// nothing when none did. Each folder that failed is named in failures
// with the reason.
std::optional<std::string> keepResult(const HostImage& image, const std::string& output,
                                      std::vector<std::string>& failures);

}  // namespace Tavro::Master
