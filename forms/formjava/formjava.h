// formjava: the design export's launcher (the open design written as XML
// and handed to the outside Java exporter, a process of its own), the
// export settings and services the Java side reads, and the Java-facing
// wrappers of the design model. The designer frame loads the library by
// name and binds `jexport` and `jinvoke` by their entry names.
#pragma once

#include <string>
#include <vector>

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/fieldposition.h"
#include "forms/formmodel/keynode.h"
#include "forms/formshell/exportsettings.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

// The entry names the frame binds.
#define FORMJAVA_EXPORT_ENTRY "jexport__F7IStringT1P15AnyNodeSequence"
#define FORMJAVA_INVOKE_ENTRY "jinvoke__F7IStringN21"

class AnyNodeSequence;
class FileNode;
class RecordNode;
class FieldNode;
class KeywordNode;
class GroupNode;
class ReferenceNode;
class WebSettingsNode;
class HelpNode;
class jDisplaysizeIndicator;
class jWebSettingsSequence;
struct JavaVM_;
struct JNIEnv_;

// The export run: the whole open design written as XML and the Java
// exporter run on it; the XML writer's result (-1: no XML file written).
int jexport(IString factory, IString converter, AnyNodeSequence* records);
int jinvoke(IString className, IString parm1, IString parm2);
PLAT_EXPORT int jstart(JavaVM_** vm, JNIEnv_** env, int options);
extern "C" PLAT_EXPORT void jexportThread();
// Writes "<<frameMessage=>> " and the text to the trace.
PLAT_EXPORT void fmsg(IString text);
extern "C" PLAT_EXPORT int exportHTML;

// The export class path: ".\" at load, rebuilt by each export while the
// export is available.
PLAT_TEST_EXPORT std::string exportClassPath();

// What the export builds of the open file's name, for the XML file.
// kind: the system kind of ParseFileSpec (1 a local file).
PLAT_TEST_EXPORT std::string exportXmlName(const std::string& namePart, int kind);
// Every character but letters, digits, ":", "\", "/" and "." as "_" and two
// hexadecimal digits.
PLAT_TEST_EXPORT std::string cleanExportName(const std::string& name);

// Where the export puts the design as DDS source for the Java side: the
// folder ".export" beside the XML file, the XML file's base name and ".dds".
PLAT_EXPORT std::string exportSnapshotPath(const std::string& xmlPath);

// The Java exporter's command line as words (no shell sees them).
std::vector<std::string> exporterCommand(const std::string& xmlPath);
// Splits a command line into words: blanks separate, double quotes group.
PLAT_TEST_EXPORT std::vector<std::string> commandWords(const std::string& line);

class PLAT_EXPORT jExportSettings : public ExportSettings {
public:
  jExportSettings();
  ~jExportSettings() override;
  const char* jcompilePath() const;
  const char* jrootExportDirectory() const;
  const char* jconversionTraceDirectory() const;
  const char* jjspDirectory() const;
  const char* jjavaDirectory() const;
  const char* jbeanDirectory() const;
  const char* jxmlDirectoryName() const;
  const char* japplName() const;
  const char* jpgmName() const;
  const char* juserClass() const;
  const char* jstyleFile() const;
  const char* jwaveFile() const;
  const char* jlogFileName() const;
  int jlogFile() const { return logFile(); }
  int jbrowseExport() const { return browseExport(); }
  int jcompileExport() const { return 1; }
  int jddsComments() const { return ddsComments(); }
  int jignoreErrors() const { return ignoreErrors(); }
  int joptionsChanged() const { return optionsChanged(); }
  const char* jstyleName() const;
  const char* jdefaultStyle();
  static const char* jinitstring;
};

class jAnyNodeSequence;

class PLAT_EXPORT jUtilities {
public:
  virtual ~jUtilities() = default;
  // The short form of a path; this system has none, so the path itself
  // (at most 259 characters) in the shared buffer.
  static char* jgetShortDir(char* path);
  static int jcreateNewDirectory(char* path);
  static void jframeMessage(char* text);
  static void jdebugMessage(char* text);
  static unsigned jgetxPortNumber();
  // Takes the sequence over; the one held before is deleted.
  static void setSelected(AnyNodeSequence* sequence);
  // A new wrapper sharing the selection (the caller deletes it).
  static jAnyNodeSequence* getSelected();
  // Runs the command line as a child process and waits for its end; the
  // words go to the program as they are, no shell reads them.
  static void jsystemCall(char* commandLine);
  // Runs the words as a child process and waits for its end.
  static void jsystemCall(const std::vector<std::string>& words);
  static void jjavac(char* outputDirectory, char* sourceFile);
  static AnyNodeSequence* selectedItems;
};

