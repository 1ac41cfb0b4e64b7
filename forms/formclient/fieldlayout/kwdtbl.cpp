// The keyword applicability table, the keyword list filter and the removal
// of keywords that no longer fit a changed field.
#include "forms/formclient/fieldlayout/kwdtbl.h"

#include <cstring>
#include <vector>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formclient/fieldlayout/layoutcommon.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/formmodel.h"

namespace {

// Keyboard shifts as bits.
constexpr uint16_t kShA = 1, kShN = 2, kShS = 4, kShX = 8, kShY = 16, kShW = 32, kShI = 64, kShF = 128,
                   kShD = 256, kShM = 512, kShOther = 1024, kShJ = 2048, kShE = 4096, kShO = 8192, kShG = 16384;
// With all sixteen bits set, this overlaps any nonzero record or shift mask, so it stands for "no
// restriction" where the record or the shift is not known.
constexpr uint16_t kAny16 = 0xFFFF;
// The bits are combined in a row's first column: 0x03 is display and printer files, 0x0C is
// physical and logical files, 0x0F is all four.
constexpr uint8_t kDsp = 1, kPrt = 2, kPf = 4, kLf = 8;
// The bits of the second column, naming the kinds of node a keyword may hang on. 0x03 is a file or
// a record, 0x07 adds a field, and 0x43 is a file, a record or a help specification.
constexpr uint8_t kFile = 1, kRecord = 2, kField = 4, kKeyField = 8, kJoin = 16, kHelp = 64;
// The bits of the usage column. 0x05 is input or both, 0x06 is output or both, and 0x3E is every
// listed usage except input. A row that does not care about usage carries 0xFF, which kAnyUse
// overlaps whatever bits a row has set.
constexpr uint8_t kI = 1, kO = 2, kB = 4, kH = 8, kM = 16, kP = 32, kAnyUse = 0xFF;
// The values RL and RLTB of CHECK, which the model's token list leaves out
// (the verifier's numbers).
constexpr uint16_t kValRL = 247, kValRLTB = 248;

}  // namespace

