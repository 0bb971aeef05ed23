#pragma once
// `tavrin --stats`: the games of the history as plain text, per name (the
// name most recently played first): games played per length and judgement,
// the best speed and accuracy, the last 10 games, and the weakest keys over
// the last 20 games. Reads the whole file the game writes, without a display
// or a sound device.

#include <functional>
#include <optional>
#include <string>

#include "shell/places.h"

namespace tavrin {

// The history the game would keep with these places: beside its rankings,
// in a rankings folder a class shares when there is one, else in the data
// folder when the player can write there, else in the player's own folder
// (datafiles/player_files.h, datafiles/history_file.h).
std::string HistoryFileFor(const Places& places);

// The text for the history in `file`; each record skipped, and a file that
// cannot be read, told to `complain`. Nothing when the file cannot be read.
std::optional<std::string> StatsText(const std::string& file,
                                     const std::function<void(const std::string&)>& complain);

}  // namespace tavrin
