// projectapi: project files (".WPJ") for callers that work without the
// project window: creation with the project's options, rename and delete,
// and the filter lines that name the project's items.
#pragma once

#include "platform/win/exports.h"

extern "C" {

// Results of the project functions.
enum ProjectApiResult {
  kProjectOk = 0,
  kProjectCannotCreate = 1,       // the file cannot be created
  kProjectServerTooLong = 2,      // the server prefix is longer than 10 characters
  kProjectCannotAppend = 3,       // the file cannot be opened for appending
  kProjectFilterExists = 4,       // the project already holds a filter with this text
  kProjectBadLibrary = 5,         // empty or longer than 10 characters
  kProjectBadFile = 6,
  kProjectBadObject = 7,
  kProjectBadMember = 8,
  kProjectBadMemberType = 9,      // longer than 10 characters
  kProjectBadObjectType = 10,
  kProjectBadObjectAttribute = 11,
  kProjectBadRecord = 12,
  kProjectBadField = 13,
  kProjectCannotRewrite = 14,     // the file cannot be read, or cannot be rewritten
  kProjectNoSuchFilter = 15,
  kProjectBadLocalPath = 16,      // the path does not begin with a drive letter and ":"
  kProjectRenameFailed = 17,      // no such file, or the new name exists
  kProjectLineEnd = 18            // a value holds a line end, which would split its line
};

PLAT_EXPORT int CreateProject(const char* name, char useCache, const char* show, char batchComp,
                              char batchRun, char replace, const char* localDir, const char* objectLib,
                              const char* batchJob, const char* server, const char* buildScope,
                              const char* searchPath, char refreshList);
PLAT_TEST_EXPORT int RenameProject(const char* oldName, const char* newName);
PLAT_TEST_EXPORT int DeleteProject(const char* name);

// kind: the filter's kind number 0 to 11 (UNK, LOC, LIB, OBJ, MBR, REC, FLD,
// PRJ, GRP, PRT, PRL, NEW).
PLAT_EXPORT int AddGenFilter(const char* project, unsigned char kind, const char* text);
PLAT_TEST_EXPORT int RmvGenFilter(const char* project, unsigned char kind, const char* text);
PLAT_TEST_EXPORT int AddLibFilter(const char* project, const char* server, const char* library);
PLAT_TEST_EXPORT int RmvLibFilter(const char* project, const char* server, const char* library);
PLAT_TEST_EXPORT int AddObjFilter(const char* project, const char* server, const char* library, const char* object,
                                  const char* objectType, const char* objectAttribute);
PLAT_EXPORT int RmvObjFilter(const char* project, const char* server, const char* library, const char* object,
                             const char* objectType, const char* objectAttribute);
PLAT_TEST_EXPORT int AddMbrFilter(const char* project, const char* server, const char* library, const char* file,
                                  const char* member, const char* memberType);
PLAT_TEST_EXPORT int RmvMbrFilter(const char* project, const char* server, const char* library, const char* file,
                                  const char* member, const char* memberType);
PLAT_TEST_EXPORT int AddFldFilter(const char* project, const char* server, const char* library, const char* file,
                                  const char* record, const char* field);
PLAT_EXPORT int RmvFldFilter(const char* project, const char* server, const char* library, const char* file,
                             const char* record, const char* field);
PLAT_TEST_EXPORT int AddLocalFilter(const char* project, const char* path);
PLAT_EXPORT int RmvLocalFilter(const char* project, const char* path);

}  // extern "C"
