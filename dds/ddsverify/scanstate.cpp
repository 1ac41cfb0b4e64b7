// Storage of the scanner state and the lookups of the keyword tables by id
// and by file kind.
#include "dds/ddsverify/scanstate.h"

#include <initializer_list>
#include <memory>

#include "dds/ddsverify/scancore.h"

extern "C" {

char UnknownKwName[60];
keyword_table UnknownKwEntry = {UnknownKwName, nullptr, 0xFFFF, TK_UNKNOWN, 0x0005, 0, 32767,
                                0x0F,          0x7F,    0x7FFF, 3};

}  // extern "C"

ScanRunState scanRun;

extern "C" {

// The names the scanners use: the members of the run's object.
char (&KeywdData)[KEYWD_DATA_SIZE] = scanRun.KeywdData;
int& LenKeywdData = scanRun.LenKeywdData;
int& ParCnt = scanRun.ParCnt;
int& ParmPos = scanRun.ParmPos;
ParmType& ParType = scanRun.ParType;
int& OpenBracePresent = scanRun.OpenBracePresent;
int& EndOfStatement = scanRun.EndOfStatement;
int& ErrInKwParm = scanRun.ErrInKwParm;
int& Pass1 = scanRun.Pass1;
SpecLevels& SpecType = scanRun.SpecType;
int& PlusForced = scanRun.PlusForced;
int& ChrInStatementCnt = scanRun.ChrInStatementCnt;
int& PosLastChrInStatment = scanRun.PosLastChrInStatment;
char (&LineNumLastChrInStatement)[LINENUM_TEXT_SIZE] = scanRun.LineNumLastChrInStatement;
int& ChrFolwAposPos = scanRun.ChrFolwAposPos;
char (&LNumChrFolwAposPos)[LINENUM_TEXT_SIZE] = scanRun.LNumChrFolwAposPos;
int& DelimeterPos = scanRun.DelimeterPos;
int& FileNamePos = scanRun.FileNamePos;
char (&FileNameLineNum)[LINENUM_TEXT_SIZE] = scanRun.FileNameLineNum;
char (&LineNum)[LINENUM_TEXT_SIZE] = scanRun.LineNum;
src_rec_info*& SrcPtr = scanRun.SrcPtr;
char*& TmpSrcRec = scanRun.TmpSrcRec;
int16_t& SrIdx = scanRun.SrIdx;
unsigned& SrcLineGeneration = scanRun.SrcLineGeneration;
const char*& LineLengthText = scanRun.LineLengthText;
unsigned& LineLengthGeneration = scanRun.LineLengthGeneration;
int& LineLengthValue = scanRun.LineLengthValue;
GetParmFunction& GetParameter = scanRun.GetParameter;
GetParmFunction& ParmReader = scanRun.ParmReader;

ND_File*& FilePtrDfsn = scanRun.FilePtrDfsn;
ND_Record*& CurRecPtr = scanRun.CurRecPtr;
ND_Field*& CurFldPtr = scanRun.CurFldPtr;
ND_Key*& CurKeyPtr = scanRun.CurKeyPtr;
ND_Help*& CurHelpPtr = scanRun.CurHelpPtr;
ND_Join*& CurJoinPtr = scanRun.CurJoinPtr;
ND_Sltomt*& CurSOPtr = scanRun.CurSOPtr;
ND_Keyword*& CurKeywd = scanRun.CurKeywd;
ND_Ind*& CurIndPtr = scanRun.CurIndPtr;
int& fIndsAssigned = scanRun.fIndsAssigned;
ND_Keyword**& CurStatKwList = scanRun.CurStatKwList;
ND_Comment*& CurCmt = scanRun.CurCmt;
ND_Comment**& CurCmtChain = scanRun.CurCmtChain;
int& JFILE_Specified = scanRun.JFILE_Specified;

ND_File*& Gsem_FilePtr = scanRun.Gsem_FilePtr;
ND_Record*& Gsem_RecdPtr = scanRun.Gsem_RecdPtr;
ND_Join*& Gsem_JoinPtr = scanRun.Gsem_JoinPtr;
ND_Field*& Gsem_FldPtr = scanRun.Gsem_FldPtr;
ND_Keyword*& Gsem_KwdPtr = scanRun.Gsem_KwdPtr;
ND_Parm*& Gsem_ParmPtr = scanRun.Gsem_ParmPtr;
ND_Help*& Gsem_HlpPtr = scanRun.Gsem_HlpPtr;
ND_Key*& Gsem_KeyPtr = scanRun.Gsem_KeyPtr;
ND_Sltomt*& Gsem_SOPtr = scanRun.Gsem_SOPtr;
int& InterSemChk = scanRun.InterSemChk;

int& int_action = scanRun.int_action;
int& NotPellixPhyFileKwd = scanRun.NotPellixPhyFileKwd;
int& KwDropErrIssued = scanRun.KwDropErrIssued;
int& dbcs = scanRun.dbcs;
int& Tmp = scanRun.Tmp;

void BeginScanRun(void) {
  // A new object in the place of the old one (the names stay bound to
  // it): what a run left is gone, and nothing is reset member by member.
  std::destroy_at(&scanRun);
  std::construct_at(&scanRun);
  ResetScannerCore();
}

const keyword_table* KeywordEntryOfToken(unsigned token) {
  struct Range {
    unsigned first;
    const keyword_table* table;
    unsigned count;
  };
  static const Range ranges[] = {
      {TK_ALARM, keyword, KEYWORD_COUNT},
      {TK_PRTF_ALIAS, TF_keyword, TF_KEYWORD_COUNT},
      {TK_PF_ABSVAL, PF_keyword, PF_KEYWORD_COUNT},
      {TK_LF_ABSVAL, LF_keyword, LF_KEYWORD_COUNT},
  };
  for (const Range& r : ranges)
    if (token >= r.first && token < r.first + r.count) return &r.table[token - r.first];
  return nullptr;
}

const par_table* ValueEntryOfToken(const par_table* table, int token) {
  for (const par_table* v = table; v && v->name; ++v)
    if (v->token == token) return v;
  return nullptr;
}

const char* KeywordValueName(unsigned keywordToken, int valueToken) {
  const keyword_table* entry = KeywordEntryOfToken(keywordToken);
  const par_table* v = ValueEntryOfToken(entry ? entry->parms : nullptr, valueToken);
  return v ? v->name : nullptr;
}

uint8_t KeywordNameEntry(const keyword_table* entry) {
  for (DDS_TYPES kind : {DDS_DSPF, DDS_PRTF, DDS_PF, DDS_LF}) {
    int count = 0;
    const keyword_table* table = KeywordTableOfKind(kind, &count);
    if (table && entry >= table && entry < table + count && entry - table < 255)
      return static_cast<uint8_t>(entry - table + 1);
  }
  return 0;
}

const keyword_table* KeywordEntryByName(unsigned token, uint8_t nameEntry) {
  if (nameEntry == 0) return nullptr;
  for (DDS_TYPES kind : {DDS_DSPF, DDS_PRTF, DDS_PF, DDS_LF}) {
    int count = 0;
    const keyword_table* table = KeywordTableOfKind(kind, &count);
    if (table && nameEntry <= count && table[nameEntry - 1].token == token) return &table[nameEntry - 1];
  }
  return nullptr;
}

const keyword_table* KeywordTableOfKind(DDS_TYPES kind, int* count) {
  const keyword_table* table = nullptr;
  int n = 0;
  switch (kind) {
    case DDS_DSPF: table = keyword; n = KEYWORD_COUNT; break;
    case DDS_PRTF: table = TF_keyword; n = TF_KEYWORD_COUNT; break;
    case DDS_PF: table = PF_keyword; n = PF_KEYWORD_COUNT; break;
    case DDS_LF: table = LF_keyword; n = LF_KEYWORD_COUNT; break;
    default: break;
  }
  if (count) *count = n;
  return table;
}

const par_table* ParListAfter(const par_table* table, int n) {
  if (!table) return nullptr;
  const par_table* p = table;
  for (int i = 0; i < n; ++i) {
    while (p->name) ++p;
    ++p;  // behind the terminator
  }
  return p;
}

}  // extern "C"
