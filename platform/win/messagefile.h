// The message-file service: message texts by number from a message file,
// with up to nine inserts.
//
// A message file is a text file in res/ (or beside the program), named as
// the callers name it ("ZOLRILV1.MSG", "kapert.msg"; a name without an
// extension also finds NAME.msg), matched without case. Tokens as in
// scriptlexer.h; each entry is a number and its text:
//
//   # verifier messages
//   1001 "E Member %1 not found in file %2."
//   1002 "W Line %1 is longer than "
//        "%2 characters."              # adjacent strings join
//
// "%1" to "%9" in a text take inserts 1 to 9; a placeholder whose insert was
// not passed stays in the text, and no insert is scanned again. Every other
// "%" is kept as it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/error.h"
#include "platform/win/exports.h"

namespace plat {

class MessageError : public Error {
public:
  enum Reason { FileNotFound, MessageNotFound, BadFile };
  MessageError(Reason reason, const std::string& what) : Error(what), reason_(reason) {}
  Reason reason() const { return reason_; }

private:
  Reason reason_;
};

using MessageTable = std::map<std::uint32_t, std::string>;

// Throws plat::ScriptError ("file:line: message") on a malformed file.
PLAT_EXPORT MessageTable parseMessageFile(std::string_view source, const std::string& fileName);

// The text of message id of the named file with the inserts substituted.
// Throws MessageError: FileNotFound, MessageNotFound, or BadFile (with the
// file and line of the fault).
PLAT_EXPORT std::string getMessage(std::string_view file, std::uint32_t id,
                                   const std::vector<std::string>& inserts = {});

// Replaces "%1" to "%9" by inserts[0] to inserts[8] where given.
PLAT_EXPORT std::string substituteInserts(std::string_view text, const std::vector<std::string>& inserts);

}  // namespace plat
