// A realistic program (files, a data structure, a /COPY member of prototypes,
// a subprocedure, compile-time data) verified through the entry with a
// listing: its events file and listing are compared with golden copies.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "rpg/rpgcheck/rpgcheck.h"

#ifndef RPGCORE_GOLDEN_DIR
#error RPGCORE_GOLDEN_DIR names the folder of the golden files
#endif

namespace {

namespace fs = std::filesystem;

// Dates, times and the verifier's version change from run to run.
std::string stable(const std::string& text) {
  std::string out = std::regex_replace(text, std::regex("[0-9]{14}"), "YYYYMMDDhhmmss");
  out = std::regex_replace(out, std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}"),
                           "MM/DD/YYYY hh:mm:ss");
  return out;
}

std::string read(const fs::path& file) { return testsupport::readFile(file); }

// The current folder for the life of the object.
class ScopedCurrentDir {
public:
  explicit ScopedCurrentDir(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~ScopedCurrentDir() {
    std::error_code ignored;
    fs::current_path(old_, ignored);
  }

private:
  fs::path old_;
};

TEST(GoldenRun, EventsFileAndListingOfARealisticProgram) {
  testsupport::TempDir dir("rpggolden");
  const fs::path golden = RPGCORE_GOLDEN_DIR;
  fs::copy(golden / "orders.rpgle", dir.path() / "orders.rpgle");
  fs::create_directory(dir.path() / "qrpglesrc");
  fs::copy(golden / "qrpglesrc" / "orderpr.rpgle", dir.path() / "qrpglesrc" / "orderpr.rpgle");
  ScopedCurrentDir here(dir.path());

  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  options.output_listing = 1;
  options.listing_dir[0] = '\0';
  options.listing_file[0] = '\0';
  rpgcheck::verify_call_block block{"LOCAL", "orders.rpgle", "orders.evt", &options};
  const int result = LScompCall(nullptr, rpgcheck::kCallRunWithoutEditor, nullptr, nullptr,
                                reinterpret_cast<void**>(&block));
  // Only the notes that the printer file, the compile-time array and the
  // indicator COMP sets are never used: the warnings result.
  EXPECT_EQ(result, rpgcheck::kRunWarnings);

  const std::string events = stable(read(dir.path() / "orders.evt"));
  const std::string listing = stable(read(dir.path() / "orders.LST"));
  // RPGCORE_UPDATE_GOLDEN=1 writes the new copies for review.
  if (std::getenv("RPGCORE_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden / "orders.evt.golden", std::ios::binary) << events;
    std::ofstream(golden / "orders.lst.golden", std::ios::binary) << listing;
  }
  EXPECT_EQ(events, read(golden / "orders.evt.golden"));
  EXPECT_EQ(listing, read(golden / "orders.lst.golden"));
}

}  // namespace
