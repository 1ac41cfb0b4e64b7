// Maps the failures of the connection layer to return codes of the exported
// functions: most communication failures look alike (1); a few pass through.
#pragma once

class HvncRcMapper {
public:
  // A non-zero code of DdmConnection::exchange.
  static int mapSendRc(int code);
  // The error id of a caught HvncCommException.
  static int mapCommError(unsigned long errorId);
  static int mapExceptionId(unsigned long errorId) { return mapCommError(errorId); }
};
