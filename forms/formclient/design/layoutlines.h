// The layout lines of a design page: the lines (screen rows, or printed
// lines in the order the records print, with page and line in page), the
// records on each line and the drawn pieces of the fields' texts. The design
// model owns the list; the page builds it at every layout and the area
// draws, hits and checks placements through it.
#pragma once

#include <string>
#include <vector>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "platform/win/exports.h"

class AnyNodeWithKeywords;
class GroupRecordNode;

// Construction and linking.
// A cleared line of the flags (page 1, line 1).
PLAT_TEST_EXPORT void initLine(ND_Line* line, uint16_t flags);
void initRecordItem(ND_LineRec* item, ND_Record* record);
// A cleared text item of the field text on the line, at the field's
// column in the display size shown plus the offset; its width is CNTFLD's
// when the field has one, else its length. An item that continues a field
// text (its `prevPart` set by the caller) takes the first piece's colour,
// attributes and width. A field without texts is given as `field`.
// The column the field is drawn at in the display size shown; a printer
// field read as "+n" prints n positions behind the one before it.
int drawnColumn(ND_Field* field);
void createText(ND_Text* text, ND_Line* line, ND_Fldtext* fieldText, short columnOffset, ND_Field* field = nullptr);
// Puts the text into the line's chain by column and keeps the line's
// record item of the field's record (found or appended) up to date.
PLAT_TEST_EXPORT void linkText(ND_Line* line, ND_Text* text);
// Takes the text out of its line and part chain; its record item's first
// and last text become the record's nearest other text on the line, or
// none.
PLAT_TEST_EXPORT void unlinkText(ND_Text* text);
// The text into the line's chain by column (an equal column after the
// texts there), and out of it again.
void insertItemByColumn(ND_Line* line, ND_Text* text);
void unlinkItem(ND_Text* text);
// The text item after the part chain's last.
void appendPart(ND_Text* first, ND_Text* part);
PLAT_TEST_EXPORT ND_LineRec* appendRecordItem(ND_Line* line, ND_Record* record);
ND_LineRec* prependRecordItem(ND_Line* line, ND_Record* record);
// A new line of the flags after the given one; the lines from it on are
// numbered again.
PLAT_TEST_EXPORT ND_Line* insertLineAfter(ND_Line* line, uint16_t flags);
// The lines from `from` on numbered after the one before: a new page starts
// at line 0 of the next page, a line printed over keeps the line before's
// place, any other is the next line of the same page.
void renumberLines(ND_Line* from);
// The line of the record at the line in page, reached from `from`: a
// printer file starts a new page when `from` is already below it (a
// display file goes back to it); every line passed gets an item of the
// record. The record's item on the line reached.
PLAT_TEST_EXPORT ND_LineRec* ensureLine(ND_Line*& from, ND_Record* record, short lineInPage, uint16_t flags,
                                        int printer);
// Takes the line out of its list (the first line's successor becomes the
// head) and frees it; the lines after it are numbered again.
PLAT_TEST_EXPORT void unlinkLine(ND_Line*& head, ND_Line* line);
// Frees the lines from `first` on with their record items and texts.
PLAT_TEST_EXPORT void freeLines(ND_Line* first);

// Queries.
PLAT_TEST_EXPORT ND_LineRec* findRecordItem(ND_Line* line, ND_Record* record);
PLAT_TEST_EXPORT ND_LineRec* recordItemAt(ND_Line* line, int index);
// Where a text item goes `lines` lines on: on a printed page the line that
// many lines from the text's (null past the list) and its record item,
// one with text first (the text's record's, else the line's first); on a
// screen the text's own line and its record's item there.
ND_Line* lineOfTextAndColumn(ND_Text* text, short lines, int printer, ND_LineRec** item = nullptr);
// The first line of the list with the line number (a page row), or null.
PLAT_TEST_EXPORT ND_Line* lineByNumber(ND_Line* first, int number);
// From the line, backwards (forwards) over the neighbouring lines that hold
// the record, up to the first of them on which the record has text; going
// forwards a line the record only spaces over, or a second line drawn item
// by item, is not passed. The line reached (the line itself when no
// neighbour holds the record).
PLAT_TEST_EXPORT ND_Line* recordBlockStart(ND_Line* line, ND_Record* record);
PLAT_TEST_EXPORT ND_Line* recordBlockEnd(ND_Line* line, ND_Record* record);
// The text item of the field text on the line, then on the lines before.
ND_Text* findTextOfFieldText(ND_Line* from, ND_Fldtext* fieldText);
ND_Text* itemOfFieldText(ND_Line* line, ND_Fldtext* fieldText);
// The first text item of the field on the line.
PLAT_TEST_EXPORT ND_Text* itemOfField(ND_Line* line, ND_Field* field);
ND_Field* fieldOfItem(const ND_Text* text);
// The field of a design object: a field itself, a text item its field;
// null for anything else.
PLAT_TEST_EXPORT ND_Field* QryFldFromObj(void* object);
// The next text item of the line, else the first of the next line that
// has one.
PLAT_TEST_EXPORT ND_Text* nextItemInReadingOrder(ND_Text* text);
// The cells the field's text items cover from `first` on: the smallest
// row and column and the largest row and last column (rows are line
// numbers); a continued-entry field covers ceil(length / width) rows from
// its first line. 0 when the field has no text item.
struct LineBounds {
  int top = 0, left = 0, bottom = 0, right = 0;
};
PLAT_TEST_EXPORT int fieldBounds(ND_Line* first, ND_Field* field, LineBounds& bounds);
// The row a printer record shows on the line: the line number for a
// relatively spaced record, else the line in page.
int printedRow(ND_Line* line, ND_Record* record);
// The indicator set the record's entry in the design model's group is
// drawn with, while conditioning is on; else null.
ND_IndSet* entryIndicatorSet(ND_Record* record);

