// The run time's C interface: what a generated application and the part
// libraries call. Every function but VuvRtTerminate answers an integer code
// (the VUVRT_RC_* constants); handles are opaque and never read by callers.
// A STRING query hands back characters the run time keeps until the next
// string query of the same kind (object, event or system attribute).
#pragma once

#include <cstdint>

#include "gui/controlkit/events/eventrouter.h"
#include "platform/win/exports.h"

using controlkit::VUV_ATTR_TYPE;
using controlkit::VUV_LONG;
using controlkit::VUV_NONE;
using controlkit::VUV_STRING;
using controlkit::VUV_ULONG;

// Handles: a component, a part object, the event being handled, a print job.
typedef void* VUVRT_COMPONENT_HANDLE;
typedef void* VUVRT_OBJECT_HANDLE;
typedef void* VUVRT_EVENT_HANDLE;
typedef void* VUVRT_PRINTJOB_HANDLE;

// Attribute access bits.
inline constexpr unsigned char VUVRT_ACCESS_READ = 1;
inline constexpr unsigned char VUVRT_ACCESS_WRITE = 2;

// Codes of the interface; the component, part factory and part object layers
// add theirs, which pass through unchanged.
enum : std::int32_t {
  VUVRT_RC_OK = 0,
  VUVRT_RC_ALREADY_INITIALIZED = 1,
  VUVRT_RC_UNKNOWN_ATTRIBUTE = 2,
  VUVRT_RC_RESOURCES = 4,
  VUVRT_RC_NO_ATTRIBUTE_NAME = 5,
  VUVRT_RC_NO_EVENT = 7,
  VUVRT_RC_NO_RESULT_HANDLE = 8,
  VUVRT_RC_BAD_OBJECT = 9,
  VUVRT_RC_BAD_COMPONENT = 10,
  VUVRT_RC_NO_ACCESS_ADDRESS = 12,
  VUVRT_RC_NO_TYPE_ADDRESS = 14,
  VUVRT_RC_NO_VALID_ADDRESS = 15,
  VUVRT_RC_NO_VALUE = 16,
  VUVRT_RC_NO_TEXT = 17,
  VUVRT_RC_BAD_LIBRARY = 18,
  VUVRT_RC_BAD_FUNCTION = 19,
  VUVRT_RC_NOT_INITIALIZED = 20,
  VUVRT_RC_DYNAMIC_EXISTS = 21,
  VUVRT_RC_OBJECT_NOT_FOUND = 22,
  VUVRT_RC_COMPONENT_OPEN = 23,
  VUVRT_RC_COMPONENT_NOT_FOUND = 24,
  VUVRT_RC_COMPONENT_CLOSING = 27,
  VUVRT_RC_BAD_TYPE = 28,
  VUVRT_RC_OBJECT_NOT_DEFINED = 29,
  VUVRT_RC_MISSING_DATA = 30,
  VUVRT_RC_LANGUAGE_LOAD = 31,
  VUVRT_RC_LANGUAGE_ENTRY = 32,
  VUVRT_RC_LANGUAGE_INIT = 33,
  VUVRT_RC_LANGUAGE_VERSION = 34,
  VUVRT_RC_BAD_DEFINITIONS = 35,
  VUVRT_RC_NOT_ACCESSIBLE = 38,
  VUVRT_RC_BAD_VALUE = 39,
  VUVRT_RC_NO_PART_LIBRARY = 42,
  VUVRT_RC_LOG_OPEN = 43,
  VUVRT_RC_TERMINATION_REFUSED = 45,
  VUVRT_RC_BAD_PART_DATA = 47,
  VUVRT_RC_NO_POINTER_SHOWN = 98,
};

