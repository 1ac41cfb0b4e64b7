// Texts the designer shares: resource texts by number, texts with double-byte
// runs, host message ids and host file names; sounds and directories.
#pragma once

#include <string>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

// A text taken from a resource library by number.
class PLAT_EXPORT RString : public IString {
public:
  // From the application's user resource library, or the designer's own
  // resource library "formmessages" while the application names none.
  explicit RString(unsigned int id);
  // From the named resource library, opened for the call.
  RString(unsigned int id, const char* library);
  explicit RString(const IString& text) : IString(text) {}
  explicit RString(const char* text) : IString(text) {}
  virtual ~RString();

  // For 3: sub3() first; other values change nothing.
  RString& subString(int n);
  // A leading severity letter ("E ", "I ", "W ") becomes two blanks.
  RString& sub3();
  // The text, or an empty one when the resource library lacks it.
  static IString orEmpty(unsigned int id);
};

// A text that may hold double-byte characters (of the double-byte workstation
// page); 0x1E marks the start of a double-byte run, 0x1F its end.
class PLAT_EXPORT DString : public IString {
public:
  static constexpr char shiftOut = 0x1E;
  static constexpr char shiftIn = 0x1F;
  DString() = default;
  explicit DString(const IString& text) : IString(text) {}
  virtual ~DString();

  // Puts the shift markers around each double-byte run and keeps the text
  // within `limit` characters, never splitting a double-byte character.
  DString& addShiftOutInChar(unsigned long limit);
  // Removes every marker byte, when the text holds double-byte characters.
  DString& removeShiftOutInChar();
  // True when the text holds a double-byte character.
  bool holdsDoubleByte() const;
  // True when the text, its shift markers at the ends aside, is double-byte
  // characters only (at least one).
  bool isPureDoubleByte() const;
};

// A host message identifier.
class PLAT_EXPORT MessageId : public IString {
public:
  MessageId() = default;
  explicit MessageId(const char* id) : IString(id) {}
  virtual ~MessageId();
};

// A host object name: "LIBRARY/FILE" or "FILE".
class PLAT_EXPORT TarsinFileName : public IString {
public:
  TarsinFileName() = default;
  explicit TarsinFileName(const char* text) : IString(text) {}
  TarsinFileName(const char* file, const char* library);
  virtual ~TarsinFileName();
  // The part before the first "/", trimmed; "" without one.
  IString library() const;
  // The part after the first "/", trimmed; the whole text without one.
  IString fileName() const;
};

enum Sounds { warningSound = 0, informationSound = 1 };
// Plays the warning or the information signal; other values nothing.
PLAT_EXPORT void makeSound(Sounds sound);
// Creates the directory and every missing one above it ("\" or "/"
// between names); non-zero on success.
PLAT_EXPORT int createNewDirectory(IString path);
// 1 when the name holds a backslash, the untitled-file base name (text
// 10037) and a dot, adjacent and in that order.
PLAT_TEST_EXPORT int isUntitledFile(IString name);

// The file dialogs' texts, made as the program starts: the design source
// types, the name of their filter group, and the group with its types.
extern const IString ddsSourceTypes;   // "DSPF PF PRTF"
extern const IString ddsFilterName;    // "<DDS>"
extern const IString ddsFilterGroup;   // "<DDS> DSPF PF PRTF"

// The events file that belongs to a listing file: every "LST" (in any case,
// the case kept) of the file's own name becomes "EVT"; the folders above it
// stay as they are. A name without "LST" gets ".EVT" appended, so that the
// events never take the listing's place.
PLAT_EXPORT std::string eventsFileNameFor(const std::string& listingFile);
