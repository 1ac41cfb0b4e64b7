// The exceptions of the record-access library. Each reports its own name and
// is thrown with the severity unrecoverable.
#pragma once

#include "platform/classlib/iexception.h"

#define RECORDLINK_EXCEPTION(Name)                                                    \
  class PLAT_EXPORT Name : public IException {                                      \
  public:                                                                           \
    explicit Name(const char* errorText, unsigned long errorId = 0,                 \
                  Severity severity = unrecoverable)                                \
        : IException(errorText, errorId, severity) {}                               \
    const char* name() const override { return #Name; }                             \
  };

// A conversation cannot be set up or used, or what the host sent is not a
// well-formed reply.
RECORDLINK_EXCEPTION(HvncCommException)
// A host handler program reported an error, or the application's message
// handler refused a host message.
RECORDLINK_EXCEPTION(HvncTarsinHandlerException)
// The converter has no conversion for a pair of code pages.
RECORDLINK_EXCEPTION(DdmUnsupportedCcsid)
// A conversion failed.
RECORDLINK_EXCEPTION(DdmTranslationFailure)
// A zoned or packed decimal number carries a sign that cannot be converted.
RECORDLINK_EXCEPTION(DdmInvalidSignZone)
RECORDLINK_EXCEPTION(DdmDownlevelHost)
RECORDLINK_EXCEPTION(DdmSmgrLogonCancel)
// The records a get returned do not fit the file's input buffer.
RECORDLINK_EXCEPTION(HvncInputBufferOverflow)
// The server alias file cannot be found; an alias has no server and the
// file no default server.
RECORDLINK_EXCEPTION(HvncRstFileNotFound)
RECORDLINK_EXCEPTION(HvncNoDefaultServer)

#undef RECORDLINK_EXCEPTION
