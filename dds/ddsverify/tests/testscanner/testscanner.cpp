// A small scanner and checker for end-to-end tests of the run driver, loaded
// by name in place of the display-file scanner, its rules and the editor
// parser. Commands from column 45 of a statement line:
//   ERR n p l   report message n at position p with length l on this line
//   THROW       leave the scanner with an exception
//   ABORT       set the workspace's abort flag
// Record statements (column 17 "R") make a record named from column 19.
// The checker reports "CHK n p l" commands of every kept line.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/toolbase.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/scanstate.h"
#include "dds/ddsverify/sourcereader.h"
#include "dds/ddsverify/tests/testscanner/testeditor.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

void runCommand(const std::string& command, const char* lineNumber, ND_File* file,
                const char* keyword) {
  unsigned long number = 0;
  unsigned position = 0;
  unsigned length = 0;
  const std::string pattern = std::string(keyword) + " %lu %u %u";
  if (std::sscanf(command.c_str(), pattern.c_str(), &number, &position, &length) == 3) {
    ddsDiags->addErrorMessage(number, position, length, lineNumber);
  } else if (command.rfind("THROW", 0) == 0) {
    throw ExcInfo(999);
  } else if (command.rfind("ABORT", 0) == 0 && file->workspace) {
    file->workspace->abortFlag = 1;
  }
}

}  // namespace

extern "C" {

int ScanDisplaySrc(ND_File* file) {
  scanRun.CurCmt = nullptr;
  scanRun.CurCmtChain = &scanRun.CurCmt;
  while (src_rec_info* record = ddsSource->getSourceLine(&scanRun.CurCmtChain)) {
    const std::string text(record->text);
    if (text.size() > 16 && text[16] == 'R') {
      auto* rec = static_cast<ND_Record*>(ND_Add(file, CH_End(file->firstRecord), NT_RECORD));
      if (rec && !file->firstRecord) file->firstRecord = rec;
      if (rec) std::strncpy(rec->recName, text.substr(18, 10).c_str(), 10);
    }
    if (text.size() > 44) runCommand(text.substr(44), record->lineNumber, file, "ERR");
  }
  return 0;
}

int SemChkDisplay(uint8_t, uint8_t) {
  ddsSourceLine line;
  for (int ok = ddsSource->getSourceFromList(ddsSourceInfo::first, line); ok;
       ok = ddsSource->getSourceFromList(ddsSourceInfo::next, line)) {
    if (line.text.length() > 44)
      runCommand(line.text.str().substr(44), line.number.c_str(), scanRun.Gsem_FilePtr, "CHK");
  }
  return 0;
}

// The editor's entries with the types the verifier calls them through.
char* getQuilletSourceLine(QuilletCONTEXT* context, void** cursor, int start) {
  auto* document = reinterpret_cast<TestEditorDocument*>(context);
  if (start) {
    *cursor = reinterpret_cast<void*>(static_cast<long>(1));
    return nullptr;
  }
  const long next = reinterpret_cast<long>(*cursor);
  if (next == 0 || next > document->count) return nullptr;
  *cursor = reinterpret_cast<void*>(next + 1 > document->count ? 0 : next + 1);
  return const_cast<char*>(document->lines[next - 1]);
}

int checkUserInterrupt(QuilletCONTEXT* context) {
  auto* document = reinterpret_cast<TestEditorDocument*>(context);
  return ++document->interruptChecks == document->interruptAt ? 1 : 0;
}

}  // extern "C"
