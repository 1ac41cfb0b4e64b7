// The node class of a record format and the record kinds the designer
// creates: ordinary, physical-file, subfile with its control record,
// message subfile with its control record, user-defined and printer records.
#pragma once

#include "forms/formmodel/anynode.h"
#include "platform/win/exports.h"

class abstractSFLCTLRecordSettings;
class SFLCTLRecordSettings;
class SFLMSG_CTLRecordSettings;
class PRTFRecordSettings;

// The windows of a record for both display sizes; `sameWindow` when one
// WINDOW keyword serves both.
class PLAT_TEST_EXPORT RecordWindowInfo {
 public:
  RecordWindowInfo() = default;
  virtual ~RecordWindowInfo() = default;
  int sameWindow = 1;
  _wdw_info_ window[2] = {};
};

class PLAT_EXPORT RecordNode : public AnyNodeWithDescription {
 public:
  explicit RecordNode(ND_Record* record, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                      int autoDelete = 0);
  // A new record of the kind in the current file, with a default name.
  explicit RecordNode(rec_type kind, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                      int autoDelete = 0);

  operator ND_Record*() const { return record(); }
  short nodeType() override { return NT_RECORD; }
  anynode* parentNode() override { return reinterpret_cast<anynode*>(designFile()); }
  ND_Comment* cmtPtr() override;
  void setCmtPtr(ND_Comment* first) override;
  void setDescription(IString& text, int notify) override;
  // The records that name this one (SFLCTL, WINDOW, menu bars) follow its
  // new name.
  void setName(const IString& name, int notify) override;
  void afterChangeKeyword(ND_Keyword* keyword) override;
  void afterDeleteKeyword(ND_Keyword* keyword) override;
  void afterCreateKeyword(ND_Keyword* keyword) override;
  // Tells the file and every group that holds the record.
  void notifyParent(MNotifier::ChangeId change) override;

  unsigned long numberOfFields();
  unsigned recordType();
  // The kind, 6 for the control record of a message subfile.
  unsigned rcdType();
  int isSFL() { return recordType() == REC_SFL; }
  int isSFLCTL() { return recordType() == REC_SFLCTL; }
  int isSFLMSGCTL() { return rcdType() == REC_SFLMSGCTL; }
  int isSFLMSG() { return recordType() == REC_SFLMSG; }
  int isUSRDFN() { return recordType() == REC_USRDFN; }
  int isMNUBAR() { return recordType() == REC_MNUBAR; }
  int isWindow();
  int isPulldown();
  int isWindowed() { return isWindow() || isPulldown(); }
  void setDefaultName();
  ND_Record* relatedSFL();
  ND_Record* relatedSFLCTL();
  ND_Help* helpSpecification(unsigned n);
  // The n-th help specification's name, empty without one.
  IString helpSpecificationName(unsigned n);
  // A printer record whose fields are placed relative to one another.
  int isRelativePRTF();
  // The date of the record's time stamp (the designer's "%%TS" line): eight
  // digits, year, month and day; empty without a stamp.
  IString date();
  int canHaveFields();
  ND_Field* field(unsigned n);
  ND_Field* field(const IString& name);
  IString fieldName(unsigned n);
  ND_Field* namedField(unsigned n);
  IString namedFieldName(unsigned n);
  // Puts the field chain in display order (row, then column, of the
  // primary display size); not for database files, menu bars and relative
  // printer records.
  void sortFieldChain();
  ND_Key* key(unsigned n);
  ND_Key* key(const IString& fieldName);
  IString keyedFieldName(unsigned n);
  IString unkeyedFieldName(unsigned n);
  ND_Record* nextNonSFLRecord();
  ND_Record* previousNonSFLRecord();
  // Brings a record that came from file `from` (its display sizes) in line
  // with display file `to`: a size `to` has and `from` lacks gets the
  // record's values of the other, one `to` lacks goes; the fields sorted,
  // a window's sizes worked out again from its keywords, and, between two
  // files of both sizes, the subfile values moved to `to`'s primary size.
  // Nothing for other kinds of file.
  void reset(ND_File* from, ND_File* to, DDS_TYPES kind);

