// kwdtbl: where each DDS keyword (or one value of a keyword with a choice of
// values) may be used: kind of file, level, record type, field usage, field
// kind and keyboard shift, with the keyword list's category, the conditioning
// flags, the properties page that edits it and its help panels. The keyword
// list offers the rows that fit the node in hand; StripOldKwds removes the
// keywords that no longer fit a changed field.
#pragma once

#include <stdint.h>

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KWDROW {
  uint8_t fileKinds;      /* 1 display, 2 printer, 4 physical, 8 logical */
  uint8_t levels;         /* 1 file, 2 record, 4 field, 8 key field, 16 join, 32 select/omit, 64 help */
  uint8_t usages;         /* 1 I, 2 O (and blank in display and printer files), 4 B, 8 H, 16 M, 32 P */
  uint16_t recordTypes;   /* 16 RECORD (64 flagged), 1 SFL, 2 SFLCTL, 4 SFLMSG, 8 USRDFN, 32 MNUBAR */
  uint32_t dataTypes;     /* one bit per field kind (kwdKindBit) */
  uint16_t shifts;        /* one bit per keyboard shift (kwdShiftBit); 0: not tested */
  char fileCategory;      /* category letters of the keyword list; '0' none */
  char recordCategory;
  char fieldCategory;
  uint8_t flags;          /* kwdrow_flags */
  uint16_t token;
  uint16_t valueToken;    /* for a row of one value of the keyword; else 0 */
  uint32_t page;          /* properties page that edits it on its owner; 0 a notebook of its own */
  uint16_t displayHelp;
  uint16_t printerHelp;
} KWDROW;

enum kwdrow_flags {
  KWR_INDICATORS = 0x01,  /* can be conditioned by option indicators */
  KWR_DSPSIZ = 0x02,      /* can be conditioned by a display size */
  KWR_SHOW_PARMS = 0x04,
  KWR_HELP_TITLE = 0x08,
  KWR_GROUP = 0x10,       /* a family chosen in a dialog (">>>"), or the unknown keywords */
  KWR_NEVER_OFFERED = 0x20
};

PLAT_EXPORT extern const KWDROW kwdtbl[];
PLAT_EXPORT extern const uint32_t NKWDS;

/* Bit of a field kind (FldTypes 0-19) and of a keyboard shift. */
PLAT_TEST_EXPORT uint32_t kwdKindBit(unsigned kind);
/* Bit of the record's type (16 RECORD, 64 a RECORD with the record flag
 * 0x10, 1 SFL, 2 SFLCTL, 4 SFLMSG, 8 USRDFN, 32 MNUBAR); every bit for no
 * record or another type. */
PLAT_TEST_EXPORT uint16_t kwdRecordBit(const ND_Record* record);
/* Bit of a field's usage (I 1, O 2, B 4, H 8, M 16, P 32, any other 4); a
 * field named "*..." (a system constant) counts as output. */
uint8_t kwdUsageBit(char usage, const char* fieldName);
PLAT_TEST_EXPORT uint16_t kwdShiftBit(char shift, unsigned kind);
/* The data-type code (FldTypes) of a field: its kind, or for a field of a
 * database file, whose scanner leaves the kind at 0, the type its data code
 * and data-type letter give. */
PLAT_EXPORT unsigned kwdFieldType(const ND_Field* field);
/* The help panel of a keyword in the open file's kind (display or printer
 * file; 0 for the others and for a keyword the table does not know): the
 * row of its value when its rows are by value. */
PLAT_EXPORT uint16_t kwdHelpId(ND_File* file, const ND_Keyword* keyword);
/* A choice field (SNGCHCFLD, MLTCHCFLD, PSHBTNFLD), and the first named
 * field of a menu-bar record. */
PLAT_EXPORT int QryIsChoiceFld(const ND_Field* field);
PLAT_EXPORT int QryFirstMenuFld(const ND_Field* field);

/* Removes the field's keywords that do not apply to a field of the usage,
 * kind and keyboard shift; with `ask`, the user is asked first (message
 * 24222) and an answer other than yes removes nothing and gives 1. */
PLAT_TEST_EXPORT int StripOldKwds(ND_Field* field, char usage, unsigned short kind, char shift, int ask);

#ifdef __cplusplus
}

#include <string>
#include <vector>

// What the keyword list offers for a node: the applicable rows the node
// does not carry yet, and the group rows.
struct KeywordListItem {
  std::string text;        // "CHECK(ME)", "CAnn/CFnn>>>", "EDTCDE"
  std::string name;        // the keyword's name
  uint16_t token = 0;
  uint16_t valueToken = 0;
  uint32_t page = 0;
  uint16_t helpId = 0;
  bool showParms = false;
};
// What a keyword is checked against on one display size of the file: the
// size (name, whether and how it is defined, rows, columns), the limits the
// checker starts from and the record's window there.
struct KeywordSizeContext {
  static constexpr uint16_t noLimit = 32000;
  std::string name;
  uint16_t defined = 0, rows = 0, columns = 0;
  uint16_t limits[5] = {noLimit, noLimit, noLimit, noLimit, noLimit};
  std::string windowText;   // the record whose window this one refers to
  uint8_t windowFlags = 0;  // the window bits (wdw_flags) 0-3, 5 and 6
  int16_t startLine = 0, startPos = 0, lines = 0, positions = 0;
};
// The node in hand (a file, or a record, or a field, help specification,
// key field or join of a record), the selected category ('X' for all) and
// what its keywords are checked against.
struct KeywordListContext {
  ND_File* file = nullptr;
  ND_Record* record = nullptr;
  ND_Field* field = nullptr;
  char category = 'X';
  ND_Help* help = nullptr;
  ND_Key* key = nullptr;
  ND_Join* join = nullptr;
  uint8_t recordFlags = 0;  // the record's rec_flags_c
  KeywordSizeContext sizes[2];
};
// The rows of the keyword list for the context. The shared table is only
// read: what depends on the context (the flags of HLPTITLE) is decided on a
// copy of the row.
PLAT_EXPORT std::vector<KeywordListItem> FilterKeywordList(const KeywordListContext& context);
#endif
