// The node class of one keyword: its parameters, its conditioning, its text
// and its place among its owner's keywords.
#pragma once

#include <cstring>
#include <string>

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/formmodel.h"
#include "platform/win/exports.h"

class IndicatorNode;

// The 8-bit codes of parameters of kind 92 (command keys), 91 (mouse
// events) and 13 (relational operators), as the keyword's vocabulary
// numbers its values.
enum command_keys : uint8_t {};
enum mouse_events : uint8_t {};
enum rel_ops : uint8_t {};

// The text of a text parameter as stored (quotes included); "" for another.
inline std::string parameterText(const ND_Parm* p) {
  if (!p || !QryParmIsText(p)) return std::string();
  return std::string(p->parmValue.text, p->parmTextLength ? p->parmTextLength : std::strlen(p->parmValue.text));
}

// A window title as the design page draws it: colour and attributes, the
// text (or a run of "P" standing for the program field that supplies it)
// and where it stands on the border.
struct _wdw_ttl_ {
  short color = 0;
  unsigned short attributes = 0;
  char text[132] = {};
  char fieldName[14] = {};
  int fromField = 0;
  int top = 0;
  int bottom = 0;
  int left = 0;
  int center = 0;
  int right = 0;
};

// A window border (or a menu-bar separator, which uses the first character).
struct _wdw_bdr_ {
  short color = 0;
  unsigned short attributes = 0;
  char chars[8] = {};
};

class PLAT_EXPORT KeywordNode : public AnyNode {
 public:
  enum DisplaySize : uint8_t { kFirstSize = 0, kSecondSize = 1, kAllSizes = 2 };

  explicit KeywordNode(ND_Keyword* keyword, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                       int autoDelete = 0);
  KeywordNode(const KeywordNode& other);
  ~KeywordNode() override;

  int moveAfter(anynode* after, int notify) override;
  short nodeType() override { return NT_KEYWORD; }
  IString name() override;
  anynode* parentNode() override;
  anynode* pnode() const override { return reinterpret_cast<anynode*>(keyword); }
  operator ND_Keyword*() const { return keyword; }
  tokens keywordId() const { return static_cast<tokens>(keyword->token); }

  // Parameters (null when nothing matches).
  ND_Parm* findParameter(unsigned short n);
  ND_Parm* findParameter(tokens token);
  ND_Parm* findParameterOfKind(par_type kind);
  ND_Parm* findSubParameter(tokens token, par_type kind);
  short numericParameter(unsigned n);

  ND_Parm* createParameter(par_type kind, parminfo value, unsigned short position);
  ND_Parm* createParameter(par_type kind, short number, unsigned short position);
  ND_Parm* createParameter(par_type kind, const char* text, unsigned short position);
  ND_Parm* createParameter(tokens token, unsigned short position, int key);
  ND_Parm* createSubParameter(ND_Parm* parent, par_type kind, parminfo value, unsigned short position);
  ND_Parm* createSubParameter(ND_Parm* parent, tokens token, unsigned short position);
  ND_Parm* createSubParameter(ND_Parm* parent, par_type kind, const char* text, unsigned short position);
  // A command-key parameter (kind 92).
  ND_Parm* createParameter(command_keys key, unsigned short position);
  // A program-to-system field parameter ("&NAME"); the keyword's record gets
  // the field (3 digits, zoned, data type S, usage P) when it has none.
  ND_Parm* createPFieldParameter(const char* fieldName, unsigned short position);

  void deleteParameter(ND_Parm* parm, int notify);
  void deleteParameter(unsigned short n, int notify);
  void deleteParameter(tokens token, int notify);
  // The first parameter of the kind (par_type is a byte: named apart from
  // the place form above).
  void deleteParameterOfKind(par_type kind, int notify);
  void stripParameters();