// --- wrappers --------------------------------------------------------------

// Deletes the object when set and clears the pointer; a class-library
// exception from the deletion is traced and shown, the run goes on.
template <typename T>
void deleteGuarded(T*& object);
void reportDeleteFailure(const char* text);

class PLAT_EXPORT jAnyNode {
public:
  explicit jAnyNode(void* record);
  virtual ~jAnyNode();
  virtual unsigned jnodeType();
  virtual const char* jname();
  virtual void* jnext();
  virtual void* jprevious(void* parent);
  virtual void* jparentNode();
  virtual int jhasError();
  virtual void* jpnode();
  virtual int jcanHaveComments();
  virtual const char* jasString();
  virtual unsigned jlogEvent(unsigned eventId);
  virtual char* jxlate(char* text);
  unsigned jprimaryDisplaySize();
  int jsecondaryDisplaySizeDefined();
  AnyNode* node() const { return node_; }

protected:
  jAnyNode() = default;
  // Replaces the node object (the one made so far is deleted).
  void replaceNode(AnyNode* node);
  const char* keep(const IString& text, IString& store);
  AnyNode* node_ = nullptr;
  IString name_, text_;
};

class PLAT_EXPORT jAnyNodeWithComments : public jAnyNode {
public:
  explicit jAnyNodeWithComments(void* record) : jAnyNode(record) {}
  virtual const char* jcomment(unsigned line);
  virtual unsigned jcommentLength();
  virtual void* jgetWebSettings();
  // Changes the design (no announcement, no undo step).
  void jaddComment(char* text);
  int jremoveAllComments();
  int jcanHaveComments() override;
  unsigned jnumberOfWebSettings();
  // A new sequence of the node's web settings (the caller deletes it).
  jWebSettingsSequence* jgetWebSettingsSequence();
  void* thisNode();

protected:
  IString comment_;
};

class jKeywordSequence;

class PLAT_EXPORT jAnyNodeWithKeywords : public jAnyNodeWithComments {
public:
  explicit jAnyNodeWithKeywords(void* record);
  void* jfindCHGINPDFTKeyword();
  jKeywordSequence* jgetKeywords();
  unsigned jnumberOfKeywords();
  void* jfirstKeyword();
  void* jfindKeyword(unsigned token, void* start, unsigned short option, void** second);
  void* jfindCompositeKeyword(unsigned token, unsigned value, void** parameter);
  // New sequences (the caller deletes them).
  jKeywordSequence* jwindowBorderKeywords();
  jKeywordSequence* jkeywordsOfType(unsigned token);

protected:
  AnyNodeWithKeywords* owner() const;
};

class PLAT_EXPORT jAnyNodeWithDescription : public jAnyNodeWithKeywords {
public:
  explicit jAnyNodeWithDescription(void* record) : jAnyNodeWithKeywords(record) {}
  virtual const char* jdescription();

protected:
  IString description_;
};

class PLAT_EXPORT jFileNode : public jAnyNodeWithDescription {
public:
  explicit jFileNode(void* record);
  void* jpnode() override;
  unsigned jnodeType() override;
  const char* jname() override;
  void* jfindGroup(char* name);
  const char* jgroupName(unsigned long n);
  void* jgroup(unsigned long n);
  const char* jddsType();
  unsigned long jnumberOfRecords();
  int jisValid();
  const char* jdateTime();
  int jisEmpty();
  const char* jrecordName(unsigned long n);
  void* jrecord(unsigned long n);
  void* jrecord(char* name);

private:
  FileNode* file() const;
  IString recordName_, groupName_, dateTime_;
};

