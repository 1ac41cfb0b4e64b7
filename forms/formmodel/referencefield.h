// Reference fields and the host requests they make: the result codes of an
// extraction, the list requests for a host file's records and fields (with
// their process-wide cache), and the extraction of a database reference.
//
// A host request runs on a worker thread while the caller waits. When it
// takes longer than its time limit the worker is asked to stop and the
// caller waits for it to end: a worker is never killed, and it writes no
// node of the design (only its own result block, which the caller reads
// after it has ended).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/namedfield.h"
#include "platform/win/exports.h"

struct DBFLDDET;

typedef uint8_t EXTRC;

// The message of one extraction result: text of the designer's message file
// "formmessages" (prefix "LUMO"), shown with `style` in a conversion run
// and as a message box otherwise.
class DBFieldName;
class DBReferenceSettings;
class SourceReferenceSettings;

class ExtractMessageInfo : public MsgInfo {
 public:
  ExtractMessageInfo(unsigned long id, const IString& t1, const IString& t2, const IString& t3,
                     unsigned long style);
};

class PLAT_EXPORT ExtractReturnCode {
 public:
  static constexpr EXTRC kTimedOut = 3;  // the request was stopped after its time limit
  static constexpr EXTRC kNameRefused = 5;  // a name for the request is no host name

  explicit ExtractReturnCode(EXTRC code = 0, int detail = 0) : code_(code), detail_(detail) {}
  void setReturnCode(EXTRC code) { code_ = code; }
  EXTRC code() const { return code_; }
  // The designer message of the code (0: none); a logical file changes the
  // meaning of code 1.
  unsigned messageId(DDS_TYPES kind) const;
  int hasMessage(DDS_TYPES kind) const { return messageId(kind) ? 1 : 0; }
  int isHardError(DDS_TYPES kind) const;

  // The message of the code with its inserts (the caller owns it); null
  // without a message.
  ExtractMessageInfo* errorMessage(DDS_TYPES kind, const IString& t1, const IString& t2, const IString& t3,
                                   const IString& t4, const IString& t5) const;
  // Its text; empty without a message.
  IString errorString(DDS_TYPES kind, const IString& t1, const IString& t2, const IString& t3, const IString& t4,
                      const IString& t5) const;
  // Shows the text on the frame's message line (and in the event log).
  // Code 82 (the host request failed, details in the error log) first asks
  // in a message box, logged to "ZOLERROR.LOG"; a yes clears the code.
  // Nothing for codes without a message.
  void issueMessage(DDS_TYPES kind, const IString& t1, const IString& t2, const IString& t3, const IString& t4,
                    const IString& t5);

 private:
  EXTRC code_;
  int detail_;
};

// 1 when `name` may go into the text of a host request as one name: 1 to
// 10 characters, a letter or $, #, @ first, then letters, digits and
// $, #, @, _; the special values *LIBL and *CURLIB as library names.
PLAT_TEST_EXPORT int isHostName(const std::string& name, bool libraryValue = false);

// Runs `work` on a worker thread; after `limit` the stop flag is raised
// and the caller waits for the worker to end. The result is the worker's,
// or kTimedOut when it had to be stopped.
EXTRC runCooperatively(const std::function<EXTRC(const std::atomic<bool>& stop)>& work,
                       std::chrono::milliseconds limit);

// How a database extraction waits for its worker: threadFunction runs on a
// worker with a copy of the size bytes at data, eventName names the event it
// holds reset during its host call; 1 when it finished (data holds its
// results), 0 given up. The designer's client installs its communication
// time-out guard; without one the wait is runCooperatively's.
using CommunicationRunner = int (*)(void (*threadFunction)(void*), void* data, std::size_t size,
                                    const char* eventName, unsigned long timeoutMs, int firstWaitMs);
PLAT_EXPORT void setCommunicationRunner(CommunicationRunner runner);
PLAT_EXPORT CommunicationRunner communicationRunner();

// Where list requests go: a host connection's line source. The designer
// installs the host's; without one every request answers 1 (no host).
class HostListSource {
 public:
  virtual ~HostListSource() = default;
  // Opens the request; 0 on success, else a host return code.
  virtual int open(const std::string& alias, unsigned long request, const std::string& text) = 0;
  // The next line; 260 at the end, 0 with a line, else a host return code.
  virtual int read(std::string& line) = 0;
  virtual void close() = 0;
};
PLAT_EXPORT void setHostListSource(HostListSource* source, const std::string& alias);

// The record names of host files and the field names of their records, kept
// for the process.
class PLAT_EXPORT hostFileWithLists {
 public:
  static hostFileWithLists& instance();
  std::vector<std::string>& records(const std::string& file) { return files_[file].records; }
  // The file's first record, empty when none is listed.
  std::string getFirstRecord(const std::string& file) {
    const std::vector<std::string>& all = records(file);
    return all.empty() ? std::string() : all.front();
  }
  std::vector<std::string>& fields(const std::string& file, const std::string& record) {
    return files_[file].fields[record];
  }
  void clear() { files_.clear(); }

 private:
  struct FileLists {
    std::vector<std::string> records;
    std::map<std::string, std::vector<std::string>> fields;
  };
  std::map<std::string, FileLists> files_;
};

