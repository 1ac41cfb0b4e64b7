// The build-time validation interface: the application compiler opens one
// component (VuvBtInitialize), asks which windows, parts, attributes, events
// and action subroutines it has, and closes it (VuvBtTerminate). Every answer
// comes from the component's ".DUV" and the registered part libraries.
// Every function answers one of the codes of VuvBtCode (docs/appvalidate.md
// gives their meaning); the descriptors' own codes pass through unchanged.
#pragma once

#include "platform/win/exports.h"

extern "C" {
// The numbers are the interface: callers compare against them and descriptor codes travel in the
// same int, so existing values must not be renumbered. Codes 5 to 16 and 26 name the argument that
// was missing.
enum VuvBtCode {
  VUVBT_OK = 0,
  VUVBT_ALREADY_OPEN = 1,
  VUVBT_UNKNOWN_ATTRIBUTE = 2,
  VUVBT_BEYOND_LIST = 3,
  VUVBT_CANNOT_OPEN = 4,
  VUVBT_NO_ATTRIBUTE_NAME = 5,
  VUVBT_NO_NUMBER_POINTER = 6,
  VUVBT_NO_EVENT_NAME = 7,
  VUVBT_NO_PART_NAME = 9,
  VUVBT_NO_COMPONENT_NAME = 10,
  VUVBT_NO_WINDOW_NAME = 11,
  VUVBT_NO_RESULT_POINTER = 12,
  VUVBT_NO_SUBROUTINE_NAME = 13,
  VUVBT_NO_TYPE_POINTER = 14,
  VUVBT_NO_VALIDITY_POINTER = 15,
  VUVBT_NO_VALUE_POINTER = 16,
  // Tested before any argument in each function except VuvBtInitialize and VuvBtTerminate, so it
  // wins over a missing name or pointer.
  VUVBT_NOT_INITIALIZED = 20,
  VUVBT_UNKNOWN_SUBROUTINE = 25,
  VUVBT_NO_VERSION_POINTER = 26,
  VUVBT_WRONG_TYPE = 28,
  VUVBT_UNKNOWN_PART = 29,
  VUVBT_DAMAGED_PART = 35,
  VUVBT_DAMAGED_TABLE = 41,
  // An unexpected exception during a question on the component ends as this code; running out of
  // memory there answers 4 instead.
  VUVBT_DEFINITIONS_FAILED = 98,
};

// Answers 0, 1, 4, 10 or 41. Only after a 0 can the questions below be asked.
PLAT_EXPORT int VuvBtInitialize(const char* componentName);
PLAT_EXPORT int VuvBtTerminate();
PLAT_EXPORT int VuvBtIsComponentNameValid(const char* name, int* valid);
// `window` may be null or empty here, in the three object attribute checks that follow and in
// VuvBtIsEventAttributeValid; the part name then serves as window name.
// VuvBtQueryObjectAttributeValue and VuvBtQueryEventAttributeType insist on a window.
PLAT_EXPORT int VuvBtIsObjectNameValid(const char* window, const char* part, int* valid);
PLAT_EXPORT int VuvBtIsObjectAttributeValid(const char* window, const char* part, const char* attribute, char* type);
PLAT_EXPORT int VuvBtQueryObjectAttributeType(const char* window, const char* part, const char* attribute,
                                              char* type);
PLAT_EXPORT int VuvBtIsObjectAttributeValueValid(const char* window, const char* part, const char* attribute,
                                                 int type, const void* value, int* valid);
PLAT_EXPORT int VuvBtQueryObjectAttributeValue(const char* window, const char* part, const char* attribute, int type,
                                               void* value);
PLAT_EXPORT int VuvBtQueryEventAttributeType(const char* window, const char* part, const char* attribute, char* type);
PLAT_EXPORT int VuvBtIsEventAttributeValid(const char* window, const char* part, const char* event,
                                           const char* attribute, int* valid);
PLAT_EXPORT int VuvBtIsSystemAttributeValid(const char* name, char* valid);
PLAT_EXPORT int VuvBtQuerySystemAttributeType(const char* name, char* type);
PLAT_EXPORT int VuvBtIsSystemAttributeValueValid(const char* name, int type, const void* value, int* valid);
// Look at `name` only when the answer is 0. The text belongs to the library, so the caller must
// neither free nor modify it.
PLAT_EXPORT int VuvBtQueryObjectNameList(const char* window, unsigned position, char** name);
PLAT_EXPORT int VuvBtQueryParentNameList(unsigned position, char** name, int* immediate);
PLAT_EXPORT int VuvBtQueryComponentVersion(int* first, int* second);
PLAT_EXPORT int VuvBtQueryActionSubroutineIndex(const char* name, int* number);
// The returned name lives in a buffer reused by the next call and released by VuvBtTerminate; the
// same holds for the three texts of the function below.
PLAT_EXPORT int VuvBtQueryActionSubroutineListEntry(unsigned position, char** name, int* number);
PLAT_EXPORT int VuvBtQueryActionSubroutineEventListEntry(const char* name, unsigned position, char** first,
                                                         char** second, char** third);
}