extern "C" {

PLAT_EXPORT std::int32_t VuvRtInitialize();
PLAT_EXPORT void VuvRtTerminate();

PLAT_EXPORT std::int32_t VuvRtOpenComponent(VUVRT_COMPONENT_HANDLE parent, const char* name, const char* secondName,
                                            VUVRT_COMPONENT_HANDLE* component, void* parameters,
                                            std::uint32_t parameterLength);
PLAT_EXPORT std::int32_t VuvRtCloseComponent(VUVRT_COMPONENT_HANDLE component, VUVRT_COMPONENT_HANDLE requester,
                                             std::int32_t* closesRequester);
PLAT_EXPORT std::int32_t VuvRtQueryComponentHandleFromName(const char* name, const char* secondName,
                                                           VUVRT_COMPONENT_HANDLE* component);

PLAT_EXPORT std::int32_t VuvRtOpenObject(VUVRT_COMPONENT_HANDLE component, const char* windowName,
                                         const char* partName, VUVRT_OBJECT_HANDLE* object);
PLAT_EXPORT std::int32_t VuvRtCloseObject(VUVRT_OBJECT_HANDLE object);
PLAT_EXPORT std::int32_t VuvRtQueryObjectHandleFromName(VUVRT_COMPONENT_HANDLE component, const char* windowName,
                                                        const char* partName, VUVRT_OBJECT_HANDLE* object);
PLAT_EXPORT std::int32_t VuvRtIsObjectNameValid(VUVRT_COMPONENT_HANDLE component, const char* windowName,
                                                const char* partName, std::int32_t* valid);

PLAT_EXPORT std::int32_t VuvRtSetObjectAttributeValue(VUVRT_OBJECT_HANDLE object, const char* attribute,
                                                      VUV_ATTR_TYPE type, const void* value);
PLAT_EXPORT std::int32_t VuvRtQueryObjectAttributeValue(VUVRT_OBJECT_HANDLE object, const char* attribute,
                                                        VUV_ATTR_TYPE type, void* value);
PLAT_EXPORT std::int32_t VuvRtQueryObjectAttributeType(VUVRT_OBJECT_HANDLE object, const char* attribute,
                                                       VUV_ATTR_TYPE* type);
PLAT_EXPORT std::int32_t VuvRtIsObjectAttributeValid(VUVRT_OBJECT_HANDLE object, const char* attribute,
                                                     unsigned char* access);
PLAT_EXPORT std::int32_t VuvRtIsObjectAttributeValueValid(VUVRT_OBJECT_HANDLE object, const char* attribute,
                                                          VUV_ATTR_TYPE type, const void* value);

PLAT_EXPORT std::int32_t VuvRtQueryEventAttributeType(VUVRT_EVENT_HANDLE event, const char* attribute,
                                                      VUV_ATTR_TYPE* type);
PLAT_EXPORT std::int32_t VuvRtQueryEventAttributeValue(VUVRT_EVENT_HANDLE event, const char* attribute,
                                                       VUV_ATTR_TYPE type, void* value);

PLAT_EXPORT std::int32_t VuvRtSetSystemAttributeValue(const char* attribute, VUV_ATTR_TYPE type, const void* value);
PLAT_EXPORT std::int32_t VuvRtQuerySystemAttributeValue(const char* attribute, VUV_ATTR_TYPE type, void* value);
PLAT_EXPORT std::int32_t VuvRtQuerySystemAttributeType(const char* attribute, VUV_ATTR_TYPE* type);

PLAT_EXPORT std::int32_t VuvRtProcessMessageBoxWithTitle(VUVRT_COMPONENT_HANDLE component, std::uint32_t messageBox,
                                                         const char* text, char icon, std::uint32_t buttons,
                                                         std::uint32_t* result, std::uint32_t insertCount,
                                                         const char** inserts, const char* title);
PLAT_EXPORT std::int32_t VuvRtProcessMessageBox(VUVRT_COMPONENT_HANDLE component, std::uint32_t messageBox,
                                                const char* text, char icon, std::uint32_t buttons,
                                                std::uint32_t* result, std::uint32_t insertCount,
                                                const char** inserts);
PLAT_EXPORT std::int32_t VuvRtProcessSystemMessageBox(const char* messageFile, std::uint32_t messageId, char icon,
                                                      std::uint32_t buttons, std::uint32_t* result,
                                                      std::uint32_t insertCount, const char** inserts);
PLAT_EXPORT std::int32_t VuvRtProcessAsyncMessageBox(const char* text, void* handle, void* data, std::uint32_t count);
PLAT_EXPORT std::int32_t VuvRtProcessSystemSelectionBox(const char* messageFile, std::uint32_t promptId,
                                                        std::uint32_t number, VUVRT_COMPONENT_HANDLE component,
                                                        std::uint32_t itemCount, const std::uint32_t* itemIds,
                                                        std::int32_t* result, std::uint32_t insertCount,
                                                        const char** inserts);

PLAT_EXPORT std::int32_t VuvRtOpenPrintJob(const char* name, VUVRT_PRINTJOB_HANDLE* job);
PLAT_EXPORT std::int32_t VuvRtSendPrintData(VUVRT_PRINTJOB_HANDLE job, const void* data, std::uint32_t length);
PLAT_EXPORT std::int32_t VuvRtClosePrintJob(VUVRT_PRINTJOB_HANDLE job);

PLAT_EXPORT std::int32_t VuvRtWriteToLog(const char* text);

// A field of the program that parts write and read (the database part's
// bound fields take its handle): 0 and the handle, or 39 for a null buffer
// or size 0. A part never reaches more than `size` bytes of it.
PLAT_EXPORT std::int32_t VuvRtRegisterProgramField(void* buffer, std::uint32_t size, std::uint32_t* handle);
// 0, or 39 when the handle names no field. The program removes a field
// before its buffer goes.
PLAT_EXPORT std::int32_t VuvRtRemoveProgramField(std::uint32_t handle);
PLAT_EXPORT std::int32_t VuvRtExecuteLibraryFunction(const char* library, const char* function, void* data,
                                                     std::uint32_t length, std::int32_t* result);

// Kept for old programs: they do nothing and answer 0, even uninitialised.
PLAT_EXPORT std::int32_t VuvRtSetAttribute(...);
PLAT_EXPORT std::int32_t VuvRtGetAttribute(...);
PLAT_EXPORT std::int32_t VuvRtCreateWindow(...);
PLAT_EXPORT std::int32_t VuvRtDestroyWindow(...);

}  // extern "C"