// A field that takes its attributes from another field: readers of the
// field record's reference information.
class PLAT_EXPORT ReferenceField : public NamedField {
 public:
  using NamedField::NamedField;
  virtual IString referencedRecord();
  virtual IString referencedField();
  virtual int referencedLength();
  virtual unsigned referencedType();
  // The designer's name of a host type code; empty for a code without one.
  virtual IString originalFieldTypeName(short code);
  virtual int isDLTCHK();
  virtual int isDLTEDT();
  // DLTEDT and DLTCHK: the keyword is created when set and the field lacks
  // it, deleted when cleared; the reference's marks follow.
  void setDLTEDT(int on);
  void setDLTCHK(int on);
  // REFFLD's first parameter: the referenced field, with its record when one
  // is given ("record/field"). Both must be host names (the record may be
  // empty); 0 refuses and leaves the field as it was, 1 written.
  int setReferencedField(const IString& record, const IString& fieldName);
  // The referenced field's definition as the reference last brought it
  // (read through the extraction library, bound by name); 0 success. The
  // validity checks are then taken with validityCheckKeywords: one text,
  // every keyword followed by a NUL.
  EXTRC originalFieldInfo(DBFLDDET& details);
  std::string validityCheckKeywords(DBFLDDET& details);

  // The text of the last extraction's message; empty without one.
  virtual IString extractMessageString() { return IString(); }

 protected:
  ND_Ref* ref() const;
  // The code of the last extraction and its detail.
  ExtractReturnCode lastExtraction_;
  // The field's REFFLD, created when `create` and it has none.
  ND_Keyword* reffld(bool create);
  void setDropMark(tokens token, uint8_t mark, int on);
  // The field's keywords, to tell afterwards what an extraction changed.
  std::vector<const ND_Keyword*> keywordsNow() const;
  // Announces what the extraction or reconciliation did to the inherited
  // keywords: each hidden one as gone, each new kept one as made.
  void announceInheritedKeywords(const std::vector<const ND_Keyword*>& before);
};

// A reference to a field of another record of the same source member.
class PLAT_EXPORT SourceReferenceField : public ReferenceField {
 public:
  using ReferenceField::ReferenceField;
  // A new field at the position that refers to the first named field of
  // the records up to `record` (none: the first record and the record's
  // next default field name), named after it and resolved at once.
  SourceReferenceField(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer = nullptr,
                       UndoStack* undo = nullptr, int autoDelete = 0);
  // Takes the referenced record and field and the usage of the settings
  // (a style); 0 when the names are refused (nothing changed), 1 taken.
  int resetTo(const SourceReferenceSettings& settings);
  // The reference's settings as the extraction library reads them from the
  // field (zero without that library).
  SourceReferenceSettings settings();
  // Resolves the reference among the design's own fields (no host is
  // asked) on the calling thread; the field hears 1055, or 1056 after a
  // hard error.
  EXTRC extractRefInfo();
  IString extractMessageString() override;
  // The message of an extraction that ended so (1055 and 1056 carry the
  // code); empty when it has none.
  IString messageOfExtraction(const ExtractReturnCode& result);
};

class PLAT_EXPORT DBReferenceField : public ReferenceField {
 public:
  using ReferenceField::ReferenceField;
  // A new field at the position that refers to the database field `name`
  // names ("library/file/record/field"). An empty name refers to a field of
  // the file the file-level REF names (when the designer respects it): its
  // record or the host's first record of the file, else the new field's
  // record, else "$RECORD$"; the host's first field of that record, else
  // "FIELD". Without such a file the creation default's reference is taken.
  DBReferenceField(ND_Record* record, const FieldPosition& where, const DBFieldName& name,
                   AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
  // Takes the referenced library, file, record and field and the usage of
  // the settings (a style), then extracts the field again; what the user
  // gave the field of its own stays. The file's keywords are left as they
  // are. 0 when the names are refused or the reset fails (nothing changed),
  // 1 taken.
  int resetTo(const DBReferenceSettings& settings);
  // The reference's settings as the extraction library reads them from the
  // field (zero without that library).
  DBReferenceSettings settings();
  EXTRC lastExtractError() const { return lastExtractError_; }
  // "*LIBL" or "*CURLIB" by the reference's marks, else its library.
  IString DBLibrary();
  IString DBFile();
  // The file and record of the current file's REF keyword; 0 without one.
  int referenceInfoFromREF(IString* file, IString* record);
  // Fill the cache from the host; the names are checked first.
  EXTRC extractRecordsFor(const IString& file);
  EXTRC extractFieldsFor(const IString& file, const IString& record);
  IString extractFirstRecordFor(const IString& file);
  // Extracts the referenced field's definition through the bound
  // extraction entry; refused while an extraction of the field runs.
  EXTRC extractRefInfo(std::chrono::milliseconds limit = std::chrono::milliseconds(100000));
  IString extractMessageString() override;
  // Writes the reference to a database field: REFFLD(record/field
  // library/file). An empty file leaves the file out (the file-level REF
  // applies), an empty library leaves the file unqualified; *LIBL and
  // *CURLIB are taken as libraries. Every name must be a host name: 0
  // refuses and changes nothing, 1 written.
  int setReference(const IString& library, const IString& file, const IString& record, const IString& fieldName);
  // 1 when the names may make a reference as setReference takes them.
  static int validReference(const IString& library, const IString& file, const IString& record,
                            const IString& fieldName);
  // Writes the reference and extracts the referenced definition; a refused
  // name answers kNameRefused without asking the host.
  EXTRC reExtract(const IString& library, const IString& file, const IString& record, const IString& fieldName,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(100000));

 private:
  EXTRC lastExtractError_ = 0;
};

// The request numbers of the list requests.
constexpr unsigned long kRecordListRequest = 8, kFieldListRequest = 9;
// Runs one list request into `lines`; 0 success, 1 without a host. Under
// the client's time-out guard `limit` is its count-down, and a request given
// up ends on its own; else the request is stopped after `limit` and waited
// for.
PLAT_TEST_EXPORT EXTRC runHostListRequest(unsigned long request, const std::string& text,
                                          std::vector<std::string>& lines, int firstOnly,
                                          std::chrono::milliseconds limit = std::chrono::milliseconds(100000));
