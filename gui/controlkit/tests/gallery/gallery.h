// The control gallery: each control of the part control library built
// offscreen in a few typical states and drawn into a picture, and the value
// forms of the entry field shown as text.
#pragma once

#include <QImage>
#include <functional>
#include <string>
#include <vector>

namespace gallery {

// One picture of one control in one state; `draw` builds the control, shows
// it offscreen and returns what it drew.
struct Shot {
  std::string name;  // the PNG's name without ".png": control-state
  std::function<QImage()> draw;
};

// Every shot, in the order the gallery writes them.
std::vector<Shot> shots();
// The shots of each control family.
std::vector<Shot> fieldShots();
std::vector<Shot> chartShots();
std::vector<Shot> calendarShots();
std::vector<Shot> pictureShots();
std::vector<Shot> subfileShots();
std::vector<Shot> gridShots();
std::vector<Shot> windowShots();

// The forms besides OUTDIR. Each writes its answer on standard output (a
// refusal on standard error) and returns the program's status.
int showEdited(const std::string& codeOrWord, const std::string& length, const std::string& decimals,
               const std::string& value);
int showStored(const std::string& type, const std::string& length, const std::string& decimals,
               const std::string& text);
int showPicture(const std::string& file, const std::string& out);
// Shows the customers' subfile in a grid window until it is closed, then
// prints the records and those the user changed.
int showGrid();
// Shows September 1999 in a calendar window until it is closed, printing
// what the calendar tells its owner, then the selected date.
int showCalendar();
// Shows the orders' bar chart in a chart window until it is closed: prints
// the middle of each bar first; a click makes the bar under it current and
// highlights it; at the end prints the current point and the tip shown.
int showChart();
// Shows a frame window of OCX parts in the project "Gallery" of the current
// folder (started when the folder has none) until it is closed, printing
// each control inserted, then every part with its properties; the project
// is saved.
int showOcx();
// Shows the audio control's player in place in a frame with FILE open until
// the frame is closed: prints the length and the slider's size first, and
// at the end the position and the volume.
int showAudio(const std::string& file);

// Writes a picture as PNG through the tool set's one writer; false (with a
// message on standard error) when it cannot be written.
bool writePng(const QImage& image, const std::string& file);

}  // namespace gallery
