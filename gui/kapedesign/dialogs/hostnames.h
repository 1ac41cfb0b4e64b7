// HostNameChecker: the syntax of host names and of a few workstation names,
// and the texts of the designer's validation messages with their message and
// help numbers.
#pragma once

#include <string>

class IWindow;

class HostNameChecker {
public:
  explicit HostNameChecker(IWindow* owner) : owner_(owner) {}

  // 1 to 10 characters: a letter or "$", "#", "@" first, then letters,
  // digits, "$", "#", "@", "_" or ".". Case-blind; a blank anywhere fails.
  bool isSimpleName(std::string name) const;
  bool isValidServerAlias(std::string name) const { return isSimpleName(std::move(name)); }
  // The kinds of host object names the designer tells apart, all with the
  // simple-name rule.
  bool isLibraryName(std::string name) const { return isSimpleName(std::move(name)); }
  bool isFileName(std::string name) const { return isSimpleName(std::move(name)); }
  bool isMemberName(std::string name) const { return isSimpleName(std::move(name)); }
  bool isRecordFormatName(std::string name) const { return isSimpleName(std::move(name)); }
  bool isFieldName(std::string name) const { return isSimpleName(std::move(name)); }
  // 1 to 10 characters with the quotes: a quotation mark first and last,
  // between them printable characters other than blank, "*", "?" and "'".
  bool isQuotedName(std::string name) const;
  bool isSimpleOrQuotedName(std::string name) const;
  // 1 to 8 characters, in upper case: a letter or national character first,
  // then letters, digits or national characters.
  bool isEightCharacterName(std::string name) const;
  // Two eight-character names joined by the first ".".
  bool isDottedName(std::string name) const;
  // 1 to 8 printable characters, not "@" first, none of blank ( ) , ;
  bool isShortName(std::string name) const;
  bool isShortOrDottedName(std::string name) const;
  // No "*", "\", "/", ",", quotation mark, "?", ";" or ":"; empty passes.
  bool isFreeText(std::string text) const;
  // [D:][\]DIR\...\NAME[.EXT]: directory and file names of at most 8
  // characters, an extension of at most 3.
  bool isWorkstationPath(std::string path) const;
  bool isWorkstationFileName(std::string path) const { return isWorkstationPath(std::move(path)); }
  // [LIBRARY/]OBJECT with *LIBL (and *CURLIB when allowed) or a simple or
  // quoted library; unquoted parts in upper case are written back.
  bool isQualifiedObjectName(std::string& name, bool currentLibraryAllowed) const;
  // A qualified object name, optionally "(MEMBER)": *ALL, *FIRST, *LAST, a
  // simple or a quoted name; written back normalised. Empty fails.
  bool isQualifiedFileAndMember(std::string& name) const;

  // The message text of the resource module and " (N-H)".
  std::string messageText(unsigned long message, unsigned long help) const;
  std::string messageText(unsigned long message, unsigned long help, const std::string& detail) const;
  // Each "&", left to right, replaced by the next blank-delimited insert word.
  std::string messageTextWithInserts(unsigned long message, unsigned long help, const std::string& inserts) const;
  // Each "%s", left to right, replaced by the next of one to four insert
  // words (the text is never used as a format); other counts leave the text
  // as it is.
  std::string messageTextFormatted(unsigned long message, unsigned long help, const std::string& inserts) const;

  IWindow* owner() const { return owner_; }

private:
  IWindow* owner_;
};