class PLAT_EXPORT jRecordNode : public jAnyNodeWithDescription {
public:
  explicit jRecordNode(void* record);
  virtual unsigned long jnumberOfFields();
  virtual unsigned long jnumberOfNamedFields();
  virtual unsigned jrecordType();
  virtual unsigned jrcdType();
  virtual int jisSFL();
  virtual int jisSFLCTL();
  virtual int jisSFLMSGCTL();
  virtual int jisSFLMSG();
  virtual int jisUSRDFN();
  virtual int jisMNUBAR();
  virtual int jisWindow();
  virtual int jisPulldown();
  virtual int jisWindowed();
  virtual int jisRelativePRTF();
  virtual const char* jdate();
  virtual void* jrelatedSFL();
  virtual void* jrelatedSFLCTL();
  virtual void* jhelpSpecification(unsigned n);
  virtual const char* jhelpSpecificationName(unsigned n);
  virtual int jcanHaveFields();
  virtual void* jfield(unsigned n);
  virtual void* jfield(const char* name);
  virtual const char* jfieldName(unsigned n);
  virtual void* jnamedField(unsigned n);
  virtual const char* jnamedFieldName(unsigned n);
  // Changes the design (no announcement, no undo step).
  virtual void jsortFieldChain();
  virtual void* jwindowKwdForDSZ(unsigned displaySize);
  virtual unsigned long jwindowWidth(unsigned displaySize);
  virtual unsigned long jminWindowWidth();
  virtual unsigned long jmaxWindowWidth(unsigned displaySize);
  virtual unsigned long jwindowHeight(unsigned displaySize);
  virtual unsigned long jminWindowHeight();
  virtual unsigned long jmaxWindowHeight(unsigned displaySize);
  virtual const char* jallWindowDefinitionRecords(unsigned displaySize);
  virtual const char* jallWindowPositionFields();
  virtual void* jnextNonSFLRecord();
  virtual void* jpreviousNonSFLRecord();

protected:
  RecordNode* rec() const;
  IString fieldName_, helpName_, namedFieldName_, windowRecords_, windowFields_;
  IString date_;
};

// The record kinds: each holds the model object of its kind, which decides
// the answers.
class PLAT_EXPORT jDSPFRecord : public jRecordNode {
public:
  explicit jDSPFRecord(void* record);
};
class PLAT_EXPORT jSFLRecord : public jRecordNode {
public:
  explicit jSFLRecord(void* record);
};
class PLAT_EXPORT jSFLMSGRecord : public jRecordNode {
public:
  explicit jSFLMSGRecord(void* record);
};
class PLAT_EXPORT jabstractSFLCTLRecord : public jRecordNode {
public:
  explicit jabstractSFLCTLRecord(void* record);
};
class PLAT_EXPORT jSFLCTLRecord : public jabstractSFLCTLRecord {
public:
  explicit jSFLCTLRecord(void* record);
};
class PLAT_EXPORT jmessageSFLCTLRecord : public jabstractSFLCTLRecord {
public:
  explicit jmessageSFLCTLRecord(void* record);
};

class PLAT_EXPORT jFieldNode : public jAnyNodeWithDescription {
public:
  explicit jFieldNode(void* record);
  const char* jname() override;
  virtual int jisNamed();
  virtual void* jreference();
  virtual const char* jsampleText();
  virtual void* jindicators();
  virtual const char* jindicatorString();
  virtual void* jalias();
  virtual const char* jaliasAsString();
  virtual void* jparentRecord();
  virtual int jisVisible();
  virtual unsigned jlength();
  virtual unsigned jdlength();
  virtual unsigned jminLength();
  virtual unsigned jmaxLength();
  virtual int jevenLengthOnly();
  virtual unsigned jvarLength();
  virtual unsigned jdecimals();
  virtual unsigned jminDecimals();
  virtual unsigned jmaxDecimals();
  virtual const char* jlengthAsString();
  virtual unsigned jfieldType();
  virtual const char* jfieldTypeName(unsigned char kind);
  virtual int jisContinuedField();
  virtual int jisValidContinuedField();
  virtual int jisDBReferenceField();
  virtual int jisSourceReferenceField();
  virtual int jisGraphicField();
  virtual int jisUnnamedConstantField();
  virtual int jsupportsEditing();
  virtual const char* jshiftString();
  virtual unsigned jfieldShift();
  virtual unsigned jfieldUsage();
  virtual int joutputCapable();
  virtual unsigned jrow(unsigned displaySize);
  virtual unsigned jcolumn(unsigned displaySize);
  virtual int jrelativeRow();

protected:
  FieldNode* fld() const;
  FieldPosition position_;
  IString sample_, alias_, lengthText_, typeName_, shift_;
  static IString indicatorText_;
};

