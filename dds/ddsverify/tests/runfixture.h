// A run's source reader and diagnostics over a source file of the test's
// temporary folder, set up the way the run driver does.
#pragma once

#include <memory>
#include <string>

#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/sourcereader.h"
#include "forms/formworkspace/formworkspace.h"
#include "runenv.h"

class DdsRunObjects : public DdsTempDir {
protected:
  void SetUp() override {
    DdsTempDir::SetUp();
    unsigned long rc = 0;
    char b1[256], b2[256];
    file_ = SP_Crt(1000000, &rc, b1, b2, 0, 0, nullptr);
    ASSERT_NE(file_, nullptr);
    info_.runMode = 1;
    info_.sourceName = path("src.dds");
    info_.listingName = path("src.lst");
    info_.eventsName = path("src.evt");
  }
  void TearDown() override {
    closeRun();
    if (file_) SP_Fre(file_);
    DdsTempDir::TearDown();
  }
  // Opens the reader over `source` and the diagnostics; reads every line
  // when `readAll`.
  void openRun(const std::string& source, bool readAll = true, int echo = 0, int listing = 1,
               int events = 1, int linesPerPage = 60) {
    write("src.dds", source);
    ddsSource = new ddsSourceInfo(info_, file_, nullptr, 0);
    ddsDiags = new ddsDiagnostics(info_, ddsSource, echo, listing, events, linesPerPage, 132, 80,
                                  ddsListing::noSection);
    if (readAll)
      while (ddsSource->readSourceLine(0)) {
      }
  }
  void closeRun() { closeDDSVerifier(); }
  // A file of the folder. The run's listing and events file take their
  // names' places when they are closed, so they are closed first.
  std::string read(const std::string& name) const {
    if (ddsDiags) ddsDiags->closeOutputs();
    return DdsTempDir::read(name);
  }

  ND_File* file_ = nullptr;
  ddsFileInfo info_;
};

// n source lines of 80 characters, line i holding "LINE i" in columns 19 on.
inline std::string sourceOfLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += ddsLine(19, "LINE" + std::to_string(i)) + "\n";
  return text;
}
