// The build-time validation interface: the application compiler opens one
// component (VuvBtInitialize), asks which windows, parts, attributes, events
// and action subroutines it has, and closes it (VuvBtTerminate). Every answer
// comes from the component's ".DUV" and the registered part libraries.
// Codes: 0 done; the others are listed in docs/appvalidate.md.
#pragma once

#include "platform/win/exports.h"

extern "C" {
PLAT_EXPORT int VuvBtInitialize(const char* componentName);
PLAT_EXPORT int VuvBtTerminate();
PLAT_EXPORT int VuvBtIsComponentNameValid(const char* name, int* valid);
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
PLAT_EXPORT int VuvBtQueryObjectNameList(const char* window, unsigned position, char** name);
PLAT_EXPORT int VuvBtQueryParentNameList(unsigned position, char** name, int* immediate);
PLAT_EXPORT int VuvBtQueryComponentVersion(int* first, int* second);
PLAT_EXPORT int VuvBtQueryActionSubroutineIndex(const char* name, int* number);
PLAT_EXPORT int VuvBtQueryActionSubroutineListEntry(unsigned position, char** name, int* number);
PLAT_EXPORT int VuvBtQueryActionSubroutineEventListEntry(const char* name, unsigned position, char** first,
                                                         char** second, char** third);
}
