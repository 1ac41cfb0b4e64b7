// controlgallery: draws each control of the part control library offscreen
// in a few typical states, one PNG per state, and shows how the entry field
// shows and stores values.
//   controlgallery OUTDIR
//   controlgallery --edit CODE-OR-WORD LENGTH DECIMALS VALUE
//   controlgallery --stored TYPE LENGTH DECIMALS TEXT
//   controlgallery --picture FILE OUT.png
//   controlgallery --grid
//   controlgallery --calendar
//   controlgallery --chart
//   controlgallery --ocx
//   controlgallery --audio FILE
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/controlkit/tests/gallery/gallery.h"
#include "platform/classlib/gui/picturefile.h"
#include "platform/win/filedata.h"
#include "platform/win/programoptions.h"

namespace {

// The options and exit statuses named here are repeated by hand in main and the functions it
// calls, so a new form has to be added in both places.
const char kUsage[] =
    "usage: controlgallery OUTDIR\n"
    "       controlgallery --edit CODE-OR-WORD LENGTH DECIMALS VALUE\n"
    "       controlgallery --stored TYPE LENGTH DECIMALS TEXT\n"
    "       controlgallery --picture FILE OUT.png\n"
    "       controlgallery --grid\n"
    "       controlgallery --calendar\n"
    "       controlgallery --chart\n"
    "       controlgallery --ocx\n"
    "       controlgallery --audio FILE\n"
    "  OUTDIR     writes one PNG per control and state, and prints a line per PNG:\n"
    "             its name, width and height\n"
    "  --edit     prints VALUE as the entry field shows it; an argument of one\n"
    "             character is an edit code, a longer one an edit word\n"
    "  --stored   prints the stored (zoned) form of a typed TEXT, or the refusal\n"
    "  --picture  shows a picture file in the image control and writes it\n"
    "  --grid     shows a subfile in its grid window until it is closed, then\n"
    "             prints its records and those changed\n"
    "  --calendar shows a month in the calendar window until it is closed,\n"
    "             printing the dates chosen and the month and year events, then\n"
    "             the date selected and the tip shown last\n"
    "  --chart    shows a bar chart in the chart window until it is closed; a\n"
    "             click highlights the bar under it; then prints the current\n"
    "             point and the tip shown last\n"
    "  --ocx      shows OCX parts of the project Gallery.VCX in the current\n"
    "             folder in a frame window until it is closed (File > Insert\n"
    "             Object... adds one), then prints the parts and saves the project\n"
    "  --audio    shows the audio control's player with FILE open until it is\n"
    "             closed, then prints the position and the volume\n"
    "Exit status: 0 done, 1 refused or not written, 2 bad command line.\n";

const plat::ProgramUsage kProgram{"controlgallery", kUsage};

// Stops at the first picture that can't be written and returns 1; those written before it stay in
// the folder.
int writeShots(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code is tested and not the function's result, which is also false when the folder
  // already exists.
  if (ec) {
    std::fprintf(stderr, "controlgallery: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  for (const gallery::Shot& shot : gallery::shots()) {
    // The list holds functions, so a control is built only when its turn comes and is gone before
    // the next one.
    const QImage image = shot.draw();
    const std::string file = (dir / (shot.name + ".png")).string();
    if (!gallery::writePng(image, file)) return 1;
    std::printf("%s %d %d\n", shot.name.c_str(), image.width(), image.height());
  }
  // Output is buffered, so a failed write, as on a full disk, may show only at the flush. It then
  // turns the status into 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

namespace gallery {

// Turns the writer's exception into a message and a false result, so that callers can end with a
// status and nothing escapes from main.
bool writePng(const QImage& image, const std::string& file) {
  try {
    plat::writePngFile(image, file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "controlgallery: %s\n", e.what());
    return false;
  }
  return true;
}

}  // namespace gallery

int main(int argc, char** argv) {
  // A status of 0 or more means the option was dealt with and the program ends with it; a negative
  // one means carry on.
  if (const int status = plat::standardOptions(argc, argv, kProgram); status >= 0) return status;
  if (argc < 2) return plat::badCommandLine(kProgram, "missing OUTDIR");
  const std::string first = argv[1];
  // Counts the arguments after the option. argc also includes the program name and the option
  // itself, so wants(4) needs argc to be 6, which makes argv[5] the last valid index.
  const auto wants = [&](int count) { return argc == count + 2; };
  // Must name every option handled below: one left out here is rejected as unknown before its
  // branch is reached.
  const bool form = first == "--edit" || first == "--stored" || first == "--picture" || first == "--grid" ||
                    first == "--calendar" || first == "--chart" || first == "--ocx" || first == "--audio";
  // The length test lets a lone "-" through as a folder name.
  if (!form && first.size() > 1 && first[0] == '-') return plat::unknownOption(kProgram, first);
  // The gallery draws offscreen unless told otherwise.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Widgets can't be created without it, so it comes before every form and lives until main
  // returns.
  QApplication app(argc, argv);
  if (first == "--edit") {
    if (!wants(4)) return plat::badCommandLine(kProgram, "--edit takes CODE-OR-WORD LENGTH DECIMALS VALUE");
    return gallery::showEdited(argv[2], argv[3], argv[4], argv[5]);
  }
  if (first == "--stored") {
    if (!wants(4)) return plat::badCommandLine(kProgram, "--stored takes TYPE LENGTH DECIMALS TEXT");
    return gallery::showStored(argv[2], argv[3], argv[4], argv[5]);
  }
  if (first == "--picture") {
    if (!wants(2)) return plat::badCommandLine(kProgram, "--picture takes FILE OUT.png");
    return gallery::showPicture(argv[2], argv[3]);
  }
  if (first == "--grid") {
    if (!wants(0)) return plat::badCommandLine(kProgram, "--grid takes nothing after it");
    return gallery::showGrid();
  }
  if (first == "--calendar") {
    if (!wants(0)) return plat::badCommandLine(kProgram, "--calendar takes nothing after it");
    return gallery::showCalendar();
  }
  if (first == "--chart") {
    if (!wants(0)) return plat::badCommandLine(kProgram, "--chart takes nothing after it");
    return gallery::showChart();
  }
  if (first == "--audio") {
    if (!wants(1)) return plat::badCommandLine(kProgram, "--audio takes FILE");
    return gallery::showAudio(argv[2]);
  }
  if (first == "--ocx") {
    if (!wants(0)) return plat::badCommandLine(kProgram, "--ocx takes nothing after it");
    return gallery::showOcx();
  }
  // Reached only when the first argument is no option; anything after the folder is refused before
  // a file is written.
  if (argc != 2) return plat::badCommandLine(kProgram, "one OUTDIR only");
  return writeShots(first);
}