  // Windows, per display size (99 both). The four deltas are: start line,
  // start position, width (positions), height (lines).
  virtual RecordWindowInfo windowInfo();
  virtual ND_Keyword* windowKwdForDSZ(unsigned short dsz);
  virtual unsigned long windowWidth(unsigned short dsz);
  virtual unsigned long minWindowWidth() { return 1; }
  virtual unsigned long maxWindowWidth(unsigned short dsz);
  virtual void setWindowWidth(unsigned long width, unsigned short dsz);
  virtual unsigned long windowHeight(unsigned short dsz);
  virtual unsigned long minWindowHeight() { return 1; }
  virtual unsigned long maxWindowHeight(unsigned short dsz);
  virtual void setWindowHeight(unsigned long height, unsigned short dsz);
  virtual void setWindowSameDSZ(RecordWindowInfo* info);
  virtual void setWindowInfoForDSZ(unsigned short dsz, _wdw_info_* info);
  virtual void applyDeltasToWindowParameters(ND_Keyword* keyword, short dLine, short dPos, short dWidth,
                                             short dHeight);
  virtual void updateWindowKeywordForDSZ(unsigned short dsz, short dLine, short dPos, short dWidth, short dHeight);
  virtual void updateWindowReferenceForDSZ(unsigned short dsz);
  virtual void updateWindowDefinitionForDSZ(unsigned short dsz, short dLine, short dPos, short dWidth,
                                            short dHeight);
  // Names, each followed by a blank, in file (field) order.
  virtual IString allWindowDefinitionRecords(unsigned short dsz);
  virtual IString allWindowPositionFields();
  // 1 when the record is a window afterwards; 0 when its fields could not
  // move into one (the record is left as it was, the reason shown).
  virtual int createWindow();
  virtual void deleteWindow();
  virtual void windowTitleKeywords(KeywordSequence& result) { keywordsOfType(TK_WDWTITLE, result); }

 protected:
  ND_Record* record() const { return reinterpret_cast<ND_Record*>(pnode()); }
  // Creates a keyword with one numeric parameter of the kind.
  ND_Keyword* createNumberKeyword(tokens token, par_type kind, unsigned value);
};

class PLAT_EXPORT DSPFRecord : public RecordNode {
 public:
  using RecordNode::RecordNode;
  explicit DSPFRecord(AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
};

class PLAT_EXPORT PFRecord : public RecordNode {
 public:
  using RecordNode::RecordNode;
  explicit PFRecord(AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
};

class USRDFNRecord : public RecordNode {
 public:
  using RecordNode::RecordNode;
  explicit USRDFNRecord(AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
};

class PLAT_EXPORT abstractSFLCTLRecord : public RecordNode {
 public:
  using RecordNode::RecordNode;
  // A control record after the current file's last record, named after its
  // subfile record (the record before it), with SFLCTL naming that record.
  abstractSFLCTLRecord(AnynodeObserver* observer, UndoStack* undo, int autoDelete);
  virtual void createKeywords(abstractSFLCTLRecordSettings& settings);
};

class PLAT_EXPORT SFLCTLRecord : public abstractSFLCTLRecord {
 public:
  using abstractSFLCTLRecord::abstractSFLCTLRecord;
  explicit SFLCTLRecord(AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
  // The SFLCTL keyword follows a new name of the subfile record.
  virtual void updateSFLCTLKwd(const char* name, int notify);
  virtual void createKeywords(SFLCTLRecordSettings& settings);
};

class PLAT_EXPORT messageSFLCTLRecord : public abstractSFLCTLRecord {
 public:
  using abstractSFLCTLRecord::abstractSFLCTLRecord;
  explicit messageSFLCTLRecord(AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
  virtual void createKeywords(SFLMSG_CTLRecordSettings& settings);
};

class PLAT_EXPORT SFLRecord : public RecordNode {
 public:
  using RecordNode::RecordNode;
  // A subfile record with SFL, followed by its control record.
  explicit SFLRecord(AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
};

class PLAT_EXPORT SFLMSGRecord : public RecordNode {
 public:
  using RecordNode::RecordNode;
  explicit SFLMSGRecord(AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
};

class PLAT_EXPORT PRTFRecord : public RecordNode {
 public:
  using RecordNode::RecordNode;
  PRTFRecord(int withDefaults, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
  PRTFRecordSettings currentSettings();
  void changeToSettings(const PRTFRecordSettings& settings);
};

// A field of the record with the marks of a message subfile's key or
// program-message-queue field.
PLAT_EXPORT ND_Field* SFLMSGKEYField(ND_Record* record, const IString& name);
PLAT_EXPORT ND_Field* SFLPGMQField(ND_Record* record, const IString& name);
