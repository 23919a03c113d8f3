#pragma once
// The demo file as file 2: opened for reading (playback), created or appended to (preparation).
// Opening raises the system's error codes; closing never does, since every entry is on the disk
// by the time its input ends.
#include <optional>
#include <string>

namespace ks {

struct Presenter;

void openDemoForReading(Presenter& p);
// Creates demoFileName anew (an old demo is emptied) and writes it in place.
void createDemoFile(Presenter& p);
// Opens demoFileName so that new entries follow the ones it holds.
void appendToDemoFile(Presenter& p);
// The next line of the demo being played; nothing once the file is exhausted (or not open).
std::optional<std::string> readDemoLine(Presenter& p);
// Writes one entry's line and sees it onto the disk; raises the system's error codes.
void writeDemoLine(Presenter& p, const std::string& line);

}  // namespace ks