// Keywords in effect.
// The keyword is live (not deleted, kept for its undo) and, with a record
// entry given (one of the group's), its condition holds under the entry's
// indicator set.
int keywordApplies(ND_Keyword* keyword, GroupRecordNode* entry);
// The chain's first keyword of the token that applies; null for none.
ND_Keyword* keywordInEffect(ND_Keyword* chain, tokens token, GroupRecordNode* entry);
// The spacing keyword of the token an edit of the lines changes: the one
// in effect, else the first live one (the edit makes it hold always).
ND_Keyword* spacingKeywordToEdit(ND_Keyword* chain, tokens token, GroupRecordNode* entry);

// Printer spacing keywords.
// Sets a spacing keyword's number of lines (at most 255) as one undo step;
// a keyword that does not hold under the current record's indicator set
// loses its indicator condition.
void setSpacingKeyword(ND_Keyword* keyword, int lines);
// A new keyword of the node with the token and its number of lines; null
// when it could not be made.
ND_Keyword* createKeywordWithValue(AnyNodeWithKeywords& node, tokens token, int value);
// The keyword in the slot (null for none) set to the value, or a new one
// with the token made for it and put in the slot.
void setSpacingSlot(AnyNodeWithKeywords& node, ND_Keyword*& slot, tokens token, int value);
// The keyword in the slot dropped; the slot is cleared.
PLAT_TEST_EXPORT void deleteKeywordSlot(AnyNodeWithKeywords& node, ND_Keyword*& slot);
// The node's skip and space keywords before (SKIPB, SPACEB) or after
// (SKIPA, SPACEA) its output, worked out from the lines from `from` to
// `to`: a space within a page, a skip where the lines go on to the next
// page. The slots are the node's keywords (null for none); they are
// created, set or dropped. The line the walk ended at.
PLAT_TEST_EXPORT ND_Line* spacingBefore(AnyNodeWithKeywords& node, ND_Line* from, ND_Line* to, ND_Keyword*& skip,
                                        ND_Keyword*& space);
PLAT_TEST_EXPORT ND_Line* spacingAfter(AnyNodeWithKeywords& node, ND_Line* from, ND_Line* to, ND_Keyword*& skip,
                                       ND_Keyword*& space);

// Window frames.
// A window or subfile control record's sizes on each display size: the
// window's rows and columns and the subfile page (the record's noted
// SFLPAG). A size's 0 is taken from the file's default display size.
struct WindowGeometry {
  short rows[2] = {0, 0};
  short columns[2] = {0, 0};
  short page[2] = {0, 0};
};
void windowGeometry(ND_Record* record, WindowGeometry& geometry);
// A window's border: its colour code, display attributes and eight border
// characters (empty: drawn as lines).
struct WindowBorderLook {
  short color = 1;
  unsigned short attributes = 0;
  std::string chars;
};
// One of its titles: colour, attributes, text (at most 131 characters) and
// where it stands (*BOTTOM, *LEFT, *RIGHT; else top and centred).
struct WindowTitleLook {
  short color = 0;
  unsigned short attributes = 0;
  std::string text;
  bool bottom = false, left = false, centre = false, right = false;
};
// The WDWTITLE keywords of the chain in effect for the entry (every one
// without an entry), each with its parts, added to the titles.
void windowTitleParts(ND_Keyword* chain, ND_Record* record, GroupRecordNode* entry,
                      std::vector<WindowTitleLook>& titles);
// How a window's frame and titles are drawn: the border blue and its
// WDWBORDER values from the file's chain, then the record's (which win);
// the titles from both chains (none looked up with `skipLookups`). A title with a
// colour or attributes of its own gets a blank either side; one without
// takes the border's. Border characters nobody set are "...:::.:" unless
// the display is emulated.
void windowDecoration(ND_Record* record, ND_Keyword* recordKeywords, ND_Keyword* fileKeywords, int skipLookups,
                      GroupRecordNode* entry, WindowBorderLook& border, std::vector<WindowTitleLook>& titles);
