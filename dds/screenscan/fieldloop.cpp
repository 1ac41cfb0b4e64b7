// The field statements of a display record: classifying each statement
// (named field, constant, secondary location), building and chaining the
// field nodes, and handing on their positional entries and keyword areas.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/displayscan.h"
#include "forms/formworkspace/formworkspace.h"

namespace dspscan {
namespace {

// The source-reader mode without a host to resolve references.
constexpr int kModeReadingOptions = 3;

enum class StatementKind { EndOfSource, Named, Constant, SecondaryLocation };

// May move the scan on to a later statement: ScanInd gets SrcPtr by address, so callers must read
// SrcPtr and TmpSrcRec again afterwards. The caller has already dealt with column 17 and with
// statements blank from column 19 on.
StatementKind classify() {
  if (!blank(scanRun.TmpSrcRec, kColAndOr, 10) && at(scanRun.TmpSrcRec, kColCond) != '*' && !scanRun.CurIndPtr) {
    int error = 0;
    int more = 0;
    scanRun.CurIndPtr = ScanInd(&scanRun.SrcPtr, &error, &more);
    // The cached text has to follow SrcPtr at once, since the column tests below read it. It
    // becomes null when the conditioning ran to the end of the source.
    scanRun.TmpSrcRec = scanRun.SrcPtr ? scanRun.SrcPtr->text : nullptr;
    if (!scanRun.SrcPtr) return StatementKind::EndOfSource;
  }
  const bool starred = at(scanRun.TmpSrcRec, kColCond) == '*';
  // A blank name with an asterisk in column 9 is a secondary location even when columns 39-44 are
  // blank, so the missing location is reported later. A statement with neither name, location nor
  // asterisk falls through to Named and meets the name check there.
  if (blank(scanRun.TmpSrcRec, kColName, 10) && (!blank(scanRun.TmpSrcRec, kColLine, 6) || starred))
    return starred ? StatementKind::SecondaryLocation : StatementKind::Constant;
  if (starred) report(ddsmsg::kMsgDspsizCondNotAllowed, kColCond, 8, scanRun.SrcPtr->lineNumber);
  return StatementKind::Named;
}

// A new field node chained at the field link and made current.
ND_Field* startField() {
  // The node is zero-filled, so entries not set later read as 0 or empty. prev must be taken from
  // CurFldPtr before that pointer moves on to the new node.
  auto* field = newNode<ND_Field>(NT_FIELD);
  *gScan.fieldLink = field;
  field->prev = scanRun.CurFldPtr;
  scanRun.CurFldPtr = field;
  field->fieldRecord = scanRun.CurRecPtr;
  gScan.fieldLink = &field->next;
  TakeComments(&field->fieldComments);
  ddstext::copyLineNumberText(field->linenum, scanRun.SrcPtr->lineNumber);
  return field;
}

// Also clears the bit, so it fits only where inError is the whole verdict so far. Errors found by
// other checks must be flagged after this call, or they would be lost.
void setErrorBit(ND_Field* field, int inError) {
  if (inError)
    field->nodeFlags |= ND_IN_ERROR;
  else
    field->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
}

// Gives the secondary size the primary location as its default; a later secondary-location
// statement overwrites it. With primaryDspsiz 0, row[0] and col[0] go to row[1] and col[1];
// otherwise the copy runs the other way.
void copyPrimaryToSecondary(ND_Field* field) {
  const ND_File* file = scanRun.FilePtrDfsn;
  if (!hasSecondarySize(file)) return;
  const int p = primaryIndex(file);
  const int s = secondaryIndex(file);
  field->row[s] = field->row[p];
  field->col[s] = field->col[p];
}

int sourceMode() { return ddsRunMode(1); }

// The name check ends in one of three ways: unique, duplicate, or neither when VerName rejects the
// name. A node is built in each case, because the keyword area and any secondary-location
// statements that follow need a field to attach to.
void scanNamedField() {
  int position = kColName;
  int length = 10;
  bool unique = false;
  bool duplicate = false;
  ND_File* file = scanRun.FilePtrDfsn;
  if (VerName(scanRun.TmpSrcRec, NAME_FIELD, &position, &length, scanRun.SrcPtr->lineNumber)) {
    // In a full verify above the list level limit, the name counts as unique without a search, so
    // no duplicate is reported.
    if ((file->fileKind[1] & FK1_FULL_VERIFY) && QryFilLstLvl(file) > kUncheckedNamesLevel) {
      unique = true;
    } else if (ND_Field* owner = nullptr;
               UniqueName(scanRun.TmpSrcRec + kColName, length, NAME_FIELD, 1, &owner)) {
      unique = true;
    } else {
      report(ddsmsg::kMsgDuplicateField, kColName, 10, scanRun.SrcPtr->lineNumber);
      duplicate = true;
    }
  }
  ND_Field* field = startField();
  // Has to be stored before ScanFieldPositions runs, which does not demand a length from a
  // reference field.
  const char reference = at(scanRun.TmpSrcRec, kColReference);
  if (reference == 'R')
    field->reference = 'R';
  else if (reference != ' ')
    report(ddsmsg::kMsgBadCharacter, kColReference, 1, scanRun.SrcPtr->lineNumber);

  // Comes before the name flags below, because setErrorBit would clear an error that flagHard or
  // flagSoft had set.
  setErrorBit(field, ScanFieldPositions(field, scanRun.SrcPtr, file));
  if (!(field->nodeFlags & ND_IN_ERROR) && scanRun.CurIndPtr) scanRun.CurRecPtr->hasCondFields = 1;
  if (!unique && !duplicate) {
    flagHard(field);
  } else if (duplicate) {
    flagSoft(field);
  }
  field->fieldIndicators = scanRun.CurIndPtr;
  // The bounds keep the copy within columns 19-28. With any other length the name stays empty, as
  // newNode left it.
  if (length > 0 && length <= 10)
    std::memcpy(field->fieldName, scanRun.TmpSrcRec + kColName, static_cast<size_t>(length));
  // Must follow ScanFieldPositions, which fills in the primary row and column copied here.
  copyPrimaryToSecondary(field);
}

void scanConstant() {
  ND_File* file = scanRun.FilePtrDfsn;
  ND_Field* field = startField();
  // Blank marks stand for no decimals. Left at zero from newNode, they would not equal a blank,
  // and finishFieldOrConstant would choose data code 1 instead of 0.
  field->decMark[0] = field->decMark[1] = ' ';
  const int inError = HandleCnstFld(field, scanRun.SrcPtr, file);
  field->constMarks |= FMK_CONSTANT;
  setErrorBit(field, inError);
  field->fieldIndicators = scanRun.CurIndPtr;
  if (scanRun.CurIndPtr && (field->nodeFlags & ND_IN_ERROR))
    report((file->fileFlagsA & FFA_INDARA) ? ddsmsg::kMsgIndicatorsOnBadConstantIndara : ddsmsg::kMsgOrphanConditioning,
           kColCond, 8, scanRun.SrcPtr->lineNumber);
  // Set after setErrorBit, which would otherwise wipe this error out when HandleCnstFld found
  // nothing wrong.
  if (scanRun.CurRecPtr->recType == REC_SFLMSG) {
    report(ddsmsg::kMsgConstantInMessageRecord, kColLine, 6, field->linenum);
    field->nodeFlags |= ND_IN_ERROR;
  }
  copyPrimaryToSecondary(field);
}

// Creates no field of its own apart from the placeholder: the location, and any keywords on the
// statement, go to the current field.
void scanSecondaryLocation() {
  ND_File* file = scanRun.FilePtrDfsn;
  if (!scanRun.CurFldPtr) StartPlaceholderField();
  ND_Field* field = scanRun.CurFldPtr;
  const char* text = scanRun.TmpSrcRec;
  char column8 = at(text, kColNot);
  if (column8 != 'N' && column8 != ' ') {
    report(ddsmsg::kMsgBadCharacter, kColNot, 1, scanRun.SrcPtr->lineNumber);
    // A bad character is reported once and then treated as blank, so the condition is matched
    // without negation.
    column8 = ' ';
  }
  const char column7 = at(text, kColAndOr);
  if (column7 == 'A' || column7 == 'O')
    report(ddsmsg::kMsgAndOrWithDspsiz, kColAndOr, 1, scanRun.SrcPtr->lineNumber);
  else if (column7 != ' ')
    report(ddsmsg::kMsgBadCharacter, kColAndOr, 1, scanRun.SrcPtr->lineNumber);

  // Scanning the keyword area moves on through continuation statements, so the location and
  // condition are checked afterwards from this copy.
  SavedStatement saved;
  saved.save(scanRun.SrcPtr);

  ND_Keyword* chain = nullptr;
  scanRun.Pass1 = 1;
  ScanKeywordArea(SPEC_FIELD2, &chain);
  scanRun.SpecType = SPEC_FIELD;

  bool keywordsPresent = false;
  if (chain) {
    // Walking the address of the next link also covers a field without keywords, where the chain
    // becomes the head of the list.
    ND_Keyword** end = &field->fieldKeywords;
    while (*end) end = &(*end)->next;
    *end = chain;
    for (ND_Keyword* k = chain; k; k = k->next) {
      // Read before flagHard marks the same keyword, or no keyword would count as present. One
      // keyword without errors is enough: of two keywords with one in error, the result is still
      // true.
      if (!(k->nodeFlags & (ND_IN_ERROR | ND_DROPPED))) keywordsPresent = true;
      flagHard(k);
    }
  }

  // The location statement can put the field in error, never take an
  // earlier error away.
  if (ScanSecondaryLocation(field, &saved.record, file, column8, keywordsPresent))
    field->nodeFlags |= ND_IN_ERROR;

  // These fields take no secondary location. The test follows ScanSecondaryLocation because that
  // call may just have attached one, which is freed here; clearing the pointer also skips the copy
  // below.
  const char usage = field->fieldUse;
  if (usage == 'P' || usage == 'H' || usage == 'M' ||
      (field->fieldMarksC & (FMC_SFLMSGKEY | FMC_SFLPGMQ)) || scanRun.CurRecPtr->recType == REC_SFLMSG) {
    report(ddsmsg::kMsgLocationNotAllowed, kColCond, 8, saved.record.lineNumber);
    if (field->altLocation) {
      nd_free(field->altLocation);
      field->altLocation = nullptr;
    }
  }
  // Replaces the default that copyPrimaryToSecondary stored, leaving the primary row and column as
  // they were.
  if (field->altLocation && hasSecondarySize(file)) {
    const int s = secondaryIndex(file);
    field->row[s] = field->altLocation->row;
    field->col[s] = field->altLocation->column;
    field->fldFlags |= 0x01;
  }
  // Keywords from here on belong to the field itself, so they go straight onto its chain and are
  // not flagged as those above were.
  if (KeywordAreaContinues()) ScanKeywordArea(SPEC_FIELD, &field->fieldKeywords);
}

// Keyword area, reference and internal type of a named field or constant.
void finishFieldOrConstant() {
  ND_Field* field = scanRun.CurFldPtr;
  scanRun.CurKeywd = nullptr;
  scanRun.Pass1 = 1;
  ScanKeywordArea(SPEC_FIELD, &field->fieldKeywords);
  scanRun.Pass1 = 0;

  // A field already in error is not looked up. Without a host the reference is reported, and the
  // field is marked unresolved and kept.
  if (field->reference == 'R' && !(field->nodeFlags & ND_IN_ERROR)) {
    if (sourceMode() != kModeReadingOptions) {
      HandleExtReference();
    } else {
      report(ddsmsg::kMsgNoHostToAsk, kColReference, 1, field->linenum);
      if (!(field->nodeFlags & ND_IN_ERROR)) field->nodeFlags |= ND_KEPT;
      field->compFlags |= FCF_REFERENCE_UNRESOLVED;
    }
  }
  // Stands after the reference step, so attributes set there are seen here. In the default case a
  // blank decimals mark gives code 0 and any other mark gives 1, so a field with 2 decimals gets
  // 1.
  switch (field->fieldShiftChar) {
    case 'L': field->fieldDataCode = 7; field->fieldKind = FT_DATE; break;
    case 'T': field->fieldDataCode = 8; field->fieldKind = FT_TIME; break;
    case 'Z': field->fieldDataCode = 9; field->fieldKind = FT_TIMESTAMP; break;
    default: field->fieldDataCode = field->decMark[1] == ' ' ? 0 : 1; break;
  }
  // The length of these kinds comes from QryDispLen, which is why ScanFieldPositions accepts them
  // without a length entry.
  if (field->fieldKind == FT_DATE || field->fieldKind == FT_TIME || field->fieldKind == FT_TIMESTAMP)
    field->length = QryDispLen(field);
}

}  // namespace

void StartPlaceholderField() {
  auto* field = newNode<ND_Field>(NT_FIELD);
  field->nodeFlags |= ND_IN_ERROR;
  std::strcpy(field->fieldName, "DUMMYFLD");
  field->fieldRecord = scanRun.CurRecPtr;
  field->prev = scanRun.CurFldPtr;
  field->lenMark[0] = field->lenMark[1] = 'I';
  field->decMark[0] = field->decMark[1] = 'I';
  *gScan.fieldLink = field;
  scanRun.CurFldPtr = field;
  gScan.fieldLink = &field->next;
}

// Needs a current record. Each turn of the loop has to move SrcPtr on, or the same statement would
// be read forever; fields and locations do so through their keyword scan.
void ScanFieldStatements() {
  while (scanRun.SrcPtr && at(scanRun.TmpSrcRec, kColNameType) != 'R') {
    if (at(scanRun.TmpSrcRec, kColNameType) == 'H') {
      report(ddsmsg::kMsgStatementOutOfOrder, kColNameType, 1, scanRun.SrcPtr->lineNumber);
      ScanHelpStatements(true);
      continue;
    }
    if (at(scanRun.TmpSrcRec, kColNameType) != ' ') {
      report(ddsmsg::kMsgBadCharacter, kColNameType, 1, scanRun.SrcPtr->lineNumber);
      // Blanked in the statement text itself, so the statement goes on as a field after the
      // message.
      scanRun.TmpSrcRec[kColNameType] = ' ';
    }
    if (at(scanRun.TmpSrcRec, kColReserved) != ' ')
      report(ddsmsg::kMsgColumn18, kColReserved, 1, scanRun.SrcPtr->lineNumber);
    if (blank(scanRun.TmpSrcRec, kColName, 64)) {
      NextSourceStatement();
      continue;
    }
    const StatementKind kind = classify();
    // Must leave before the handlers run, since SrcPtr and TmpSrcRec are null here.
    if (kind == StatementKind::EndOfSource) break;
    if (kind == StatementKind::Named) scanNamedField();
    if (kind == StatementKind::Constant) scanConstant();
    if (kind == StatementKind::SecondaryLocation)
      scanSecondaryLocation();
    else
      finishFieldOrConstant();

    ND_Field* field = scanRun.CurFldPtr;
    DSPChkKwAgaintFldPosEntry(scanRun.FilePtrDfsn, scanRun.CurRecPtr, field);
    // Field kind and the positions the field takes on its line, once its
    // attributes and keywords are final; a full verify's rules read them.
    if (kind != StatementKind::SecondaryLocation) {
      SetFieldKind(field);
      field->dspLength = static_cast<int16_t>(QryDispLen(field));
    }
    // The first field in error puts its record in error too, but marks it as kept. A record
    // already in error keeps the flags it has.
    if (!(scanRun.CurRecPtr->nodeFlags & ND_IN_ERROR) && (field->nodeFlags & ND_IN_ERROR))
      scanRun.CurRecPtr->nodeFlags |= ND_IN_ERROR | ND_KEPT;
  }
}

}  // namespace dspscan
