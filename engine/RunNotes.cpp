/*
 * Collects notes from several threads in one string behind a mutex until takeNotesForMaster hands
 * them over and empties it. noteNonFiniteSamples words its count, logs it and passes it on through
 * noteForMaster.
 */
#include "engine/RunNotes.h"

#include <QtGlobal>

#include <mutex>

namespace Tavro {

namespace {

std::mutex g_mutex;
std::string g_notes;

}  // namespace

void noteForMaster(const std::string& text) {
  if (text.empty()) return;
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_notes.empty()) g_notes += "; ";
  g_notes += text;
}

void noteNonFiniteSamples(uint64_t samples) {
  if (samples == 0) return;
  const std::string text =
      samples == 1 ? std::string("1 sample was not finite (NaN or infinite): the retouch took it for the mean of its "
                                 "neighbours, and its pixel comes back as it came")
                   : std::to_string(samples) +
                         " samples were not finite (NaN or infinite): the retouch took each for the mean of its "
                         "neighbours, and their pixels come back as they came";
  qWarning("%s", text.c_str());
  // Called without holding g_mutex, which noteForMaster locks itself and which cannot be locked
  // twice by one thread.
  noteForMaster(text);
}

std::string takeNotesForMaster() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  std::string notes;
  // Reading and emptying happen under one lock, so a note added meanwhile lands in this result or
  // the next, never in neither.
  notes.swap(g_notes);
  return notes;
}

}  // namespace Tavro