extern "C" {

// Rows in the order of the keyword names, one per file kind, level or value
// where they differ; the database rows of DATFMT, DATSEP, RANGE, REF, TIMFMT
// and TIMSEP follow the display and printer rows of the next name. Columns:
// file kinds, levels, usages, record types, data types, shifts, the file,
// record and field categories, flags, keyword token, value token, properties
// page, display-file and printer-file help ids. A record's category is one
// its keyword list offers: the subfile keywords of a control record are
// split over the subfile (S), subfile display (D) and subfile message (M)
// categories, those of a subfile record are input (I) keywords.
const KWDROW kwdtbl[] = {
    {0x0C, 0x08, 0xFF, 0xFFFF, 0x00000D80, 0x0000, '0', '0', '0', 0x00, TK_PF_ABSVAL, 0, 36, 0, 0},
    {0x01, 0x02, 0xFF, 0x0012, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_ALARM, 0, 0, 25639, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0xFFFFFFFF, 0x0000, '0', '0', 'G', 0x00, TK_ALIAS, 0, 0, 25640, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', 'G', 0x00, TK_PRTF_ALIAS, 0, 0, 0, 26001},
    {0x04, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_PF_ALIAS, 0, 0, 0, 0},
    {0x08, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_LF_ALIAS, 0, 0, 0, 0},
    {0x08, 0x10, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_LF_ALIAS, 0, 0, 0, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'I', 'N', '0', 0x01, TK_ALTHELP, 0, 0, 25641, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'G', '0', 0x00, TK_ALTNAME, 0, 0, 25642, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'I', 'N', '0', 0x01, TK_ALTPAGEDWN, 0, 0, 25643, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'I', 'N', '0', 0x01, TK_ALTPAGEUP, 0, 0, 25644, 0},
    {0x0C, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', '0', 0x00, TK_PF_ALTSEQ, 0, 0, 0, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'G', '0', 0x00, TK_ALWGPH, 0, 0, 25645, 0},
    {0x04, 0x04, 0xFF, 0xFFFF, 0x00010040, 0x0000, '0', '0', '0', 0x00, TK_PF_ALWNULL, 0, 0, 0, 0},
    {0x04, 0x04, 0xFF, 0xFFFF, 0x00001000, 0x0000, '0', '0', '0', 0x00, TK_PF_ALWNULL, 0, 0, 0, 0},
    {0x04, 0x04, 0xFF, 0xFFFF, 0x00000D80, 0x0000, '0', '0', '0', 0x00, TK_PF_ALWNULL, 0, 0, 0, 0},
    {0x04, 0x04, 0xFF, 0xFFFF, 0x0000E000, 0x0000, '0', '0', '0', 0x00, TK_PF_ALWNULL, 0, 0, 0, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'G', '0', 0x01, TK_ALWROL, 0, 0, 25646, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'G', '0', 0x00, TK_ASSUME, 0, 0, 25647, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0x000000C0, 0xFFFF, '0', '0', 'B', 0x01, TK_PRTF_BARCODE, 0, 0, 0, 26002},
    {0x01, 0x04, 0x05, 0x0037, 0x00000DC0, 0x0000, '0', '0', 'I', 0x01, TK_BLANKS, 0, 0, 25648, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_BLINK, 0, 0, 25649, 0},
    {0x01, 0x04, 0x06, 0x0037, 0x00000040, 0x0000, '0', '0', 'D', 0x01, TK_BLKFOLD, 0, 0, 25650, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0x00000040, 0x0000, '0', '0', 'B', 0x00, TK_PRTF_BLKFOLD, 0, 0, 0, 26003},
    {0x02, 0x02, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', 'B', '0', 0x01, TK_PRTF_BOX, 0, 0, 0, 26004},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x11, TK_CA01, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA01, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA02, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA03, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA04, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA05, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA06, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA07, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA08, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA09, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA10, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA11, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA12, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA13, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA14, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA15, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA16, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA17, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA18, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA19, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA20, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA21, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA22, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA23, 0, 37, 25661, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CA24, 0, 37, 25661, 0},
    {0x0C, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', '0', 0x00, TK_PF_CCSID, 0, 0, 0, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00011040, 0x0000, '0', '0', '0', 0x00, TK_PF_CCSID, 0, 0, 0, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF01, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF02, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF03, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF04, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF05, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF06, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF07, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF08, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF09, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF10, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF11, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF12, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF13, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF14, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF15, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF16, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF17, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF18, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF19, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF20, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF21, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF22, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF23, 0, 37, 25663, 0},
    {0x01, 0x03, 0xFF, 0x0032, 0x00000000, 0x0000, 'I', 'N', '0', 0x25, TK_CF24, 0, 37, 25663, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0x00010040, 0x0000, '0', '0', 'B', 0x01, TK_PRTF_CDEFNT, 0, 0, 0, 26005},
    {0x01, 0x06, 0x05, 0x0037, 0xFFFFFFFF, 0x0000, '0', 'I', 'I', 0x01, TK_CHANGE, 0, 0, 25652, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0x000000C0, 0x0000, '0', '0', 'L', 0x00, TK_CHCACCEL, 0, 0, 25653, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0x000000C0, 0x0000, '0', '0', 'L', 0x01, TK_CHCAVAIL, 0, 0, 25654, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0x000000C0, 0x0000, '0', '0', 'L', 0x01, TK_CHCCTL, 0, 0, 25655, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0x000000C0, 0x0000, '0', '0', 'L', 0x01, TK_CHCSLT, 0, 0, 25656, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0x000000C0, 0x0000, '0', '0', 'L', 0x01, TK_CHCUNAVAIL, 0, 0, 25657, 0},
    {0x01, 0x07, 0x05, 0x0017, 0x00010CC0, 0x7F7F, 'G', 'I', 'V', 0x00, TK_CHECK, TK_VAL_AB, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x00000DC0, 0xFFFF, '0', '0', 'I', 0x00, TK_CHECK, TK_VAL_ER, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x00000DC0, 0xFFFF, '0', '0', 'I', 0x00, TK_CHECK, TK_VAL_FE, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x00000040, 0x076B, '0', '0', 'I', 0x00, TK_CHECK, TK_VAL_LC, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x00010DC0, 0xFFFF, '0', '0', 'V', 0x00, TK_CHECK, TK_VAL_ME, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x00010DC0, 0xFFFF, '0', '0', 'V', 0x00, TK_CHECK, TK_VAL_MF, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x000000C0, 0x0157, '0', '0', 'V', 0x00, TK_CHECK, TK_VAL_M10, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x000000C0, 0x0157, '0', '0', 'V', 0x00, TK_CHECK, TK_VAL_M10F, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x000000C0, 0x0157, '0', '0', 'V', 0x00, TK_CHECK, TK_VAL_M11, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x000000C0, 0x0157, '0', '0', 'V', 0x00, TK_CHECK, TK_VAL_M11F, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x00000D80, 0x05D7, '0', '0', 'I', 0x00, TK_CHECK, TK_VAL_RB, 0, 25677, 0},
    {0x01, 0x07, 0xFF, 0x0037, 0x00010CC0, 0x0000, 'G', 'I', 'I', 0x00, TK_CHECK, kValRL, 0, 25677, 0},
    {0x01, 0x01, 0xFF, 0x0037, 0x00010CC0, 0x0000, 'G', 'I', '0', 0x00, TK_CHECK, kValRLTB, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x00000D80, 0x05D7, '0', '0', 'I', 0x00, TK_CHECK, TK_VAL_RZ, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x00000040, 0x076B, '0', '0', 'V', 0x00, TK_CHECK, TK_VAL_VN, 0, 25677, 0},
    {0x01, 0x04, 0x05, 0x0017, 0x00000040, 0x076B, '0', '0', 'V', 0x00, TK_CHECK, TK_VAL_VNE, 0, 25677, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00000DC0, 0xFFFF, '0', '0', 'V', 0x00, TK_PF_CHECK, TK_VAL_AB, 38, 0, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00010DC0, 0xFFFF, '0', '0', 'V', 0x00, TK_PF_CHECK, TK_VAL_ME, 38, 0, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00010DC0, 0xFFFF, '0', '0', 'V', 0x00, TK_PF_CHECK, TK_VAL_MF, 38, 0, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00000CC0, 0x077F, '0', '0', 'V', 0x00, TK_PF_CHECK, TK_VAL_M10, 38, 25677, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00000CC0, 0x077F, '0', '0', 'V', 0x00, TK_PF_CHECK, TK_VAL_M10F, 38, 0, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00000CC0, 0x077F, '0', '0', 'V', 0x00, TK_PF_CHECK, TK_VAL_M11, 38, 0, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00000CC0, 0x077F, '0', '0', 'V', 0x00, TK_PF_CHECK, TK_VAL_M11F, 38, 0, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00000040, 0x077F, '0', '0', 'V', 0x00, TK_PF_CHECK, TK_VAL_VN, 38, 0, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00000040, 0x077F, '0', '0', 'V', 0x00, TK_PF_CHECK, TK_VAL_VNE, 38, 0, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'G', 'I', '0', 0x01, TK_CHGINPDFT, 0, 0, 25678, 0},
    {0x01, 0x04, 0x05, 0x0037, 0x00000DC0, 0x0000, '0', '0', 'V', 0x00, TK_CHKMSGID, 0, 0, 25679, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_PF_CHKMSGID, 0, 0, 0, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0x00000080, 0x0000, '0', '0', 'L', 0x01, TK_CHOICE, 0, 0, 25680, 0},
    {0x01, 0x07, 0xFF, 0x0037, 0x00000040, 0x0000, 'G', 'G', 'G', 0x00, TK_CHRID, 0, 0, 25681, 0},
    {0x02, 0x07, 0xFF, 0xFFFF, 0x00000040, 0x0000, 'G', 'G', 'G', 0x00, TK_PRTF_CHRID, 0, 0, 0, 26006},
    {0x02, 0x06, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', 'B', 'B', 0x01, TK_PRTF_CHRSIZ, 0, 0, 0, 26007},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_CLEAR, 0, 0, 25682, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x00, TK_CLRL, 0, 0, 25683, 0},
    {0x01, 0x04, 0x05, 0x0037, 0x00000040, 0x076B, '0', '0', 'I', 0x00, TK_CNTFLD, 0, 0, 25684, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_PF_COLHDG, 0, 0, 0, 0},
    {0x03, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0xFFFF, '0', '0', 'C', 0x05, TK_COLOR, 0, 0, 25685, 26008},
    {0x01, 0x04, 0x05, 0x0037, 0x00000DC0, 0x0000, '0', '0', 'V', 0x00, TK_COMP, 0, 0, 25686, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_PF_COMP, 0, 0, 0, 0},
    {0x02, 0x06, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', 'B', 'B', 0x01, TK_PRTF_CPI, 0, 0, 0, 26009},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'I', '0', 0x01, TK_CSRINPONLY, 0, 0, 25687, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_CSRLOC, 0, 0, 25688, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0x00001040, 0x0000, '0', '0', 'B', 0x01, TK_PRTF_CVTDTA, 0, 0, 0, 26010},
    {0x01, 0x04, 0xFF, 0xFFFF, 0x00004000, 0x0000, '0', '0', 'F', 0x00, TK_DATFMT, 0, 0, 25689, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0x00004000, 0x0000, '0', '0', 'B', 0x00, TK_PRTF_DATFMT, 0, 0, 0, 26011},
    {0x01, 0x04, 0xFF, 0xFFFF, 0x00004000, 0x0000, '0', '0', 'F', 0x00, TK_DATSEP, 0, 0, 25690, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0x00004000, 0x0000, '0', '0', 'B', 0x00, TK_PRTF_DATSEP, 0, 0, 0, 26012},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00004000, 0x0000, '0', '0', '0', 0x00, TK_PF_DATFMT, 0, 0, 0, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00004000, 0x0000, '0', '0', '0', 0x00, TK_PF_DATSEP, 0, 0, 0, 0},
    {0x0C, 0x08, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_PF_DESCEND, 0, 0, 0, 0},
    {0x02, 0x03, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'B', 'B', '0', 0x01, TK_PRTF_DFNCHR, 0, 0, 0, 26013},
    {0x02, 0x02, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', 'B', '0', 0x01, TK_PRTF_DFNLIN, 0, 0, 0, 26014},
    {0x01, 0x04, 0x3E, 0x0037, 0xFFFFFFFF, 0x0000, '0', '0', 'O', 0x01, TK_DFT, 0, 0, 25691, 0},
    {0x01, 0x04, 0xFF, 0xFFFF, 0x0000023F, 0x0000, '0', '0', 'G', 0x01, TK_DFT, 0, 0, 25691, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', 'G', 0x01, TK_PRTF_DFT, 0, 0, 0, 26015},
    {0x02, 0x04, 0xFF, 0xFFFF, 0x0000023F, 0x0000, '0', '0', 'G', 0x01, TK_PRTF_DFT, 0, 0, 0, 26015},
    {0x04, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_PF_DFT, 0, 0, 0, 0},
    {0x01, 0x04, 0x06, 0x0037, 0x00000DC0, 0x0000, '0', '0', 'O', 0x01, TK_DFTVAL, 0, 0, 25692, 0},
    {0x08, 0x20, 0xFF, 0xFFFF, 0x000010C0, 0x0000, '0', '0', '0', 0x00, TK_PF_DIGIT, 0, 0, 0, 0},
    {0x02, 0x03, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'B', 'B', '0', 0x01, TK_PRTF_DRAWER, 0, 0, 0, 26016},
    {0x01, 0x04, 0xFF, 0x0037, 0xFFFFFFFF, 0xFFFF, '0', '0', 'C', 0x05, TK_DSPATR, 0, 0, 25693, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x03, TK_DSPMOD, 0, 0, 25694, 0},
    {0x01, 0x07, 0xFF, 0x0037, 0x00000040, 0x0000, 'G', 'G', 'G', 0x00, TK_DSPRL, 0, 0, 25695, 0},
    {0x01, 0x01, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, 'D', '0', '0', 0xC4, TK_DSPSIZ, 0, 0, 25725, 0},
    {0x01, 0x04, 0x05, 0x0037, 0x000000C0, 0xFFFF, '0', '0', 'K', 0x01, TK_DUP, 0, 0, 25726, 0},
    {0x08, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', '0', 0x00, TK_LF_DYNSLT, 0, 0, 0, 0},
    {0x0F, 0x04, 0x06, 0xFFFF, 0x00000286, 0x0414, '0', '0', 'E', 0xD4, TK_EDTCDE, 0, 13, 25731, 26043},
    {0x01, 0x04, 0x05, 0x0037, 0x00000080, 0x0000, '0', '0', 'E', 0x00, TK_EDTMSK, 0, 0, 25732, 0},
    {0x03, 0x04, 0x06, 0xFFFF, 0x00000286, 0x0414, '0', '0', 'E', 0xD4, TK_EDTWRD, 0, 13, 25733, 26044},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00000D80, 0x0000, '0', '0', 'E', 0xD4, TK_PF_EDTWRD, 0, 13, 0, 0},
    {0x02, 0x02, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', 'B', '0', 0x01, TK_PRTF_ENDPAGE, 0, 0, 0, 26045},
    {0x01, 0x07, 0x05, 0x0037, 0xFFFFFFFF, 0x0000, 'A', 'O', 'C', 0x01, TK_ENTFLDATR, 0, 0, 25734, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_ERASE, 0, 0, 25735, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'I', '0', 0x01, TK_ERASEINP, 0, 0, 25736, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0xFFFFFFFF, 0x0000, '0', '0', 'V', 0x01, TK_ERRMSG, 0, 0, 25737, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0xFFFFFFFF, 0x0000, '0', '0', 'V', 0x01, TK_ERRMSGID, 0, 0, 25738, 0},
    {0x01, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'G', '0', '0', 0x00, TK_ERRSFL, 0, 0, 25739, 0},
    {0x0C, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', '0', 0x00, TK_PF_FCFO, 0, 0, 0, 0},
    {0x0C, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', '0', 0x00, TK_PF_FIFO, 0, 0, 0, 0},
    {0x01, 0x04, 0x05, 0x0037, 0xFFFFFFFF, 0x0000, '0', '0', 'I', 0x01, TK_FLDCSRPRG, 0, 0, 25740, 0},
    {0x03, 0x04, 0xFF, 0xFFFF, 0x00000100, 0x0000, '0', '0', 'E', 0x00, TK_FLTFIXDEC, 0, 0, 25741, 26046},
    {0x02, 0x06, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', 'B', 'B', 0x01, TK_PRTF_FNTCHRSET, 0, 0, 0, 26047},
    {0x02, 0x06, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', 'B', 'B', 0x01, TK_PRTF_FONT, 0, 0, 0, 26048},
    {0x0C, 0x02, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', '0', 0x00, TK_PF_FORMAT, 0, 0, 0, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_FRCDTA, 0, 0, 25742, 0},
    {0x02, 0x02, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', 'B', '0', 0x01, TK_PRTF_GDF, 0, 0, 0, 26049},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'I', '0', 0x00, TK_GETRETAIN, 0, 0, 25743, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'I', 'N', '0', 0x01, TK_HELP, 0, 0, 25744, 0},
    {0x02, 0x02, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', 'B', '0', 0x01, TK_PRTF_HIGHLIGHT, 0, 0, 0, 26050},
    {0x02, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', 'B', 0x01, TK_PRTF_HIGHLIGHT, 0, 0, 0, 26050},
    {0x01, 0x40, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', 'H', 0x00, TK_HLPARA, 0, 0, 25745, 0},
    {0x01, 0x40, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', 'H', 0x00, TK_HLPBDY, 0, 0, 25746, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'H', '0', 0x01, TK_HLPCLR, 0, 0, 25747, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'H', 'H', '0', 0x01, TK_HLPCMDKEY, 0, 0, 25748, 0},
    {0x01, 0x43, 0xFF, 0x0037, 0x00000000, 0x0000, 'H', 'H', 'H', 0x01, TK_HLPDOC, 0, 0, 25749, 0},
    {0x01, 0x40, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', 'H', 0x00, TK_HLPEXCLD, 0, 0, 25750, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'H', '0', 0x00, TK_HLPFULL, 0, 0, 25751, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'H', '0', 0x00, TK_HLPID, 0, 0, 25752, 0},
    {0x01, 0x43, 0xFF, 0x0037, 0x00000000, 0x0000, 'H', 'H', 'H', 0x01, TK_HLPPNLGRP, 0, 0, 25753, 0},
    {0x01, 0x43, 0xFF, 0x0037, 0x00000000, 0x0000, 'H', 'H', 'H', 0x01, TK_HLPRCD, 0, 0, 25754, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'H', 'H', '0', 0x01, TK_HLPRTN, 0, 0, 25755, 0},
    {0x01, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'H', '0', '0', 0x00, TK_HLPSCHIDX, 0, 0, 25756, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'H', '0', 0x00, TK_HLPSEQ, 0, 0, 25757, 0},
    {0x01, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'H', '0', '0', 0x00, TK_HLPSHELF, 0, 0, 25758, 0},
    {0x01, 0x02, 0xFF, 0x0032, 0x00000000, 0x0000, 'H', 'H', '0', 0x15, TK_HLPTITLE, 0, 0, 25789, 0},
    {0x01, 0x03, 0xFF, 0x0036, 0x00000000, 0x0000, 'H', 'H', '0', 0x25, TK_HLPTITLE, 0, 0, 25789, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'I', 'N', '0', 0x01, TK_HOME, 0, 0, 25790, 0},
    {0x03, 0x04, 0xFF, 0xFFFF, 0x00000040, 0x7800, '0', '0', 'G', 0x00, TK_IGCALTTYP, 0, 0, 25791, 26051},
    {0x02, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'G', '0', '0', 0x00, TK_PRTF_IGCANKCNV, 0, 0, 0, 26052},
    {0x02, 0x07, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'G', 'G', 'G', 0x00, TK_PRTF_IGCCDEFNT, 0, 0, 0, 26053},
    {0x02, 0x04, 0xFF, 0xFFFF, 0x00010040, 0x0000, '0', '0', 'B', 0x01, TK_PRTF_IGCCHRRTT, 0, 0, 0, 26054},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'G', '0', 0x00, TK_IGCCNV, 0, 0, 25792, 0},
    {0x03, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'G', '0', '0', 0x00, TK_INDARA, 0, 0, 25793, 26055},
    {0x01, 0x07, 0xFF, 0x0037, 0xFFFFFFFF, 0x0000, 'G', 'G', 'G', 0x00, TK_INDTXT, 0, 0, 25794, 0},
    {0x02, 0x07, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, 'G', 'G', 'G', 0x00, TK_PRTF_INDTXT, 0, 0, 0, 26056},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_INVITE, 0, 0, 25795, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'I', '0', 0x00, TK_INZINP, 0, 0, 25796, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x00, TK_INZRCD, 0, 0, 25797, 0},
    {0x08, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', '0', 0x00, TK_LF_JDFTVAL, 0, 0, 0, 0},
    {0x08, 0x10, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_LF_JREF, 0, 0, 0, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'G', 'O', '0', 0x00, TK_KEEP, 0, 0, 25798, 0},
    {0x0C, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', '0', 0x00, TK_PF_LIFO, 0, 0, 0, 0},
    {0x02, 0x06, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', 'B', 'B', 0x01, TK_PRTF_LINE, 0, 0, 0, 26057},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_LOCK, 0, 0, 25799, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'I', '0', 0x00, TK_LOGINP, 0, 0, 25800, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x00, TK_LOGOUT, 0, 0, 25801, 0},
    {0x02, 0x03, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'B', 'B', '0', 0x01, TK_PRTF_LPI, 0, 0, 0, 26058},
    {0x03, 0x04, 0xFF, 0xFFFF, 0x0000E000, 0x0000, '0', '0', 'F', 0x00, TK_MAPVAL, 0, 0, 25802, 26059},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'I', '0', 0x01, TK_MDTOFF, 0, 0, 25803, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0x00000080, 0x0000, '0', '0', 'L', 0x00, TK_MLTCHCFLD, 0, 0, 25804, 0},
    {0x01, 0x02, 0xFF, 0x0020, 0x00000000, 0x0000, '0', 'U', '0', 0x00, TK_MNUBAR, 0, 0, 25805, 0},
    {0x01, 0x04, 0xFF, 0x0020, 0x00000080, 0x0000, '0', '0', 'U', 0x01, TK_MNUBARCHC, 0, 0, 25806, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0x00000080, 0x0000, '0', '0', 'U', 0x01, TK_MNUBARDSP, 0, 0, 25807, 0},
    {0x01, 0x04, 0xFF, 0x0020, 0x00000080, 0x0000, '0', '0', 'U', 0x01, TK_MNUBARSEP, 0, 0, 25808, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'U', 'U', '0', 0x01, TK_MNUBARSW, 0, 0, 25809, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'U', 'U', '0', 0x01, TK_MNUCNL, 0, 0, 25810, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'I', 'N', '0', 0x01, TK_MOUBTN, 0, 0, 25811, 0},
    {0x01, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'G', '0', '0', 0x00, TK_MSGALARM, 0, 0, 25812, 0},
    {0x01, 0x04, 0x06, 0x0037, 0x00000040, 0x0000, '0', '0', 'O', 0x01, TK_MSGID, 0, 0, 25813, 0},
    {0x01, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'G', '0', '0', 0x00, TK_MSGLOC, 0, 0, 25814, 0},
    {0x0C, 0x08, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_PF_NOALTSEQ, 0, 0, 0, 0},
    {0x01, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'G', '0', '0', 0x00, TK_NOCCSID, 0, 0, 25815, 0},
    {0x01, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'P', '0', '0', 0x00, TK_OPENPRT, 0, 0, 25816, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_OVERLAY, 0, 0, 25817, 0},
    {0x02, 0x02, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', 'B', '0', 0x01, TK_PRTF_OVERLAY, 0, 0, 0, 26060},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_OVRATR, 0, 0, 25818, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_OVRDTA, 0, 0, 25819, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'I', 'N', '0', 0x01, TK_PAGEDOWN, 0, 0, 25820, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'I', 'N', '0', 0x01, TK_PAGEUP, 0, 0, 25821, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0x00000280, 0x0000, '0', '0', 'T', 0x00, TK_PRTF_PAGNBR, 0, 0, 0, 26061},
    {0x02, 0x03, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'B', 'B', '0', 0x01, TK_PRTF_PAGRTT, 0, 0, 0, 26062},
    {0x02, 0x02, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', 'B', '0', 0x01, TK_PRTF_PAGSEG, 0, 0, 0, 26063},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'G', '0', 0x00, TK_PASSRCD, 0, 0, 25822, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', 'B', 0x01, TK_PRTF_POSITION, 0, 0, 0, 26064},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'P', 'P', '0', 0x01, TK_PRINT, 0, 0, 25823, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_PROTECT, 0, 0, 25824, 0},
    {0x02, 0x03, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'B', 'B', '0', 0x01, TK_PRTF_PRTQLTY, 0, 0, 0, 26065},
    {0x01, 0x04, 0xFF, 0x0037, 0x00000080, 0x0000, '0', '0', 'L', 0x01, TK_PSHBTNCHC, 0, 0, 25825, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0x00000080, 0x0000, '0', '0', 'L', 0x00, TK_PSHBTNFLD, 0, 0, 25826, 0},
    {0x01, 0x02, 0xFF, 0x0010, 0x00000000, 0x0000, '0', 'U', '0', 0x00, TK_PULLDOWN, 0, 0, 25827, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_PUTOVR, 0, 0, 25828, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x01, TK_PUTRETAIN, 0, 0, 25829, 0},
    {0x01, 0x04, 0x05, 0x0037, 0x00000DC0, 0xFFFF, '0', '0', 'V', 0x00, TK_RANGE, 0, 0, 25830, 0},
    {0x03, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'G', '0', '0', 0x00, TK_REF, 0, 0, 25831, 26066},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_PF_RANGE, 0, 0, 0, 0},
    {0x0C, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', '0', 0x00, TK_PF_REF, 0, 0, 0, 0},
    {0x08, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', '0', 0x00, TK_LF_REFACCPTH, 0, 0, 0, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00000DC0, 0xFFFF, '0', '0', '0', 0x00, TK_PF_REFSHIFT, 0, 0, 0, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'I', 'I', '0', 0x01, TK_RETCMDKEY, 0, 0, 25832, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'I', '0', 0x01, TK_RETKEY, 0, 0, 25833, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x00, TK_RETLCKSTS, 0, 0, 25834, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'W', '0', 0x01, TK_RMVWDW, 0, 0, 25835, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'I', '0', 0x01, TK_RTNCSRLOC, 0, 0, 25836, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x00, TK_RTNDTA, 0, 0, 25837, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'O', '0', 0x00, TK_SETOF, 0, 0, 25838, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x01, TK_SFLCHCCTL, 0, 0, 25839, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x01, TK_SFLCLR, 0, 0, 25840, 0},
    {0x01, 0x02, 0xFF, 0x0001, 0x00000000, 0x0000, '0', 'I', '0', 0x00, TK_SFLCSRPRG, 0, 0, 25841, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x00, TK_SFLCSRRRN, 0, 0, 25842, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x01, TK_SFLDLT, 0, 0, 25843, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'D', '0', 0x01, TK_SFLDROP, 0, 0, 25844, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'D', '0', 0x01, TK_SFLDSP, 0, 0, 25845, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'D', '0', 0x01, TK_SFLDSPCTL, 0, 0, 25846, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'D', '0', 0x01, TK_SFLEND, 0, 0, 25847, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x01, TK_SFLENTER, 0, 0, 25848, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'D', '0', 0x01, TK_SFLFOLD, 0, 0, 25849, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x01, TK_SFLINZ, 0, 0, 25850, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'D', '0', 0x00, TK_SFLLIN, 0, 0, 25851, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x00, TK_SFLMLTCHC, 0, 0, 25852, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'D', '0', 0x00, TK_SFLMODE, 0, 0, 25853, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'M', '0', 0x01, TK_SFLMSG, 0, 0, 25854, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'M', '0', 0x01, TK_SFLMSGID, 0, 0, 25855, 0},
    {0x01, 0x02, 0xFF, 0x0004, 0x00000000, 0x0000, '0', 'R', '0', 0x00, TK_SFLMSGKEY, 0, 6, 25926, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x00, TK_SFLMSGRCD, 0, 0, 25927, 0},
    {0x01, 0x02, 0xFF, 0x0001, 0x00000000, 0x0000, '0', 'I', '0', 0x01, TK_SFLNXTCHG, 0, 0, 25928, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x00, TK_SFLPAG, 0, 0, 25929, 0},
    {0x01, 0x02, 0xFF, 0x0004, 0x00000000, 0x0000, '0', 'R', '0', 0x04, TK_SFLPGMQ, 0, 6, 25935, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'D', '0', 0x00, TK_SFLRCDNBR, 0, 0, 25936, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x01, TK_SFLRNA, 0, 0, 25937, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x00, TK_SFLROLVAL, 0, 0, 25938, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x01, TK_SFLRTNSEL, 0, 0, 25939, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x00, TK_SFLSCROLL, 0, 0, 25940, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x00, TK_SFLSIZ, 0, 0, 25941, 0},
    {0x01, 0x02, 0xFF, 0x0002, 0x00000000, 0x0000, '0', 'S', '0', 0x01, TK_SFLSNGCHC, 0, 0, 25942, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00000D80, 0x0000, '0', '0', '0', 0x00, TK_PF_SIGNED, 0, 0, 0, 0},
    {0x02, 0x02, 0x02, 0x0010, 0xFFFFFFFF, 0xFFFF, 'T', 'T', 'T', 0x45, TK_PRTF_SKIPA, 0, 39, 0, 26091},
    {0x02, 0x02, 0x02, 0x0040, 0xFFFFFFFF, 0xFFFF, '0', 'Y', '0', 0x45, TK_PRTF_SKIPA, 0, 39, 0, 26091},
    {0x02, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0xFFFF, '0', '0', 'T', 0x45, TK_PRTF_SKIPA, 0, 39, 0, 26091},
    {0x02, 0x02, 0x02, 0x0010, 0xFFFFFFFF, 0xFFFF, 'T', 'T', 'T', 0x45, TK_PRTF_SKIPB, 0, 39, 0, 26092},
    {0x02, 0x02, 0x02, 0x0040, 0xFFFFFFFF, 0xFFFF, '0', 'Y', '0', 0x45, TK_PRTF_SKIPB, 0, 39, 0, 26092},
    {0x02, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0xFFFF, '0', '0', 'T', 0x45, TK_PRTF_SKIPB, 0, 39, 0, 26092},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'W', '0', 0x00, TK_SLNO, 0, 0, 25943, 0},
    {0x01, 0x04, 0xFF, 0x0037, 0x00000080, 0x0000, '0', '0', 'L', 0x00, TK_SNGCHCFLD, 0, 0, 25944, 0},
    {0x02, 0x02, 0x02, 0x0050, 0xFFFFFFFF, 0xFFFF, 'T', 'T', 'T', 0x45, TK_PRTF_SPACEA, 0, 39, 0, 26093},
    {0x02, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0xFFFF, '0', '0', 'T', 0x45, TK_PRTF_SPACEA, 0, 39, 0, 26093},
    {0x02, 0x02, 0x02, 0x0050, 0xFFFFFFFF, 0xFFFF, 'T', 'T', 'T', 0x45, TK_PRTF_SPACEB, 0, 39, 0, 26094},
    {0x02, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0xFFFF, '0', '0', 'T', 0x45, TK_PRTF_SPACEB, 0, 39, 0, 26094},
    {0x03, 0x04, 0xFF, 0xFFFF, 0x00002000, 0x0000, '0', '0', 'F', 0x00, TK_TIMFMT, 0, 0, 25945, 26095},
    {0x03, 0x04, 0xFF, 0xFFFF, 0x00002000, 0x0000, '0', '0', 'F', 0x00, TK_TIMSEP, 0, 0, 25946, 26096},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00002000, 0x0000, '0', '0', '0', 0x00, TK_PF_TIMFMT, 0, 0, 0, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00002000, 0x0000, '0', '0', '0', 0x00, TK_PF_TIMSEP, 0, 0, 0, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0x00000040, 0x0000, '0', '0', 'B', 0x01, TK_PRTF_TRNSPY, 0, 0, 0, 26097},
    {0x08, 0x04, 0xFF, 0xFFFF, 0x00000040, 0x0000, '0', '0', '0', 0x00, TK_LF_TRNTBL, 0, 0, 0, 0},
    {0x02, 0x04, 0xFF, 0xFFFF, 0x00000040, 0x0000, '0', '0', 'B', 0x01, TK_PRTF_TXTRTT, 0, 0, 0, 26098},
    {0x02, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', 'B', 0x01, TK_PRTF_UNDERLINE, 0, 0, 0, 26099},
    {0x0C, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, '0', '0', '0', 0x00, TK_PF_UNIQUE, 0, 0, 0, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'I', '0', 0x01, TK_UNLOCK, 0, 0, 25947, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0x00000D80, 0x0000, '0', '0', '0', 0x00, TK_PF_UNSIGNED, 0, 0, 0, 0},
    {0x01, 0x01, 0xFF, 0xFFFF, 0x00000000, 0x0000, 'G', '0', '0', 0x00, TK_USRDSPMGT, 0, 0, 25948, 0},
    {0x01, 0x02, 0xFF, 0x0037, 0x00000000, 0x0000, '0', 'W', '0', 0x00, TK_USRRSTDSP, 0, 0, 25949, 0},
    {0x01, 0x04, 0x05, 0x0037, 0x00000040, 0x076B, '0', '0', 'V', 0x00, TK_VALNUM, 0, 0, 25950, 0},
    {0x01, 0x04, 0x05, 0x0037, 0x00000DC0, 0xFFFF, '0', '0', 'V', 0x00, TK_VALUES, 0, 0, 25951, 0},
    {0x0C, 0x04, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x0000, '0', '0', '0', 0x00, TK_PF_VALUES, 0, 0, 0, 0},
    {0x04, 0x04, 0xFF, 0xFFFF, 0x00011040, 0x0000, '0', '0', '0', 0x00, TK_PF_VARLEN, 0, 0, 0, 0},
    {0x08, 0x04, 0xFF, 0xFFFF, 0x00011040, 0x0000, '0', '0', '0', 0x00, TK_LF_VARLEN, 0, 0, 0, 0},
    {0x01, 0x03, 0xFF, 0x0037, 0x00000000, 0x0000, 'I', 'N', '0', 0x01, TK_VLDCMDKEY, 0, 0, 25952, 0},
    {0x01, 0x03, 0xFF, 0x0010, 0x00000000, 0x0000, 'W', 'W', '0', 0x01, TK_WDWBORDER, 0, 40, 25953, 0},
    {0x01, 0x02, 0xFF, 0x0010, 0x00000000, 0x0000, '0', 'W', '0', 0x01, TK_WDWTITLE, 0, 40, 25954, 0},
    {0x01, 0x02, 0xFF, 0x0017, 0x00000000, 0x0000, '0', 'W', '0', 0x01, TK_WINDOW, 0, 40, 25955, 0},
    {0x01, 0x04, 0x05, 0x0037, 0x00000040, 0x0000, '0', '0', 'I', 0x00, TK_WRDWRAP, 0, 0, 25956, 0},
    {0x08, 0x20, 0xFF, 0xFFFF, 0x000010C0, 0x0000, '0', '0', '0', 0x00, TK_PF_ZONE, 0, 0, 0, 0},
    {0x0F, 0xFF, 0xFF, 0xFFFF, 0xFFFFFFFF, 0xFFFF, '0', '0', '0', 0x14, TK_UNKNOWN, 0, 0, 0, 0},
};
// Computed from the array, so adding a row needs no second edit. The count includes the closing
// TK_UNKNOWN row, which is no real keyword: kwdHelpId stops one row short of it and StripOldKwds
// skips it by its token.
const uint32_t NKWDS = sizeof kwdtbl / sizeof kwdtbl[0];

// Turns a field type number into its bit in the data-type column. The bits do not follow the
// numbers, so shifting 1 by kind would not do: kinds 0 and 1 share bit 1, and kinds 10 and 11
// share 256. Kind 9, for example, gives 128 (0x80), which a row with 0x000000C0 takes. Kind 19
// gives 7, the bits of kinds 0 to 3 together. A number of 20 or more gives 0, which overlaps no
// row; FilterKeywordList reads that 0 as "do not test the type", while StripOldKwds finds that no
// row fits.
uint32_t kwdKindBit(unsigned kind) {
  static const uint32_t bits[20] = {1,    1,    2,    4,    8,     16,   32,    512,   64,    128,
                                    256,  256,  1024, 2048, 4096, 16384, 8192, 32768, 65536, 7};
  return kind < 20 ? bits[kind] : 0;
}

// The two arrays run in parallel, so a letter's position in the string picks its bit: 'W' is at
// index 8 and gives kShW, 32. A new letter has to be added to both at the same place. The NUL must
// be dealt with before the search, because strchr also finds the terminator, at index 14, one past
// the last of the 14 bits. A letter outside the list gives 1 for a character field, 4 for a zoned
// one and kShOther for other types.
uint16_t kwdShiftBit(char shift, unsigned kind) {
  static const char letters[] = "XANSYIDMWJEOFG";
  static const uint16_t bits[] = {kShX, kShA, kShN, kShS, kShY, kShI, kShD, kShM, kShW, kShJ, kShE, kShO, kShF, kShG};
  if (shift == '\0') return 1;  // the terminating NUL of the letters
  if (const char* at = std::strchr(letters, shift)) return bits[at - letters];
  return kind == FT_CHARACTER ? 1 : kind == FT_ZONED ? 4 : kShOther;
}

// Turns the record's type into its bit in the record-type column. An ordinary record gives 64 when
// its AFP flag is set and 16 when it is not, so a row with 0x0050 takes both and one with 0x0010
// takes just the plain one. The frequent mask 0x0037 is 1 + 2 + 4 + 16 + 32, which leaves out
// user-defined and AFP records. No record, or a type not listed, gives a mask that overlaps every
// row.
uint16_t kwdRecordBit(const ND_Record* record) {
  if (!record) return kAny16;
  switch (record->recType) {
    case REC_RECORD: return (record->recFlagsC & RFC_AFP) ? 64 : 16;
    case REC_SFL: return 1;
    case REC_SFLCTL: return 2;
    case REC_SFLMSG: return 4;
    case REC_USRDFN: return 8;
    case REC_MNUBAR: return 32;
    default: return kAny16;
  }
}

// A name that starts with an asterisk counts as output whatever usage is passed in, so that test
// has to come before the switch. A usage letter that is not listed, a blank included, counts as
// both. This differs from usageBit, which takes a blank as output in display and printer files and
// as any usage elsewhere.
uint8_t kwdUsageBit(char usage, const char* fieldName) {
  if (fieldName && fieldName[0] == '*') return kO;
  switch (usage) {
    case 'I': return kI;
    case 'O': return kO;
    case 'B': return kB;
    case 'H': return kH;
    case 'M': return kM;
    case 'P': return kP;
    default: return kB;
  }
}

// Finds the type number that kwdKindBit expects. Display and printer fields carry it in fieldKind,
// and so do database fields where it is not 0. For a database field with kind 0 it is worked out
// from the shift letter and then from the data code. A field without a record is handled as one of
// a display file, and a null field gives 0.
unsigned kwdFieldType(const ND_Field* f) {
  if (!f) return 0;
  const DDS_TYPES kind = f->fieldRecord ? fieldlayout::kindOf(f->fieldRecord) : DDS_DSPF;
  if ((kind != DDS_PF && kind != DDS_LF) || f->fieldKind != 0) return f->fieldKind;
  // The shift letter is looked at before the data code: G, J, E and O decide the type by
  // themselves, whatever code the field has.
  switch (f->fieldShiftChar) {
    case 'G': return FT_GRAPHIC;
    case 'J': case 'E': case 'O': return FT_DBCS_CAPABLE;
    default: break;
  }
  // A code not listed here, 0 and 6 among them, makes the field a character field.
  switch (f->fieldDataCode) {
    case 1: return FT_ZONED;
    case 2: return FT_FLOAT_SINGLE;
    case 3: return FT_PACKED;
    case 4: return FT_BINARY;
    case 5: return FT_HEXADECIMAL;
    case 7: return FT_DATE;
    case 8: return FT_TIME;
    case 9: return FT_TIMESTAMP;
    default: return FT_CHARACTER;
  }
}

}  // extern "C"

namespace {

// Keywords are the same when their names are: one row serves the tokens of
// a keyword in every file kind.
bool sameKeyword(unsigned token, unsigned rowToken) {
  // Comparing tokens first saves the two name lookups for the common case. The names decide when
  // the tokens differ, as they do between a display-file keyword and its printer or database
  // counterpart.
  if (token == rowToken) return true;
  const char* a = keywordName(static_cast<tokens>(token));
  const char* b = keywordName(static_cast<tokens>(rowToken));
  // An empty name matches nothing; otherwise two unrelated tokens that both have an empty name
  // would pass as the same keyword.
  return a && b && *a && std::strcmp(a, b) == 0;
}

// A kind other than logical, physical or printer is handled as a display file. fileBitOfType,
// which works from a different set of numbers, gives a bit that matches no row in that case.
uint8_t fileBit(DDS_TYPES kind) {
  switch (kind) {
    case DDS_LF: return kLf;
    case DDS_PF: return kPf;
    case DDS_PRTF: return kPrt;
    default: return kDsp;
  }
}

// The usage test for the keyword list. A blank or missing usage means output in a display or
// printer file, but in a database file it puts no limit on the rows. An unknown letter puts no
// limit on them either, so the list then offers more rather than less.
uint8_t usageBit(char usage, DDS_TYPES kind) {
  switch (usage) {
    case 'I': return kI;
    case 'O': return kO;
    case 'B': return kB;
    case 'H': return kH;
    case 'M': return kM;
    case 'P': return kP;
    case ' ': case '\0': return kind == DDS_DSPF || kind == DDS_PRTF ? kO : kAnyUse;
    default: return kAnyUse;
  }
}

// Looks at the first parameter alone. When that one is not a special value the result is null,
// even if a special value follows it. Callers compare the token of the result with a row's value
// token, so they must test for null first.
const ND_Parm* firstValue(const ND_Keyword* k) {
  const ND_Parm* p = k->firstParm;
  return p && p->parmType == PAR_SPECIAL_VALUE ? p : nullptr;
}

}  // namespace

// Called with the usage, type and shift the field is to have; apart from its name, the field's own
// attributes are not consulted for them. The work is done in two passes, first collecting and then
// removing, so that a refusal leaves the chain exactly as it was. Returns 1 when the user declines
// and 0 otherwise, which covers keywords removed, nothing to remove, and a field that is null or
// has no record.
extern "C" int StripOldKwds(ND_Field* field, char usage, unsigned short kind, char shift, int ask) {
  if (!field || !field->fieldRecord) return 0;
  ND_File* file = fieldlayout::fileOf(field->fieldRecord);
  const DDS_TYPES fileKind = fieldlayout::kindOf(field->fieldRecord);
  const uint8_t file1 = fileBit(fileKind);
  const uint16_t record1 = kwdRecordBit(field->fieldRecord);
  const uint8_t usage1 = kwdUsageBit(usage, field->fieldName);
  const uint32_t kind1 = kwdKindBit(kind);
  const char* shiftLetters = "XANSYIDMWJEOFG";
  // A missing or unknown shift letter must not cost the field its keywords, so it gets the mask
  // that overlaps every shift. Calling kwdShiftBit for it would return a fallback bit instead, and
  // rows without that bit would then count as not fitting.
  const uint16_t shift1 = shift && std::strchr(shiftLetters, shift) ? kwdShiftBit(shift, kind) : kAny16;

  // The keywords that no longer apply, decided before anything is removed. A
  // keyword stays when one of its field rows for the file kind (of its value,
  // for a keyword whose rows are by value) takes the changed field, and when
  // the table has no field row for it.
  std::vector<ND_Keyword*> stale;
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    // Dropped keywords and the chain's end node are still linked in, so they are stepped over
    // here.
    if (k->nodeFlags & (ND_DROPPED | ND_CHAIN_END)) continue;
    const ND_Parm* value = firstValue(k);
    bool known = false, fits = false;
    // One fitting row is enough, so the scan ends there; a keyword that does not fit is compared
    // with the whole table.
    for (uint32_t i = 0; i < NKWDS && !fits; ++i) {
      const KWDROW& row = kwdtbl[i];
      // The file kind and the field level have to match before a row has any say. A keyword that
      // has rows just for other levels or file kinds therefore stays unknown and is kept.
      if (!(row.fileKinds & file1) || !(row.levels & kField) || row.token == TK_UNKNOWN ||
          !sameKeyword(k->token, row.token))
        continue;
      // A row by value speaks for its own value and no other. A CHECK keyword whose first value is
      // ME is judged by the ME row, and the rows for AB, ER and the rest do not make it known. A
      // keyword without a value is not judged by such rows at all.
      if (row.valueToken && (!value || value->parmValue.token != row.valueToken)) continue;
      known = true;
      // Each of the three masks has to share a bit with the field. BLANKS on a display field has
      // usage mask 0x05; when the field is changed to output, its bit is 2, 0x05 & 2 is 0, and the
      // keyword becomes stale.
      fits = (row.recordTypes & record1) && (row.usages & usage1) && (row.dataTypes & kind1);
      // Shifts are tested in display files alone, and a row with shift mask 0 accepts any shift.
      // The edit code needs the extra test because its row has mask 0x0414, which contains the bit
      // 4 of shift S; without the test, a field changed to S would keep its edit code.
      if (fileKind == DDS_DSPF && fits)
        fits = !(row.shifts && !(row.shifts & shift1)) && !(sameKeyword(k->token, TK_EDTCDE) && shift == 'S');
    }
    // Both conditions are needed: a keyword the table has no say about also ends with fits false,
    // and it must not be removed for that.
    if (known && !fits) stale.push_back(k);
  }
  if (stale.empty()) return 0;
  // The question is put once for the whole set, before the first removal. An answer other than yes
  // keeps every keyword, and the result 1 lets the caller know that the change was not accepted.
  // With ask at 0 the keywords go without a question.
  if (ask && fieldlayout::message(FLMSG_STRIP_KEYWORDS, FL_STYLE_QUESTION, {}) != FL_ANSWER_YES) return 1;
  for (ND_Keyword* k : stale) {
    // The predecessor is looked up afresh for each keyword, because an earlier removal may have
    // changed it. In a chain A, B, C where B and C are stale, C's predecessor is B at first and A
    // once B has gone. It stays null for the first keyword of the chain.
    ND_Keyword* previous = nullptr;
    for (ND_Keyword* p = field->fieldKeywords; p && p != k; p = p->next) previous = p;
    // When the head itself goes, the field has to point to the next keyword first, since k->next
    // must be read before CH_Dlt takes the node.
    if (field->fieldKeywords == k) field->fieldKeywords = k->next;
    CH_Dlt(file, k, previous, 1);
  }
  return 0;
}

// Finds the help id for a keyword in a display or printer file; other file kinds, a null argument
// and a keyword without a row give 0. A row made for the keyword's first value wins, and the first
// row of that name for the file kind is the fallback. COLOR has one row for both kinds, so it
// gives 25685 in a display file and 26008 in a printer file. Levels are ignored, so the id does
// not depend on where the keyword hangs.
extern "C" uint16_t kwdHelpId(ND_File* file, const ND_Keyword* keyword) {
  if (!file || !keyword) return 0;
  const DDS_TYPES kind = QryDDSType(file);
  if (kind != DDS_DSPF && kind != DDS_PRTF) return 0;
  const uint8_t file1 = fileBit(kind);
  const ND_Parm* value = firstValue(keyword);
  const KWDROW* plain = nullptr;
  // The last row, TK_UNKNOWN, is left out of the search so that it cannot supply a help id.
  for (uint32_t i = 0; i + 1 < NKWDS; ++i) {
    const KWDROW& row = kwdtbl[i];
    if (!(row.fileKinds & file1) || !sameKeyword(keyword->token, row.token)) continue;
    if (row.valueToken && value && row.valueToken == value->parmValue.token)
      return kind == DDS_DSPF ? row.displayHelp : row.printerHelp;
    // Remembers the first row and goes on, because a row for the keyword's own value may still
    // follow.
    if (!plain) plain = &row;
  }
  return plain ? (kind == DDS_DSPF ? plain->displayHelp : plain->printerHelp) : 0;
}

namespace {

// The profile a row is tested against.
struct Profile {
  // The zeros for file and level overlap no row, so both must be filled in before a row can pass.
  // The usage and the two masks in the next line start out fully open, which means a property that
  // is left alone does not restrict the list.
  uint8_t file = 0, level = 0, usage = kAnyUse;
  uint16_t records = kAny16, shifts = kAny16;
  uint32_t types = 0;  // 0: no data-type test
};

// Takes the numbers of QryFilType, which are not those of DDS_TYPES, so fileBit cannot be used in
// its place. No row has a file-kind value above 0x0F, so the 16 returned for other types fails the
// file test on each of them.
uint8_t fileBitOfType(unsigned char type) {
  switch (type) {
    case 0: return kDsp;
    case 1: return kPrt;
    case 3: return kLf;
    case 4: return kPf;
    default: return 16;  // a communications file: no row carries it
  }
}

// Takes the most specific node that is set: help, key field, join, field, record and last the
// file. FilterKeywordList picks its level in the same order, and the two must stay alike;
// otherwise the keywords already present would be read from one node and the rows chosen for
// another.
ND_Keyword* chainOf(const KeywordListContext& c) {
  if (c.help) return c.help->helpKeywords;
  if (c.key) return c.key->keyKeywords;
  if (c.join) return c.join->joinKeywords;
  if (c.field) return c.field->fieldKeywords;
  if (c.record) return c.record->recKeywords;
  return c.file ? c.file->fileKeywords : nullptr;
}

// Dropped keywords and the end node remain linked in the chain, so a walk that looks for keywords
// in effect has to filter them out with this test.
bool live(const ND_Keyword* k) { return !(k->nodeFlags & (ND_DROPPED | ND_CHAIN_END)); }

// Counts from 0 and passes over dropped fields without counting them: with A dropped and B and C
// in place, index 1 is C. Null past the last field, which lets a caller use the result to end a
// loop, and null for a null record.
const ND_Field* nthField(const ND_Record* r, int n) {
  for (const ND_Field* f = r ? r->recFields : nullptr; f; f = f->next)
    if (!(f->nodeFlags & ND_DROPPED) && n-- == 0) return f;
  return nullptr;
}

// Decided by the first keyword in effect, so a match further down the chain does not count. Tokens
// are compared directly here and not by name. A null field, or one without keywords, gives false.
bool firstKeywordIs(const ND_Field* f, unsigned token) {
  for (const ND_Keyword* k = f ? f->fieldKeywords : nullptr; k; k = k->next)
    if (live(k)) return k->token == token;
  return false;
}

// The keyword or value the node already carries for the row, if any.
const void* occurrence(const KWDROW& row, ND_Keyword* chain) {
  // A group row stands for several keywords, so one of them being there must not count as the row
  // being used up. The null result keeps such a row on offer.
  if (row.flags & KWR_GROUP) return nullptr;
  for (ND_Keyword* k = chain; k; k = k->next) {
    if (!live(k) || !sameKeyword(k->token, row.token)) continue;
    // A row without a value is taken as soon as a keyword of that name is present, whatever
    // parameters the keyword has.
    if (!row.valueToken) return k;
    const ND_Parm* match = nullptr;
    for (const ND_Parm* p = k->firstParm; p; p = p->next)
      if (!(p->nodeFlags & ND_DROPPED) && p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == row.valueToken)
        match = p;
    // Without the row's value in this keyword the search continues, because the same keyword can
    // stand on the chain more than once and a later one may hold the value.
    if (match) return match;
  }
  return nullptr;
}

// Tells whether a keyword of that name holds at least one of the listed values. FilterKeywordList
// uses it for values that rule each other out, where the presence of one has to hide the whole set
// and not just its own row.
bool hasValue(ND_Keyword* chain, unsigned keyword, std::initializer_list<unsigned> values) {
  for (ND_Keyword* k = chain; k; k = k->next) {
    if (!live(k) || !sameKeyword(k->token, keyword)) continue;
    for (const ND_Parm* p = k->firstParm; p; p = p->next)
      for (unsigned v : values)
        if (p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == v) return true;
  }
  return false;
}

// The printer's relative spacing keywords.
constexpr std::initializer_list<unsigned> kSpacing = {TK_PRTF_SKIPA, TK_PRTF_SKIPB, TK_PRTF_SPACEA, TK_PRTF_SPACEB};

// True as soon as one keyword in effect has the name of one in the list. The comparison is by
// name, so a token listed for one file kind also finds the keyword's token of another.
bool hasKeyword(ND_Keyword* chain, std::initializer_list<unsigned> keywords) {
  for (ND_Keyword* k = chain; k; k = k->next)
    if (live(k))
      for (unsigned t : keywords)
        if (sameKeyword(k->token, t)) return true;
  return false;
}

// What makes a field a choice field is one of these three keywords on it, not its type. The
// keywords for the choices are offered on this condition, so they show up in the list once one of
// the three has been added.
bool isChoiceField(const ND_Field* f) {
  return f && hasKeyword(f->fieldKeywords, {TK_SNGCHCFLD, TK_MLTCHCFLD, TK_PSHBTNFLD});
}

// The first named field of a menu-bar record is its menu field.
bool isFirstMenuField(const ND_Field* f) {
  // Outside a menu-bar record the answer is false, before the fields are looked at. The walk below
  // then passes over dropped fields, unnamed ones and those whose name starts with an asterisk,
  // and the first one left is compared with f.
  if (!f || !f->fieldRecord || f->fieldRecord->recType != REC_MNUBAR) return false;
  for (const ND_Field* g = f->fieldRecord->recFields; g; g = g->next)
    if (!(g->nodeFlags & ND_DROPPED) && g->fieldName[0] && g->fieldName[0] != '*') return g == f;
  return false;
}

unsigned typeCode(const ND_Field* f, DDS_TYPES) { return kwdFieldType(f); }

// Compares by name through sameKeyword, so a rule written with one file kind's token also applies
// to rows that carry the same keyword under another token.
bool oneOf(unsigned token, std::initializer_list<unsigned> tokens) {
  for (unsigned t : tokens)
    if (sameKeyword(token, t)) return true;
  return false;
}

// Builds the text shown for a row in one of three forms. A group row ends in ">>>", and the one
// for CA01 stands for the CA and CF keys together. A row by value puts the value's name in
// parentheses after the keyword, so that the rows of CHECK can be told apart; the parentheses stay
// empty if the value has no name. Other rows show the bare name.
std::string itemText(const KWDROW& row) {
  const std::string name = keywordName(static_cast<tokens>(row.token));
  if (row.flags & KWR_GROUP) return row.token == TK_CA01 ? "CAnn/CFnn>>>" : name + ">>>";
  if (row.valueToken) {
    const char* value = keywordValueName(static_cast<tokens>(row.token), row.valueToken);
    return name + "(" + (value ? value : "") + ")";
  }
  return name;
}

}  // namespace

extern "C" int QryIsChoiceFld(const ND_Field* field) { return isChoiceField(field) ? 1 : 0; }
extern "C" int QryFirstMenuFld(const ND_Field* field) { return isFirstMenuField(field) ? 1 : 0; }

// Lists the keywords that can still be added to the node in the context, in the order of the
// table. The context is first turned into a profile of bits. A row then has to pass the masks, the
// requested category and the rules for single keywords, and must not be on the node already.
// Category 'X' asks for all categories. Without a file the list is empty.
std::vector<KeywordListItem> FilterKeywordList(const KeywordListContext& c) {
  std::vector<KeywordListItem> items;
  if (!c.file) return items;
  Profile p;
  p.file = fileBitOfType(QryFilType(c.file));
  // The most specific node decides, in the same order as in chainOf. A context may therefore hold
  // the file and the record along with the field, and the level is still that of the field.
  p.level = c.help ? kHelp : c.key ? kKeyField : c.join ? kJoin : c.field ? kField : c.record ? kRecord : kFile;
  const DDS_TYPES kind = QryDDSType(c.file);
  if (c.record) p.records = kwdRecordBit(c.record);
  const bool fieldContext = p.level == kField && c.field;
  // An empty name, or one that starts with an asterisk, does not count as named. For such a field
  // the usage and shift masks keep their open defaults, and just its type narrows the list.
  const bool named = fieldContext && c.field->fieldName[0] && c.field->fieldName[0] != '*';
  const unsigned code = fieldContext ? typeCode(c.field, kind) : 0;
  if (named) {
    // A message subfile's key and program-queue fields count as hidden.
    p.usage = usageBit(FieldNode(c.field).fieldUsage(), kind);
    // The shift bit is what separates rows of the same type. VALNUM has mask 0x076B: a character
    // field without a shift letter gives bit 1 and passes, while shift S gives 4, which is not in
    // the mask, and the keyword is left out.
    p.shifts = kwdShiftBit(c.field->fieldShiftChar, code);
  }
  // Stays 0 outside a field context, which turns the type test off. It has to, since file and
  // record rows mostly have a type mask of 0 and would otherwise all fail.
  if (fieldContext) p.types = kwdKindBit(code);
  // The message-subfile keywords belong to the first two fields of a
  // message subfile record.
  const bool recordContext = p.level == kRecord;
  const bool sflmsg = recordContext && c.record->recType == REC_SFLMSG;
  const bool flagA = sflmsg && firstKeywordIs(nthField(c.record, 0), TK_SFLMSGKEY);
  // Two separate ways to allow the program-queue keyword: its record is a message subfile whose
  // second field starts with that keyword, or it is a control record that directly follows a
  // message subfile.
  const bool flagB = (sflmsg && firstKeywordIs(nthField(c.record, 1), TK_SFLPGMQ)) ||
                     (recordContext && c.record->recType == REC_SFLCTL && c.record->prev &&
                      c.record->prev->recType == REC_SFLMSG);
  const bool joinFile = (c.file->fileKind[0] & FK0_JOIN_FILE) != 0;
  // The field of the context record named like the context node (a field
  // or a key field).
  const ND_Field* named1 = nullptr;
  // A key field has a name but no type of its own here, so its type is taken from the record's
  // field of the same name. The key's name goes first when the context holds both a key and a
  // field.
  const char* nodeName = c.key ? c.key->keyName : c.field ? c.field->fieldName : nullptr;
  if (c.record && nodeName && nodeName[0]) named1 = QryFldPtr(c.record, nodeName);
  const char shift = c.field ? c.field->fieldShiftChar : '\0';

  ND_Keyword* chain = chainOf(c);
  for (uint32_t i = 0; i < NKWDS; ++i) {
    KWDROW row = kwdtbl[i];  // a copy: the shared table stays as it is
    // A row has a separate category for each level: the AB row of CHECK is under 'G' for a file,
    // 'I' for a record and 'V' for a field. Key fields, joins and help specifications have no
    // column of their own and use the field's.
    const char category = p.level == kFile ? row.fileCategory : p.level == kRecord ? row.recordCategory : row.fieldCategory;
    if (row.token == TK_SFLMSGKEY || row.token == TK_SFLPGMQ) {
      // Without its flag the keyword is left out, even where the row's masks would take the
      // record.
      if (!((row.token == TK_SFLMSGKEY && flagA) || (row.token == TK_SFLPGMQ && flagB))) continue;
      if (c.category != 'X' && c.category != row.recordCategory) continue;
      bool present = row.token == TK_SFLMSGKEY;
      // nthField returns null past the last field, and that ends the loop. The keyword counts as
      // present when it leads the keywords of some field of the record.
      for (int n = 0; !present && nthField(c.record, n); ++n) present = firstKeywordIs(nthField(c.record, n), TK_SFLPGMQ);
      if (!present || (row.flags & KWR_GROUP))
        items.push_back({itemText(row), keywordName(static_cast<tokens>(row.token)), row.token, 0, row.page,
                         static_cast<uint16_t>(kind == DDS_DSPF ? row.displayHelp : kind == DDS_PRTF ? row.printerHelp : 0),
                         false});
      // These two keywords are fully settled in this branch and must not reach the general tests
      // below, which would look for them on the record's own chain.
      continue;
    }
    const void* found = chain ? occurrence(row, chain) : nullptr;
    // The file kind has to match in any case. The other masks are skipped for a keyword that is
    // already there; for the rest each one must overlap. A type of 0 in the profile or a shift
    // mask of 0 in the row switches that test off. RANGE on a display field has usage mask 0x05,
    // so an output field, with bit 2, does not get it.
    const bool fits = (row.fileKinds & p.file) &&
                      (found || ((row.levels & p.level) && (row.usages & p.usage) && (row.recordTypes & p.records) &&
                                 (p.types == 0 || (row.dataTypes & p.types)) && (row.shifts == 0 || (row.shifts & p.shifts))));
    if (!fits) continue;
    if (c.category != 'X' && category != c.category) continue;
    const unsigned t = row.token;
    // Rules of single keywords: file, field, key-field and help contexts.
    if (p.level & (kFile | kField | kKeyField | kHelp)) {
      // The four values exclude each other. With CHECK(M10) on a database field, the rows for
      // M10F, M11 and M11F are dropped as well. The found test further down would not do that, as
      // it looks for the row's own value alone.
      if (t == TK_PF_CHECK && (row.valueToken == TK_VAL_M10 || row.valueToken == TK_VAL_M10F ||
                               row.valueToken == TK_VAL_M11 || row.valueToken == TK_VAL_M11F) &&
          hasValue(chain, TK_PF_CHECK, {TK_VAL_M10, TK_VAL_M10F, TK_VAL_M11, TK_VAL_M11F}))
        continue;
      // VN and VNE rule each other out in the same way, while either can still be combined with
      // one of the four values above.
      if (t == TK_PF_CHECK && (row.valueToken == TK_VAL_VN || row.valueToken == TK_VAL_VNE) &&
          hasValue(chain, TK_PF_CHECK, {TK_VAL_VN, TK_VAL_VNE}))
        continue;
      // Clears the flags in the copied row, so that the never-offered test further down lets the
      // help title through for a file. This is the reason the row is copied at the top of the
      // loop: changing the shared table would carry over into the next call.
      if (t == TK_HLPTITLE && p.level == kFile)
        row.flags &= static_cast<uint8_t>(~(KWR_INDICATORS | KWR_HELP_TITLE | KWR_NEVER_OFFERED));
      if (t == TK_HLPBDY && c.help && c.help->helpKind == 2) continue;
      // Needs a help specification of kind 3; a context without one fails here too.
      if (t == TK_HLPEXCLD && (!c.help || c.help->helpKind != 3)) continue;
      if (oneOf(t, {TK_LF_RENAME, TK_LF_TRNTBL}) && c.field && (c.field->fldFlags & 0x14)) continue;
      // In a field context the spacing keywords depend on the record: it must be one for which
      // QryRecRel answers yes. The record level has a looser form of this rule further down.
      if (oneOf(t, kSpacing) && c.record && !QryRecRel(c.record)) continue;
      if (oneOf(t, {TK_LF_JDFTVAL, TK_LF_JREF}) && !joinFile) continue;
      // The reverse of the rule above it: this keyword is for logical files that are not join
      // files.
      if (t == TK_LF_REFACCPTH && joinFile) continue;
      const unsigned code1 = named1 ? typeCode(named1, kind) : 0;
      // In a key context the profile holds no type, so the row's type mask has not been tested,
      // and the type of the field with the key's name is checked here instead. Without such a
      // field the keyword stays on offer. The range test depends on the numeric order of the type
      // constants, so renumbering them would change what passes.
      if (oneOf(t, {TK_PF_ABSVAL, TK_PF_SIGNED}) && named1 && (code1 < FT_ZONED || code1 > FT_BINARY)) continue;
      if (oneOf(t, {TK_PF_DIGIT, TK_PF_ZONE}) && named1 &&
          ((code1 == FT_CHARACTER && named1->fieldShiftChar && std::strchr("JOE", named1->fieldShiftChar)) ||
           (code1 != FT_CHARACTER && code1 != FT_HEXADECIMAL && code1 != FT_ZONED)))
        continue;
      if (c.field) {
        // Shifts J, O and E are ruled out by hand, because the row's shift mask is 0xFFFF and lets
        // every shift through.
        if (t == TK_PF_REFSHIFT && (shift == 'J' || shift == 'O' || shift == 'E')) continue;
        // Most of these rows have shift mask 0, meaning no shift test, so shift O has to be
        // excluded here by name. The comparison goes by name, which is why a single token per
        // keyword is enough.
        if (shift == 'O' && oneOf(t, {TK_PRTF_BARCODE, TK_PRTF_BLKFOLD, TK_COLOR, TK_PRTF_CPI, TK_PRTF_CVTDTA,
                                      TK_PRTF_FONT, TK_PRTF_HIGHLIGHT, TK_PRTF_TRNSPY}))
          continue;
        // The rows have no column for the length, so the smallest usable length, 2, is tested
        // here.
        if (t == TK_CNTFLD && c.field->length < 2) continue;
        // These keywords describe the choices of a choice field, and the row alone would offer
        // them on any field whose type has bit 0x40 or 0x80.
        if (oneOf(t, {TK_CHCACCEL, TK_CHCAVAIL, TK_CHCCTL, TK_CHCSLT, TK_CHCUNAVAIL}) && !isChoiceField(c.field))
          continue;
        // The row takes any named or unnamed field of the right type on a menu bar; the separator
        // is offered for the menu field alone.
        if (t == TK_MNUBARSEP && !isFirstMenuField(c.field)) continue;
      }
    }
    // A record context.
    if (p.level == kRecord) {
      // For a record the help title is offered through its group row. The plain row gets the
      // never-offered flag in the copy, and the test further down then drops it. At file level the
      // same flag is cleared instead.
      if (t == TK_HLPTITLE && !(row.flags & KWR_GROUP))
        row.flags = static_cast<uint8_t>((row.flags | KWR_INDICATORS | KWR_NEVER_OFFERED) & ~KWR_HELP_TITLE);
      // A control record for which QryRecSflMsgCtl answers yes does not get this keyword, although
      // the row's record mask of 2 admits control records in general.
      if (t == TK_SFLRNA && QryRecSflMsgCtl(c.record)) continue;
      // Removing or restoring a window is for a window record only.
      if (oneOf(t, {TK_RMVWDW, TK_USRRSTDSP}) && (!(c.recordFlags & RFC_WINDOW) || (c.recordFlags & RFC_PULLDOWN)))
        continue;
      // Relative spacing is offered to a record that has no fields yet or
      // already spaces them.
      if (oneOf(t, kSpacing) && !QryRecRel(c.record) && QryFirst(c.record, NT_FIELD) && !hasKeyword(chain, kSpacing))
        continue;
    }
    // The level mask 0x43 of these three rows includes help specifications, so without this line
    // they would be offered there too.
    if (p.level == kHelp && oneOf(t, {TK_HLPDOC, TK_HLPPNLGRP, TK_HLPRCD})) continue;
    // On a display field without a real name the default keyword is not offered, although the
    // second DFT row, with usage mask 0xFF, would accept such a field by its type.
    if (fieldContext && t == TK_DFT && kind == DDS_DSPF && !named) continue;
    if ((row.flags & KWR_NEVER_OFFERED) && !found) continue;
    if (t == TK_DSPSIZ) continue;  // always present
    // A keyword or value that is already on the node is not offered again. Group rows stay, since
    // occurrence does not report them. With CHECK(ME) present, the ME row goes and the AB row
    // remains, because a row by value is matched by its value.
    if (found && !(row.flags & KWR_GROUP)) continue;
    // Help ids exist for display and printer files, and a row holds one for each. Database files
    // get 0, even where a row happens to carry an id.
    const uint16_t help = static_cast<uint16_t>(kind == DDS_DSPF ? row.displayHelp : kind == DDS_PRTF ? row.printerHelp : 0);
    // The item holds both tokens, so a caller can add the keyword with its value without taking
    // the text apart; the value token is 0 for a row without one.
    items.push_back({itemText(row), keywordName(static_cast<tokens>(row.token)), row.token, row.valueToken, row.page,
                     help, (row.flags & KWR_SHOW_PARMS) != 0});
  }
  return items;
}