// The field kinds: each holds the model object of its kind.
class PLAT_EXPORT jNamedField : public jFieldNode {
public:
  explicit jNamedField(void* record);
};
class PLAT_EXPORT jReferenceField : public jNamedField {
public:
  explicit jReferenceField(void* record);
  const char* jreferencedRecord();
  const char* jreferencedField();
  int jreferencedLength();
  unsigned jreferencedType();
  const char* joriginalFieldTypeName(short code);
  int jisDLTCHK();
  int jisDLTEDT();

private:
  IString referencedRecord_, referencedField_, originalType_;
};
class PLAT_EXPORT jDBReferenceField : public jReferenceField {
public:
  explicit jDBReferenceField(void* record);
  const char* jDBLibrary();
  const char* jDBFile();
  // The file's REF keyword as the model reads it into copies of the two
  // texts; the buffers are read, never written.
  int jreferenceInfoFromREF(char* file, char* record);

private:
  IString library_, file_;
};
class PLAT_EXPORT jSourceReferenceField : public jReferenceField {
public:
  explicit jSourceReferenceField(void* record);
};
class PLAT_EXPORT jDateField : public jNamedField {
public:
  explicit jDateField(void* record);
};
class PLAT_EXPORT jTimeField : public jNamedField {
public:
  explicit jTimeField(void* record);
};
class PLAT_EXPORT jTimestampField : public jNamedField {
public:
  explicit jTimestampField(void* record);
};
class PLAT_EXPORT jMessageConstant : public jFieldNode {
public:
  explicit jMessageConstant(void* record);
  const char* jmessageString();

private:
  IString message_;
};
class PLAT_EXPORT jConstantField : public jFieldNode {
public:
  explicit jConstantField(void* record);
};
class PLAT_EXPORT jDateConstant : public jConstantField {
public:
  explicit jDateConstant(void* record);
  int jsystemDate();
};
// The message subfile's program-message-queue and message-key fields.
class PLAT_EXPORT jSFLPGMQField : public jFieldNode {
public:
  explicit jSFLPGMQField(void* record);
};
class PLAT_EXPORT jSFLMSGKEYField : public jFieldNode {
public:
  explicit jSFLMSGKEYField(void* record);
};

class PLAT_EXPORT jTextConstantNode : public jFieldNode {
public:
  explicit jTextConstantNode(void* record);
  const char* jasText();
  int jisPureDBCS();
  int jisHexdecimal();

private:
  IString asText_;
};

class PLAT_EXPORT jKeywordNode : public jAnyNode {
public:
  explicit jKeywordNode(void* record);
  unsigned jkeywordId();
  const char* jparmsAsString();
  const char* jindicatorString();
  int isConditioned();
  void* jgetFirstParm();
  unsigned jmapTokenToColor(unsigned token);
  unsigned jmapColorToToken(short code);
  unsigned jmapDspAtr(unsigned token);
  unsigned jmapDspAtrToToken(unsigned short bit);
  const char* jasText();
  void* jindicators();
  unsigned jdisplaySizeCondition();
  unsigned jcolorParm();
  unsigned jdspatrParm();
  unsigned jcolorSubParm();
  unsigned jdspatrSubParm();
  int jnumericParameter(unsigned n);
  const char* jparameterAsString(void* parameter, char* separator);
  void* jfindParameterByType(unsigned kind);
  void* jfindParameterByToken(unsigned token);
  void* jfindParameter(unsigned short n);
  void* jfindSubParameter(unsigned token, unsigned kind);

private:
  KeywordNode* kwd() const;
  IString parms_, asText_, parameter_;
  static IString indicatorText_;
};

class PLAT_EXPORT jGroupNode : public jAnyNodeWithComments {
public:
  explicit jGroupNode(void* record);
  int jisEmpty();
  unsigned jcommentLength() override;
  void* jfindRecord(void* record, unsigned n);
  // Counts the records the group gives by place.
  unsigned long jnumberOfRecords();
  const char* jrecordName(unsigned long n);
  void* jrecord(unsigned long n);
  void* jrecord(char* name);

private:
  GroupNode* grp() const;
  IString recordName_;
};

