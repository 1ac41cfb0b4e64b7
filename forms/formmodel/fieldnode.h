// The node class of a field: kind, usage, shift, length and decimals, its
// edit keywords, alias, conditions and key, and its creation in a record.
#pragma once

#include <string>

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/fieldposition.h"
#include "platform/win/exports.h"

class ConditionIndicatorNode;

namespace fieldkind {
// Kinds whose length is the displayed length; kinds with decimal positions.
inline bool date(unsigned k) { return k >= FT_DATE && k <= FT_TIMESTAMP; }
inline bool decimal(unsigned k) { return k >= FT_ZONED && k <= FT_BINARY; }
}  // namespace fieldkind

class KeywordNode;
class ReferenceNode;

class PLAT_EXPORT FieldNode : public AnyNodeWithDescription {
 public:
  explicit FieldNode(ND_Field* field, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                     int autoDelete = 0);
  ~FieldNode() override;

  operator ND_Field*() const { return field(); }
  short nodeType() override { return NT_FIELD; }
  IString name() override;
  anynode* parentNode() override;
  ND_Comment* cmtPtr() override;
  void setCmtPtr(ND_Comment* first) override;
  void setDescription(IString& text, int notify) override;
  void afterChangeKeyword(ND_Keyword* keyword) override;
  void afterDeleteKeyword(ND_Keyword* keyword) override;
  void afterCreateKeyword(ND_Keyword* keyword) override;

  // Throws (MessageException-like IException with the message number) when
  // the record cannot take a field.
  virtual void checkPlacement(ND_Record* record);
  virtual int isNamed();
  virtual ConditionIndicatorNode* indicators();
  virtual KeywordNode* alias();
  virtual IString aliasAsString();
  virtual ND_Record* parentRecord();
  virtual int extractionInProgress();
  virtual int isVisible();
  virtual int isShowable();
  virtual unsigned length();
  virtual void setLength(unsigned n);
  virtual unsigned minLength();
  virtual unsigned maxLength();
  virtual int evenLengthOnly();
  virtual unsigned decimals();
  virtual void setDecimals(unsigned n, int notify);
  virtual unsigned minDecimals() { return 0; }
  virtual unsigned maxDecimals();
  virtual short validateDecimalPos(short asked, short limit);
  virtual int isContinuedField();
  virtual int isValidContinuedField();
  virtual int isDBReferenceField();
  virtual int isSourceReferenceField();
  virtual int isGraphicField();
  virtual int isUnnamedConstantField() { return fieldType() < FT_CHARACTER ? 1 : 0; }
  virtual int supportsEditing();
  virtual char fieldShift();
  virtual char fieldUsage();
  virtual int outputCapable();
  virtual void setUsage(char usage);
  virtual unsigned row(unsigned displaySize);
  virtual unsigned column(unsigned displaySize);
  virtual unsigned initialRow(unsigned short displaySize);
  virtual int setInitialRow(unsigned row);
  virtual int relativeRow();
  virtual ND_Keyword* EDTCDE(char* code, char* extra);
  virtual void deleteEditKeywords();
  virtual void setEDTCDE(char code, char extra);
  virtual void setEDTWRD(const char* text);
  virtual void setEDTMSK(const char* text);
  virtual ND_Key* key();
  virtual int isKeyed() { return key() ? 1 : 0; }
  virtual ND_Key* makeKeyed();
  virtual ND_Keyword* deleteAndFind(tokens drop, tokens keep);
  // What the field refers to (a new node the caller deletes), or null.
  virtual ReferenceNode* reference();
  // Makes the node's reference record the field's (null: none); 1.
  virtual int setReference(ReferenceNode* reference);
  // The fewest columns the field may be drawn in: its displayed length for
  // the kinds whose length is fixed (date, time and timestamp fields, the
  // date, time, user, system-name, message and page-number constants),
  // else its least length.
  virtual unsigned minDisplaySize();
  // The length as the details view shows it: "7", or "9,2" for a numeric
  // field with decimal positions.
  virtual IString lengthAsString();
  // The keyboard shift (or data type) letter as a text; empty when blank.
  virtual IString shiftString();
  // The sample value edited as the field would show it: `kind` 1 with the
  // edit code and modifier, 2 with the edit word (quoted or not). `out`
  // points at the example, kept by the node until its next call (empty
  // when the edit cannot be applied); the result is the example's length,
  // negative then.
  virtual int updateEditExample(short kind, const char* sample, const char* editWord, char code, char modifier,
                                const char** out);
  // Keywords that do not fit the field's record kind, usage, kind and shift
  // are logically deleted and marked stripped; restoring brings back the
  // stripped ones that fit again.
  virtual int stripInvalidKeywords(int, int notify);
  virtual int restoreValidKeywords(int, int notify);
  // The name of a kind in the designer's strings; empty above 19.
  virtual IString fieldTypeName(FldTypes kind);
  // The first sample text, else one blank.
  virtual IString sampleText();
  virtual const FieldPosition& position();
  virtual FieldPosition duplicatePosition() { return position(); }
  virtual int samePosition(const FieldPosition& other);
  // Rows and columns of both display sizes, the relative column of a
  // printer field; the field takes its place in the display order.
  virtual void setPosition(const FieldPosition& where, int notify);
  // The row (column) of one display size (0 primary, 1 secondary); the
  // move is announced (change 1057) when `notify` is set.
  virtual void setRow(unsigned row, unsigned short displaySize, int notify);
  virtual void setColumn(unsigned column, unsigned short displaySize, int notify);

  // The kind; 19 for a double-byte shift (J, O, E, G).
  unsigned fieldType();
  unsigned varLength();
  unsigned maxCharLength(unsigned hidden, unsigned database);
  // Makes the field record in `record` (after checkPlacement).
  ND_Field* createFieldNode(ND_Record* record, FldTypes kind, char usage, char shift, short length, short decimals);
  // The same, then placed (display and printer files).
  ND_Field* createFieldNode(ND_Record* record, FldTypes kind, const FieldPosition& where, char usage, char shift,
                            short length, short decimals);

 protected:
  ND_Field* field() const { return reinterpret_cast<ND_Field*>(pnode()); }
  void refreshDisplayLength();
  // The display length and the samples (all but the user's own) made again
  // for the field's length, decimals, usage and edit keywords.
  void remakeSamples();
  // The quoted text as a parameter of the keyword, created or replaced.
  void setQuotedParameter(ND_Keyword* keyword, par_type kind, const char* text);
  // The field's sample text made when it has none, or made anew from the
  // field's attributes.
  void createFieldTextChain();
  void updateFieldTextChain();

 private:
  ConditionIndicatorNode* cachedIndicators = nullptr;
  FieldPosition* cachedPosition = nullptr;
  std::string editExample_;
};
