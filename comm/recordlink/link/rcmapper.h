// Maps the failures of the connection layer to return codes of the exported
// functions: most communication failures look alike (1); a few pass through.
#pragma once

#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT HvncRcMapper {
public:
  // A non-zero code of DdmConnection::exchange.
  static int mapSendRc(int code);
  // The error id of a caught HvncCommException.
  static int mapCommError(unsigned long errorId);
  static int mapExceptionId(unsigned long errorId) { return mapCommError(errorId); }
};

// Codes of the host-server routines (host command, program call, CCSID).
constexpr int kRoutineRcFailure = 3;
constexpr int kRoutineRcDoesNotFit = 7;
constexpr int kRoutineRcUnsupportedCcsid = 8;
constexpr int kRoutineRcLogonCancelled = 10;
constexpr int kRoutineRcTooManyParameters = 103;
constexpr int kRoutineRcParameterDataTooLong = 104;

// Runs one host-server exchange of a routine and turns every outcome into
// the routine's code.
template <class Body>
int guardedRoutine(Body body) {
  try {
    return body();
  } catch (const DdmSmgrLogonCancel&) {
    return kRoutineRcLogonCancelled;
  } catch (const HvncCommException& e) {
    return HvncRcMapper::mapExceptionId(e.errorId());
  } catch (const DdmUnsupportedCcsid&) {
    return kRoutineRcUnsupportedCcsid;
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
    return kRoutineRcFailure;
  } catch (...) {
    return kRoutineRcFailure;
  }
}