class PLAT_EXPORT jHelpNode : public jAnyNodeWithKeywords {
public:
  explicit jHelpNode(void* record);
  unsigned jhelpType();
  // The name of the given help type, kept in one text of the class.
  const char* jhelpTypeName(char type);
  void* jindicators();
  const char* jindicatorString();
  int jisConditionedOn(void* indicatorSet);
  int jisVisible(void* indicatorSet);
  // The help area's size in a display size (0 when it is no rectangle), and
  // the largest it may be there.
  unsigned jwidth(unsigned displaySize);
  unsigned jmaxWidth(unsigned displaySize);
  unsigned jheight(unsigned displaySize);
  unsigned jmaxHeight(unsigned displaySize);

private:
  HelpNode* help() const;
  static IString typeName_;
  static IString indicatorText_;
};

class PLAT_EXPORT jReferenceNode : public jAnyNode {
public:
  explicit jReferenceNode(void* record);
  const char* jlibrary();
  const char* jfile();
  const char* jrecord();
  const char* jfield();
  int jisSourceReference();

private:
  ReferenceNode* ref() const;
  IString library_, file_, record_, field_;
};

class PLAT_EXPORT jIndicatorSetNode : public jAnyNode {
public:
  explicit jIndicatorSetNode(void* record);
  int jisUsed();
  int jisCurrent();
  // The design's current indicator set and its first indicator.
  void* jcurrent();
  void* jgetFirstIndicator();
};

// Conditions: option indicators, display sizes.
class PLAT_EXPORT jIndicatorNode : public jAnyNode {
public:
  jIndicatorNode();
  jIndicatorNode(void* record, void* parent);
  virtual int jindType();
};
class PLAT_EXPORT jDSZIndicatorNode : public jIndicatorNode {
public:
  jDSZIndicatorNode(void* record, void* parent);
};
class PLAT_EXPORT jKwdDSZIndicatorNode : public jIndicatorNode {
public:
  jKwdDSZIndicatorNode(unsigned displaySize, void* parent);
  virtual jDisplaysizeIndicator jdisplaysizeIndicator();
};
class PLAT_EXPORT jConditionIndicatorNode : public jIndicatorNode {
public:
  jConditionIndicatorNode(void* record, void* parent);
};

// The comment lines of a node.
class PLAT_EXPORT jNodeComments : public jAnyNode {
public:
  jNodeComments(void* owner, void* firstComment);
  const char* jasString(unsigned line);
  using jAnyNode::jasString;
};

class PLAT_EXPORT jWebSettingsNode : public jAnyNode {
public:
  explicit jWebSettingsNode(void* record);
  // The wrapper's own model node object.
  void* jparentNode() override;
  int jisPermanent();
  unsigned jgetType();
  const char* jgetValue();

private:
  WebSettingsNode* web() const;
  IString value_;
};

class PLAT_EXPORT jAnyNodeSequence {
public:
  jAnyNodeSequence();
  jAnyNodeSequence(AnyNodeSequence* sequence, int owning);
  jAnyNodeSequence(const jAnyNodeSequence& other);
  jAnyNodeSequence& operator=(const jAnyNodeSequence&) = delete;
  virtual ~jAnyNodeSequence();
  virtual unsigned long jaddAsNext(void* element, unsigned long position);
  virtual unsigned long jaddAsLast(void* element);
  virtual void* jelementAt(unsigned long position);
  virtual unsigned long jnumberOfElements();

private:
  AnyNodeSequence* sequence_;
  int owning_;
};

class PLAT_EXPORT jKeywordSequence {
public:
  jKeywordSequence();
  explicit jKeywordSequence(void* sequence);
  jKeywordSequence(const jKeywordSequence&) = delete;
  jKeywordSequence& operator=(const jKeywordSequence&) = delete;
  virtual ~jKeywordSequence();
  KeywordSequence* getKS();
  unsigned long jaddAsNext(void* keyword, unsigned long position);
  unsigned long jaddAsLast(void* keyword);
  void* jelementAt(unsigned long position);
  unsigned long jnumberOfElements();

private:
  KeywordSequence* sequence_;
};

// A keyword parameter record, read as it is (not owned).
class PLAT_EXPORT jKeywordParm {
public:
  explicit jKeywordParm(void* parameter);
  virtual ~jKeywordParm();
  unsigned jParmType() const;
  unsigned jpartype() const;
  void* jnext() const;
  void* jsubParm() const;
  void* jinfo() const;

private:
  ND_Parm* parm_;
};

