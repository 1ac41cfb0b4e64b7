#include "dds/logicalscan/formextractlf.h"

namespace {

LogicalFileExtraction builtIn;
LogicalFileExtraction* installed = &builtIn;

}  // namespace

EXTRC LogicalFileExtraction::format(ND_File*, ND_Record*, ND_Keyword*) { return EXTRC_LF_NOT_CHECKED; }

EXTRC LogicalFileExtraction::basedOnFile(ND_File*, ND_Record*, ND_Keyword*, char, ND_Parm*) {
  return EXTRC_LF_NOT_CHECKED;
}

LogicalFileExtraction* setLogicalFileExtraction(LogicalFileExtraction* extraction) {
  LogicalFileExtraction* before = installed == &builtIn ? nullptr : installed;
  installed = extraction ? extraction : &builtIn;
  return before;
}

extern "C" {

EXTRC ExtFormat(ND_File* file, ND_Record* record, ND_Keyword* format) {
  if (!file || !record || !format) return EXTRC_LF_FILE_NOT_FOUND;
  try {
    return installed->format(file, record, format);
  } catch (...) {
    return EXTRC_LF_FILE_NOT_FOUND;
  }
}

int ExtPJFile(ND_File* file, ND_Record* record, ND_Keyword* fileKeyword, char kind, int) {
  if (!file || !record || !fileKeyword || (kind != 'P' && kind != 'J')) return EXTRC_LF_UNRESOLVED;
  try {
    // A parameter list is finite; the bound only guards a damaged chain.
    int count = 0;
    for (ND_Parm* p = fileKeyword->firstParm; p && count < 32767; p = p->next, ++count)
      p->extractStatus = installed->basedOnFile(file, record, fileKeyword, kind, p);
  } catch (...) {
    return EXTRC_LF_UNRESOLVED;
  }
  return EXTRC_LF_OK;
}

}  // extern "C"