  // 1 when something was changed or created.
  int replaceParameter(ND_Parm* parm, tokens token, int notify);
  int replaceParameterKeyToken(ND_Parm* parm, tokens token, int notify);
  int replaceParameter(ND_Parm* parm, short number, int notify);
  int replaceParameter(ND_Parm* parm, long number, int notify);
  int replaceParameter(ND_Parm* parm, float number, int notify);
  int replaceParameter(ND_Parm* parm, mouse_events event, int notify);
  int replaceParameter(ND_Parm* parm, command_keys key, int notify);
  int replaceParameterRelOper(ND_Parm* parm, rel_ops op, int notify);
  int replaceParameter(short number, par_type kind, int notify);
  int replaceParameter(const char* text, par_type kind, int notify);
  // The text of the given parameter.
  int replaceParameter(ND_Parm* parm, const char* text, int notify);
  // The text of the index-th parameter (from 1) when it is a text. Named
  // apart from the kind form above, which an enum argument would otherwise
  // miss for this one.
  int replaceParameterAt(const char* text, int index, int notify);
  // The name and text of an UNKNOWN keyword, kept as its first two
  // parameters.
  void setUnknownKeyword(const IString& keywordName, const IString& text);
  // REF: the referenced file (its library and name as one qualified text)
  // and the record format, which goes when the text is empty; a file-level
  // REF also names the file the fields refer to. Announces when notify.
  void changeREFParameter(const IString& fileName, const IString& record, int notify);

  // Conditioning.
  IndicatorNode* indicators();
  void setIndicators(IndicatorNode* node);
  void removeIndicators();
  int isConditionable(int* byIndicators, int* byDisplaySize);
  int isConditionedOn(ND_IndSet* set);
  DisplaySize displaySizeCondition();
  void setDisplaySizeCondition(DisplaySize size);

  // Display attributes and colours: one bit per DSPATR value, colour codes
  // 1-7 and 14 for the colour tokens; -3 stands for no colour.
  static unsigned short mapDspAtr(tokens token);
  static tokens mapDspAtrToToken(unsigned short bit);
  static short mapTokenToColor(tokens token);
  // WHT in a display file, BLK in any other file for code 7.
  static tokens mapColorToToken(short code);
  unsigned short dspatrParm();
  int setDspatrParm(unsigned short bits);
  unsigned short dspatrSubParm();
  void setDspatrSubParm(unsigned short bits);
  short colorParm();
  void setColorParm(short code);
  tokens colorSubParm();
  void setColorSubParm(tokens token);
  // The title and border settings of a WDWTITLE, WDWBORDER or MNUBARSEP
  // keyword; the record gives the length of a title's program field.
  void windowTitleInfo(_wdw_ttl_& title, ND_Record* record);
  void windowBorderInfo(_wdw_bdr_& border);
  // Rewrite the keyword's parameters from a title or border: its text or
  // program field (*TEXT), colour (*COLOR), attributes (*DSPATR),
  // alignment and placement; its own characters (*CHAR) when the first is
  // not 0.
  void setWindowTitleInfo(const _wdw_ttl_& title);
  void setWindowBorderInfo(const _wdw_bdr_& border);
  // The parser behind both: every output may be null; a seen flag that is
  // given makes the first occurrence of its value win. The last parameter
  // taken, or null.
  struct SubparmSeen {
    int* alignment = nullptr;
    int* vertical = nullptr;
    int* color = nullptr;
    int* attributes = nullptr;
    int* characters = nullptr;
    int* text = nullptr;
  };
  ND_Parm* getSubparms(short* color, unsigned short* attributes, char* border, char* text, char* fieldName,
                       int* bottom, int* top, int* left, int* center, int* right, ND_Record* record,
                       const SubparmSeen& seen);

  IString parmsAsString();
  IString parameterAsString(ND_Parm* parm, IString* library);
  IString asText();
  int isDeletable();
  // Moves the record's fields and help areas when its start line changes.
  void applySLNO(short newStartLine);
  // What the owner hears of a change of this keyword: 1049 for ALIAS, 1081
  // for DESCEND, 1072 for the keywords its views show, else 0.
  changeid::Id ownerChange();
  // Announces a change of this keyword to its owner as ownerChange() says.
  void notifyParent();
  int getxmlRef() const { return xmlRef_; }

 private:
  void changeOwner();
  void announceChange();
  // An 8-bit code into the parameter; 0 without one or when it is the same.
  int replaceCode(ND_Parm* parm, uint8_t code, int notify);
  const KWDTBL* tableEntry();

  IndicatorNode* cachedIndicators = nullptr;
  ND_Keyword* keyword;
};