// The value part of a parameter record, read as each kind of value.
class PLAT_EXPORT jParmInfo {
public:
  explicit jParmInfo(void* value);
  virtual ~jParmInfo();
  uint16_t jgetKeyToken() const;
  uint16_t jgetParToken() const;
  uint8_t jgetBarcodeId() const;
  uint8_t jgetRelOper() const;
  uint8_t jgetEvent() const;
  uint8_t jgetKey() const;
  const char* jgetString() const;
  int16_t jgetNumber() const;
  int32_t jgetLnumber() const;
  float jgetFnumber() const;
  char jgetCharacter() const;

private:
  ND_ParmValue* value_;
};

class PLAT_EXPORT jDisplaysizeIndicator {
public:
  explicit jDisplaysizeIndicator(int size);
  virtual ~jDisplaysizeIndicator();
  int jdisplaySize() const;

private:
  int size_;
};

// The Java side's names of a keyword's display attributes and of an
// indicator set. The attributes travel as numbers (jdspatrParm) and an
// indicator set as its record, so neither wrapper keeps anything; the
// attribute value given is not kept either.
class PLAT_EXPORT jDisplayAttribute {
public:
  explicit jDisplayAttribute(long);
  virtual ~jDisplayAttribute();
};

class PLAT_EXPORT jIndicatorSet {
public:
  jIndicatorSet();
  virtual ~jIndicatorSet();
};

// The web settings of a node, in chain order.
class PLAT_EXPORT jWebSettingsSequence : public jAnyNodeSequence {
public:
  jWebSettingsSequence();
  // A new wrapper on the setting at that place (the caller deletes it).
  jWebSettingsNode* jelementAtC(unsigned long position);
};

struct jROW_COL {
  uint16_t row;
  uint16_t col;
};

class PLAT_EXPORT jRowCol : public RowCol {
public:
  jRowCol();
  jRowCol(uint16_t row, uint16_t col);
  explicit jRowCol(jROW_COL pair);
  virtual ~jRowCol();
  unsigned jrow() const;
  unsigned jcol() const;
};

class PLAT_EXPORT jFieldPosition : public FieldPosition {
public:
  explicit jFieldPosition(void* field);
  jFieldPosition();
  explicit jFieldPosition(const FieldPosition& position);
  ~jFieldPosition() override;
  void jpositionOf(void* field);
  jFieldPosition jDDSPosition(void* record) const;
  jFieldPosition jscreenPosition(void* record) const;
  unsigned jrow(unsigned displaySize) const;
  unsigned jcolumn(unsigned displaySize) const;
  class jFieldPositionInDisplaySize jinDisplaySize(unsigned displaySize);
  int jrelativeRow() const;
  int jrelativeColumn() const;
  int jisValid() const;
  int jisRelativeColumnPossible(void* record) const;
  void* jpreviousField() const;
  const char* jasString();

private:
  IString text_;
};

class PLAT_EXPORT jFieldPositionInDisplaySize : public FieldPositionInDisplaySize {
public:
  jFieldPositionInDisplaySize();
  jFieldPositionInDisplaySize(jRowCol pair, unsigned relativeRow, unsigned relativeCol);
  explicit jFieldPositionInDisplaySize(const FieldPositionInDisplaySize& value);
  ~jFieldPositionInDisplaySize() override;
  int jrelativeRow() const;
  int jrelativeCol() const;
  const char* jasString();

private:
  IString text_;
};

// Database names: the buffers handed to jparse are read, never written (no
// sizes come with them).
class PLAT_EXPORT jDBName : public DBName {
public:
  jDBName();
  explicit jDBName(const char* text);
  void jparse(char* alias, char* part1, char* part2, char* part3, char* part4);
};
class PLAT_EXPORT jDBFieldName : public DBFieldName {
public:
  jDBFieldName();
  explicit jDBFieldName(const char* text);
  void jparse(char* alias, char* part1, char* part2, char* part3, char* part4);
};

PLAT_EXPORT unsigned long j2IPosition(unsigned long position);
PLAT_EXPORT unsigned long I2jNumber(unsigned long number);
PLAT_EXPORT const char* is2cs(const IString& text);
// An indicator condition's text in DDS column form: each indicator as a
// blank or "N" and two digits, an OR as "O" in the place of the blank
// before it.
IString indicatorColumnForm(IString text);
