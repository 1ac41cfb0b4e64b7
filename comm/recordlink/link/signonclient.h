// Checks a user ID and password, or changes the password, at a host's
// sign-on server (TCP/IP port 8476) with a password substitute.
#pragma once

#include "comm/recordlink/link/conversation.h"

#include <string>
#include "platform/win/exports.h"

// A user ID or password as the host takes it: cut or blank-padded to 10
// characters, optionally upper-cased, converted to the CCSID.
std::string signonField(std::string text, bool upper, U2 ccsid);

// The text of a transport failure (a connect, send or receive code) for the
// server, from the library's resource texts, without line feeds.
std::string transportErrorText(int code, const std::string& serverName);
// True for the codes that have a text of their own.
bool knownTransportCode(int code);

class PLAT_EXPORT SignonClient : public Conversation {
public:
  // Primary code when connecting, sending or receiving failed (the
  // secondary code is then the transport's code).
  static constexpr U4 kTransportFailure = 4;

  SignonClient(const std::string& serverName, const std::string& userId, const std::string& password);
  ~SignonClient() override;

  // Answer 0; the outcome is in the two codes (0 and 0: accepted).
  int verify();
  int changePassword(const std::string& newPassword);

  U4 primaryCode() const { return primary_; }
  U4 secondaryCode() const { return secondary_; }

  // The sign-on server's port ($OSTRIN_SIGNON_PORT overrides it, for a
  // stand-in host that cannot take the real one).
  static U2 signonPort();

private:
  // Connects; on failure records the transport code and answers false.
  bool connect();
  void reportTransportError(int code);
  void endSession();
  int run(bool change);

  std::string server_;
  std::string userId_;
  std::string password_;
  std::string newPassword_;
  U4 primary_ = 0;
  U4 secondary_ = 0;
};
