// Help specifications of display records and their help areas: where the
// help comes from (a help record, a document or a panel group) and which part
// of the screen it covers on each display size, as HLPARA keywords.
#pragma once

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/formmodel.h"
#include "platform/win/exports.h"

class KeywordNode;
class IndicatorNode;

// Help-area kinds.
enum hlpara_typ : uint8_t { HLPARA_RECT = 0, HLPARA_RCD = 1, HLPARA_NONE = 2, HLPARA_FLD = 3, HLPARA_CNST = 4 };

// A help area for both display sizes, read from the keywords, changed and
// written back.
class PLAT_EXPORT HelpArea {
 public:
  enum Flags : uint8_t { kOneArea = 0x01, kStrayKeyword = 0x02, kNoKeyword = 0x04 };
  HelpArea();                       // *RCD on both sizes, one area
  explicit HelpArea(const RECTRC& rect);  // the rectangle on both sizes, one area
  virtual ~HelpArea() = default;
  void setType(hlpara_typ kind) { areaKind[0] = areaKind[1] = kind; }
  // Writes the area back as the specification's HLPARA keywords.
  int setKeywords(ND_Help* help, int create);

  uint8_t areaKind[2] = {HLPARA_RCD, HLPARA_RCD};
  RECTRC areaRect[2] = {};
  char areaField[2][ND_NAME_LEN] = {};
  uint16_t areaNumber[2] = {1, 1};
  int32_t areaHasNumber[2] = {0, 0};
  uint8_t areaFlags = kOneArea;
  uint16_t sizeCount = 1;
};

void QryHlpAraRect(ND_Keyword* keyword, RECTRC* rect);
void SetHlpAraRect(ND_Keyword* keyword, RECTRC* rect);
void QryHlpAraKwd(ND_Help* help, unsigned short size, hlpara_typ* kind, RECTRC* rect, char* fieldName,
                  unsigned short* number, int* hasNumber);
PLAT_EXPORT void QryHlpAraKwds(ND_Help* help, HelpArea* area);
// The help specification's help keyword (HLPRCD, HLPDOC or HLPPNLGRP), or
// null.
PLAT_EXPORT ND_Keyword* QryHlpTxtKwdPtr(ND_Help* help);
// The rectangle of one size in screen coordinates; 0 when that area is no
// rectangle.
PLAT_EXPORT int QryHlpRectRC(ND_Help* help, unsigned short size, RECTRC* rect);
// 0 when a mapped value falls below 1.
PLAT_TEST_EXPORT int MapWdwRectRC(_wdw_info_* window, RECTRC* in, RECTRC* out, int toScreen);
int MapWdwHlps(PMINFO* context, ND_Record* record, _wdw_info_* windows, int toScreen);
PLAT_TEST_EXPORT int VfyHlpSLNOPos(RECTRC* rect, short startLine);
PLAT_TEST_EXPORT int VfyHlpWdwErrPos(RECTRC* rect, _wdw_info_* window);
PLAT_TEST_EXPORT int VfyHlpWdwWrnPos(RECTRC* rect, _wdw_info_* window);
// The help body rules of a rectangle on display size `size`: 0 good, 4 off
// the display, 5 one area of both sizes beyond the smaller one.
PLAT_TEST_EXPORT int VfyHlpBdyPos(RECTRC* rect, int oneArea, unsigned short size, unsigned short defaultSize,
                                  _wdw_info_* window);
void VfyHlpAraDsz(ND_File* file, ND_Help* help);
// Deletes the keyword; one unconditioned keyword then serves both sizes.
// The index of the slot refilled.
PLAT_TEST_EXPORT int DltHSpecKwd(ND_File* file, ND_Help* help, ND_Keyword* keyword);
PLAT_TEST_EXPORT int HlpTypeConflict(ND_File* file, hlp_typ kind, ND_Help* except);

class PLAT_EXPORT HelpNode : public AnyNodeWithKeywords {
 public:
  explicit HelpNode(ND_Help* help, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
  // New specifications in the record: the whole record, a rectangle on both
  // sizes, or a field's area. Throw the designer's message when the record
  // may have no help.
  explicit HelpNode(ND_Record* record, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                    int autoDelete = 0);
  HelpNode(RECTRC rect, ND_Record* record, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
           int autoDelete = 0);
  HelpNode(ND_Field* field, ND_Record* record, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
           int autoDelete = 0);
  ~HelpNode() override;

  operator ND_Help*() const { return help; }
  short nodeType() override { return NT_HELP; }
  IString name() override;
  anynode* parentNode() override { return help ? static_cast<anynode*>(help->helpOwner) : nullptr; }
  anynode* pnode() const override { return reinterpret_cast<anynode*>(help); }
  ND_Comment* cmtPtr() override { return help ? help->helpCmt : nullptr; }
  void setCmtPtr(ND_Comment* first) override {
    if (help) help->helpCmt = first;
  }
  hlp_typ helpType() const { return static_cast<hlp_typ>(help->helpKind); }

  int SetHelpAreaKwds(HelpArea* area, int create);
  int SetHelpAreaKwdParameters(ND_Keyword* keyword, unsigned short size, HelpArea* area);
  void setHelp(int same, short rows, short columns, short width, short height);
  void setHeight(long height, unsigned short size);
  void setWidth(long width, unsigned short size);
  // The help area's current size in a display size; 0 when it is no
  // rectangle there.
  long height(unsigned short size);
  long width(unsigned short size);
  static unsigned short maxHeight(unsigned short wide) { return wide ? 27 : 24; }
  static unsigned short maxWidth(unsigned short wide) { return wide ? 132 : 80; }
  IndicatorNode* indicators();
  int isConditionedOn(ND_IndSet* set);
  int isVisible(ND_IndSet* set);
  static const char* helpTypeName(hlp_typ kind);
  // Checks a specification pasted into the file; 0 when it may not stay.
  virtual int verifyPaste(ND_File* file);
  // Refuses help under a record that may have none (printer and physical
  // files, subfile and message-subfile records) with the designer's
  // message exception.
  static void checkMayHaveHelp(ND_File* file, const ND_Record* record);

 private:
  void create(ND_Record* record, HelpArea& area);
  int positionsAcceptable(HelpArea& area);

  KeywordNode* helpKeyword = nullptr;
  ND_Help* help;
};
