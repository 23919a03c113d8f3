#pragma once
// Two files that are only of use together (a lesson and its index) replaced as a pair: whoever
// opens them next finds both old or both new, wherever the writer was stopped.
//
// Both new files are written whole beside the old ones first (FileReplacement). Then a marker
// beside the first file (.NAME.CBT.PAIR) is made, naming the two new files, and only then are they
// renamed into place, the second one first (so that a pair made for the first time shows its
// first file last); the marker goes at the end. A writer stopped before the marker leaves the old
// pair, and its new files are leftovers that the next replacement takes away. One stopped after it
// leaves the marker, which the next program to open the pair finishes (finish): what is still
// beside is renamed into place, and the marker taken away. The writer holds a lock of the marker
// while it works, so a reader waits for a writer at work, and two writers of a pair take turns.
#include <cstdint>
#include <filesystem>
#include <span>

namespace ks {

class PairReplacement {
 public:
  // Finishes what a stopped writer left, then writes both files and renames them into place.
  // Raises the system's code (70, 61, 71 ...) as FileReplacement does; when it raises, the old
  // pair is kept, or (a rename that failed after the first one was made) the marker is left for
  // the next opener to finish the new pair.
  static void replace(const std::filesystem::path& first, std::span<const std::uint8_t> firstBytes,
                      const std::filesystem::path& second, std::span<const std::uint8_t> secondBytes);

  // Finishes a replacement of the pair whose first file this is, left half done by a writer that
  // was stopped between its renames; waits for a writer still at work. One look for the marker
  // when there is none. Raises the system's code when the folder cannot be written; a folder
  // that cannot be written to begin with (a write-protected diskette) is left as it is.
  static void finish(const std::filesystem::path& first);

  // The marker of the pair whose first file this is.
  static std::filesystem::path markerOf(const std::filesystem::path& first);
};

}  // namespace ks
