// formroundtrip KIND SOURCE OUT: loads a DDS source into a design through
// the source file of the designer (the DDS compiler builds the node records)
// and writes the design back as DDS source to OUT. KIND is DSPF, PRTF, PF or
// LF. OUT may not be the source itself (links followed); it is written whole
// or not at all. Exit status 0, 1 on a failure (with a message), 2 for a
// wrong command line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "forms/formshell/sourcefile.h"
#include "platform/classlib/iexception.h"
#include "platform/win/filedata.h"

namespace {

bool kindOf(std::string text, DDS_TYPES* kind) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (text == "DSPF") *kind = DDS_DSPF;
  else if (text == "PRTF") *kind = DDS_PRTF;
  else if (text == "PF") *kind = DDS_PF;
  else if (text == "LF") *kind = DDS_LF;
  else return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  DDS_TYPES kind = DDS_NONE;
  if (argc != 4 || !kindOf(argv[1], &kind)) {
    std::fprintf(stderr, "usage: formroundtrip DSPF|PRTF|PF|LF SOURCE OUT\n");
    return 2;
  }
  const std::filesystem::path source(argv[2]);
  const std::filesystem::path out(argv[3]);
  std::error_code ec;
  if (!std::filesystem::exists(source, ec)) {
    std::fprintf(stderr, "formroundtrip: %s: no such file\n", argv[2]);
    return 1;
  }
  if (plat::sameFile(source, out)) {
    std::fprintf(stderr, "formroundtrip: %s is the source itself; nothing written\n", argv[3]);
    return 1;
  }
  const IString name(argv[2]);
  std::unique_ptr<SourceFilex> file(SRCFfile(&name, kind));
  try {
    file->load();
    file->saveAs(IString(argv[3]));
  } catch (const IException& e) {
    std::fprintf(stderr, "formroundtrip: %s\n", e.text());
    return 1;
  }
  return 0;
}
