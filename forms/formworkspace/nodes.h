// Node records of a display, printer or database file design and the
// vocabulary they are written in. The records are plain C structures linked
// into chains that end with a null link; every record starts with the common
// header (ND_HEADER), so any record can be walked as an `anynode`.
//
// The records live in the node store of the design (formworkspace.h)
// and are read and written directly by the design model, the DDS compiler and
// the designer views.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* Vocabulary                                                               */
/* ------------------------------------------------------------------------ */

/* Keyword and value tokens. Each file kind has its own token for a keyword:
 * display keywords 1-228 in alphabetical order (228 the display UNKNOWN),
 * parameter values 229-376, physical-file keywords 378-414, logical-file
 * keywords 457-502, printer-file keywords 507-563; 377, 456, 503 and 506
 * mark the starts between them. Names: TK_<keyword> for display files,
 * TK_PF_, TK_LF_ and TK_PRTF_ for the other kinds; values are TK_VAL_<text>
 * or, for a value written with a leading asterisk, TK_STAR_<text>. Only the
 * values whose numbers are fixed are named; the others are plain numbers. */
typedef enum tokens {
  TK_INVALID = 0,
  /* display-file keywords, in alphabetical order */
  TK_ALARM = 1,
  TK_ALIAS = 2,
  TK_ALTHELP = 3,
  TK_ALTNAME = 4,
  TK_ALTPAGEDWN = 5,
  TK_ALTPAGEUP = 6,
  TK_ALWGPH = 7,
  TK_ALWROL = 8,
  TK_ASSUME = 9,
  TK_AUTO = 10,
  TK_BLANKS = 11,
  TK_BLINK = 12,
  TK_BLKFOLD = 13,
  TK_CA01 = 14,
  TK_CA02 = 15,
  TK_CA03 = 16,
  TK_CA04 = 17,
  TK_CA05 = 18,
  TK_CA06 = 19,
  TK_CA07 = 20,
  TK_CA08 = 21,
  TK_CA09 = 22,
  TK_CA10 = 23,
  TK_CA11 = 24,
  TK_CA12 = 25,
  TK_CA13 = 26,
  TK_CA14 = 27,
  TK_CA15 = 28,
  TK_CA16 = 29,
  TK_CA17 = 30,
  TK_CA18 = 31,
  TK_CA19 = 32,
  TK_CA20 = 33,
  TK_CA21 = 34,
  TK_CA22 = 35,
  TK_CA23 = 36,
  TK_CA24 = 37,
  TK_CF01 = 38,
  TK_CF02 = 39,
  TK_CF03 = 40,
  TK_CF04 = 41,
  TK_CF05 = 42,
  TK_CF06 = 43,
  TK_CF07 = 44,
  TK_CF08 = 45,
  TK_CF09 = 46,
  TK_CF10 = 47,
  TK_CF11 = 48,
  TK_CF12 = 49,
  TK_CF13 = 50,
  TK_CF14 = 51,
  TK_CF15 = 52,
  TK_CF16 = 53,
  TK_CF17 = 54,
  TK_CF18 = 55,
  TK_CF19 = 56,
  TK_CF20 = 57,
  TK_CF21 = 58,
  TK_CF22 = 59,
  TK_CF23 = 60,
  TK_CF24 = 61,
  TK_CHANGE = 62,
  TK_CHCACCEL = 63,
  TK_CHCAVAIL = 64,
  TK_CHCCTL = 65,
  TK_CHCSLT = 66,
  TK_CHCUNAVAIL = 67,
  TK_CHECK = 68,
  TK_CHGINPDFT = 69,
  TK_CHKMSGID = 70,
  TK_CHOICE = 71,
  TK_CHRID = 72,
  TK_CLEAR = 73,
  TK_CLRL = 74,
  TK_CMP = 75,
  TK_CNTFLD = 76,
  TK_COLOR = 77,
  TK_COMP = 78,
  TK_CSRINPONLY = 79,
  TK_CSRLOC = 80,
  TK_DATE = 81,
  TK_DATFMT = 82,
  TK_DATSEP = 83,
  TK_DFT = 84,
  TK_DFTVAL = 85,
  TK_DLTCHK = 86,
  TK_DLTEDT = 87,
  TK_DSPATR = 88,
  TK_DSPMOD = 89,
  TK_DSPRL = 90,
  TK_DSPSIZ = 91,
  TK_DUP = 92,
  TK_EDTCDE = 93,
  TK_EDTMSK = 94,
  TK_EDTWRD = 95,
  TK_ENTFLDATR = 96,
  TK_ERASE = 97,
  TK_ERASEINP = 98,
  TK_ERRMSG = 99,
  TK_ERRMSGID = 100,
  TK_ERRSFL = 101,
  TK_FLDCSRPRG = 102,
  TK_FLTFIXDEC = 103,
  TK_FLTPCN = 104,
  TK_FRCDTA = 105,
  TK_GETRETAIN = 106,
  TK_HELP = 107,
  TK_HLPARA = 108,
  TK_HLPBDY = 109,
  TK_HLPCLR = 110,
  TK_HLPCMDKEY = 111,
  TK_HLPDOC = 112,
  TK_HLPEXCLD = 113,
  TK_HLPFULL = 114,
  TK_HLPID = 115,
  TK_HLPPNLGRP = 116,
  TK_HLPRCD = 117,
  TK_HLPRTN = 118,
  TK_HLPSCHIDX = 119,
  TK_HLPSEQ = 120,
  TK_HLPSHELF = 121,
  TK_HLPTITLE = 122,
  TK_HOME = 123,
  TK_IGCALTTYP = 124,
  TK_IGCCNV = 125,
  TK_INDARA = 126,
  TK_INDTXT = 127,
  TK_INVITE = 128,
  TK_INZINP = 129,
  TK_INZRCD = 130,
  TK_KEEP = 131,
  TK_LOCK = 132,
  TK_LOGINP = 133,
  TK_LOGOUT = 134,
  TK_LOWER = 135,
  TK_MAPVAL = 136,
  TK_MDTOFF = 137,
  TK_MLTCHCFLD = 138,
  TK_MNUBAR = 139,
  TK_MNUBARCHC = 140,
  TK_MNUBARDSP = 141,
  TK_MNUBARSEP = 142,
  TK_MNUBARSW = 143,
  TK_MNUCNL = 144,
  TK_MOUBTN = 145,
  TK_MSGALARM = 146,
  TK_MSGCON = 147,
  TK_MSGID = 148,
  TK_MSGLOC = 149,
  TK_NOCCSID = 150,
  TK_OPENPRT = 151,
  TK_OVERLAY = 152,
  TK_OVRATR = 153,
  TK_OVRDTA = 154,
  TK_PAGEDOWN = 155,
  TK_PAGEUP = 156,
  TK_PASSRCD = 157,
  TK_PRINT = 158,
  TK_PROTECT = 159,
  TK_PSHBTNCHC = 160,
  TK_PSHBTNFLD = 161,
  TK_PULLDOWN = 162,
  TK_PUTOVR = 163,
  TK_PUTRETAIN = 164,
  TK_RANGE = 165,
  TK_REF = 166,
  TK_REFFLD = 167,
  TK_RETCMDKEY = 168,
  TK_RETKEY = 169,
  TK_RETLCKSTS = 170,
  TK_RMVWDW = 171,
  TK_ROLLDOWN = 172,
  TK_ROLLUP = 173,
  TK_RTNCSRLOC = 174,
  TK_RTNDTA = 175,
  TK_SETOF = 176,
  TK_SETOFF = 177,
  TK_SFL = 178,
  TK_SFLCHCCTL = 179,
  TK_SFLCLR = 180,
  TK_SFLCSRPRG = 181,
  TK_SFLCSRRRN = 182,
  TK_SFLCTL = 183,
  TK_SFLDLT = 184,
  TK_SFLDROP = 185,
  TK_SFLDSP = 186,
  TK_SFLDSPCTL = 187,
  TK_SFLEND = 188,
  TK_SFLENTER = 189,
  TK_SFLFOLD = 190,
  TK_SFLINZ = 191,
  TK_SFLLIN = 192,
  TK_SFLMLTCHC = 193,
  TK_SFLMODE = 194,
  TK_SFLMSG = 195,
  TK_SFLMSGID = 196,
  TK_SFLMSGKEY = 197,
  TK_SFLMSGRCD = 198,
  TK_SFLNXTCHG = 199,
  TK_SFLPAG = 200,
  TK_SFLPGMQ = 201,
  TK_SFLRCDNBR = 202,
  TK_SFLRNA = 203,
  TK_SFLROLVAL = 204,
  TK_SFLRTNSEL = 205,
  TK_SFLSCROLL = 206,
  TK_SFLSIZ = 207,
  TK_SFLSNGCHC = 208,
  TK_SLNO = 209,
  TK_SNGCHCFLD = 210,
  TK_SYSNAME = 211,
  TK_TEXT = 212,
  TK_TIME = 213,
  TK_TIMFMT = 214,
  TK_TIMSEP = 215,
  TK_UNLOCK = 216,
  TK_USER = 217,
  TK_USRDFN = 218,
  TK_USRDSPMGT = 219,
  TK_USRRSTDSP = 220,
  TK_VALNUM = 221,
  TK_VALUES = 222,
  TK_VLDCMDKEY = 223,
  TK_WDWBORDER = 224,
  TK_WDWTITLE = 225,
  TK_WINDOW = 226,
  TK_WRDWRAP = 227,
  TK_UNKNOWN = 228,
  /* parameter values of the display-file tables */
  TK_VAL_AB = 233,  /* "AB" */
  TK_VAL_ER = 234,  /* "ER" */
  TK_VAL_FE = 235,  /* "FE" */
  TK_VAL_LC = 236,  /* "LC" */
  TK_VAL_RB = 237,  /* "RB" */
  TK_VAL_RZ = 238,  /* "RZ" */
  TK_VAL_ME = 239,  /* "ME" */
  TK_VAL_MF = 240,  /* "MF" */
  TK_VAL_M10 = 241,  /* "M10" */
  TK_VAL_M10F = 242,  /* "M10F" */
  TK_VAL_M11 = 243,  /* "M11" */
  TK_VAL_M11F = 244,  /* "M11F" */
  TK_VAL_VN = 245,  /* "VN" */
  TK_VAL_VNE = 246,  /* "VNE" */
  TK_VAL_GRN = 262,  /* "GRN" */
  TK_VAL_WHT = 263,  /* "WHT" */
  TK_VAL_RED = 264,  /* "RED" */
  TK_VAL_TRQ = 265,  /* "TRQ" */
  TK_VAL_YLW = 266,  /* "YLW" */
  TK_VAL_PNK = 267,  /* "PNK" */
  TK_VAL_BLU = 268,  /* "BLU" */
  TK_STAR_E1 = 269,  /* "*E1" (printer DRAWER) */
  TK_VAL_CS = 270,  /* "CS" */
  TK_VAL_HI = 271,  /* "HI" */
  TK_VAL_UL = 272,  /* "UL" */
  TK_VAL_BL = 273,  /* "BL" */
  TK_VAL_RI = 274,  /* "RI" */
  TK_VAL_PR = 275,  /* "PR" */
  TK_VAL_MDT = 276,  /* "MDT" */
  TK_VAL_ND = 277,  /* "ND" */
  TK_VAL_SP = 278,  /* "SP" */
  TK_VAL_PC = 279,  /* "PC" */
  TK_VAL_OID = 280,  /* "OID" */
  TK_STAR_DOUBLE = 294,  /* "*DOUBLE" */
  TK_STAR_NONE = 295,  /* "*NONE" (HLPARA) */
  TK_STAR_RCD = 296,  /* "*RCD" */
  TK_STAR_FLD = 297,  /* "*FLD" */
  TK_STAR_CNST = 298,  /* "*CNST" */
  TK_STAR_LIST = 299,  /* "*LIST" */
  TK_STAR_BLANK = 300,  /* "*BLANK" */
  TK_STAR_CUR = 301,  /* "*CUR" */
  /* Date and time formats and separators (DATFMT, DATSEP, TIMFMT, TIMSEP). */
  TK_STAR_JOB = 289,  /* "*JOB" */
  TK_STAR_SYS = 290,  /* "*SYS" (DATE) */
  TK_STAR_SINGLE = 293,  /* "*SINGLE" (FLTPCN) */
  TK_STAR_DMY = 337,  /* "*DMY" */
  TK_STAR_EUR = 338,  /* "*EUR" */
  TK_STAR_JIS = 339,  /* "*JIS" */
  TK_STAR_JUL = 340,  /* "*JUL" */
  TK_STAR_MDY = 341,  /* "*MDY" */
  TK_STAR_ISO = 342,  /* "*ISO" */
  TK_STAR_USA = 343,  /* "*USA" */
  TK_STAR_YMD = 344,  /* "*YMD" */
  TK_VAL_SLASH = 345,  /* "'/'" */
  TK_VAL_DASH = 346,  /* "'-'" */
  TK_VAL_PERIOD = 347,  /* "'.'" */
  TK_VAL_COMMA = 348,  /* "','" */
  TK_VAL_BLANKSEP = 349,  /* "' '" */
  TK_STAR_HMS = 350,  /* "*HMS" */
  TK_VAL_COLON = 351,  /* "':'" */
  TK_STAR_NOSEPARATOR = 309,  /* "*NOSEPARATOR" */
  TK_STAR_QUEUE = 310,  /* "*QUEUE" */
  TK_STAR_NOQUEUE = 311,  /* "*NOQUEUE" */
  TK_STAR_NONE_MSGID = 312,  /* "*NONE" (MSGID) */
  TK_STAR_SPACEB = 320,  /* "*SPACEB" */
  TK_STAR_RECNAME = 328,  /* "*RECNAME" */
  TK_STAR_VAR = 331,  /* "*VAR" */
  TK_STAR_NORSTCSR_CHOICE = 335,  /* "*NORSTCSR" (selection fields) */
  TK_STAR_RSTCSR_CHOICE = 336,  /* "*RSTCSR" (selection fields) */
  TK_STAR_CENTER = 360,  /* "*CENTER" */
  TK_STAR_LEFT = 361,  /* "*LEFT" */
  TK_STAR_RIGHT = 362,  /* "*RIGHT" */
  TK_STAR_TOP = 363,  /* "*TOP" */
  TK_STAR_BOTTOM = 364,  /* "*BOTTOM" */
  TK_STAR_DFT = 365,  /* "*DFT" */
  TK_STAR_NOMSGLIN = 367,  /* "*NOMSGLIN" */
  TK_STAR_NORSTCSR = 368,  /* "*NORSTCSR" (WINDOW) */
  TK_STAR_COLOR = 370,  /* "*COLOR" */
  TK_STAR_DSPATR = 371,  /* "*DSPATR" */
  TK_STAR_CHAR = 372,  /* "*CHAR" */
  TK_STAR_TEXT = 373,  /* "*TEXT" */
  TK_PF_START = 377,
  /* physical-file keywords */
  TK_PF_ABSVAL = 378,
  TK_PF_ALIAS = 379,
  TK_PF_ALTSEQ = 380,
  TK_PF_ALWNULL = 381,
  TK_PF_CCSID = 382,
  TK_PF_CHECK = 383,
  TK_PF_CHKMSGID = 384,
  TK_PF_CMP = 385,
  TK_PF_COLHDG = 386,
  TK_PF_COMP = 387,
  TK_PF_DATFMT = 388,
  TK_PF_DATSEP = 389,
  TK_PF_DESCEND = 390,
  TK_PF_DFT = 391,
  TK_PF_DIGIT = 392,
  TK_PF_EDTCDE = 393,
  TK_PF_EDTWRD = 394,
  TK_PF_FCFO = 395,
  TK_PF_FIFO = 396,
  TK_PF_FLTPCN = 397,
  TK_PF_FORMAT = 398,
  TK_PF_LIFO = 399,
  TK_PF_NOALTSEQ = 400,
  TK_PF_RANGE = 401,
  TK_PF_REF = 402,
  TK_PF_REFFLD = 403,
  TK_PF_REFSHIFT = 404,
  TK_PF_SIGNED = 405,
  TK_PF_TEXT = 406,
  TK_PF_TIMFMT = 407,
  TK_PF_TIMSEP = 408,
  TK_PF_UNIQUE = 409,
  TK_PF_UNSIGNED = 410,
  TK_PF_VALUES = 411,
  TK_PF_VARLEN = 412,
  TK_PF_ZONE = 413,
  TK_PF_UNKNOWN = 414,
  /* parameter values of the database-file tables */
  TK_PF_STAR_DMY = 416,  /* "*DMY" (DATFMT) */
  TK_PF_STAR_EUR = 417,  /* "*EUR" (DATFMT) */
  TK_PF_STAR_ISO = 418,  /* "*ISO" (DATFMT) */
  TK_PF_STAR_JIS = 419,  /* "*JIS" (DATFMT) */
  TK_PF_STAR_JOB = 420,  /* "*JOB" (DATFMT) */
  TK_PF_STAR_JUL = 421,  /* "*JUL" (DATFMT) */
  TK_PF_STAR_MDY = 422,  /* "*MDY" (DATFMT) */
  TK_PF_STAR_USA = 423,  /* "*USA" (DATFMT) */
  TK_PF_STAR_YMD = 424,  /* "*YMD" (DATFMT) */
  TK_PF_DATSEP_BLANK = 425,  /* "' '" (DATSEP) */
  TK_PF_DATSEP_COMMA = 426,  /* "','" (DATSEP) */
  TK_PF_DATSEP_JOB = 427,  /* "*JOB" (DATSEP) */
  TK_PF_DATSEP_DASH = 428,  /* "'-'" (DATSEP) */
  TK_PF_DATSEP_PERIOD = 429,  /* "'.'" (DATSEP) */
  TK_PF_DATSEP_SLASH = 430,  /* "'/'" (DATSEP) */
  TK_PF_STAR_NULL = 431,  /* "*NULL" */
  TK_PF_VAL_A = 432,  /* "A" (REFSHIFT) */
  TK_PF_VAL_X = 433,  /* "X" (REFSHIFT) */
  TK_PF_VAL_W = 434,  /* "W" (REFSHIFT) */
  TK_PF_VAL_N = 435,  /* "N" (REFSHIFT) */
  TK_PF_VAL_I = 436,  /* "I" (REFSHIFT) */
  TK_PF_VAL_D = 437,  /* "D" (REFSHIFT) */
  TK_PF_VAL_M = 438,  /* "M" (REFSHIFT) */
  TK_PF_VAL_S = 439,  /* "S" (REFSHIFT) */
  TK_PF_VAL_Y = 440,  /* "Y" (REFSHIFT) */
  TK_PF_STAR_SINGLE = 441,  /* "*SINGLE" (FLTPCN) */
  TK_PF_STAR_DOUBLE = 442,  /* "*DOUBLE" (FLTPCN) */
  TK_PF_TIMFMT_EUR = 444,  /* "*EUR" (TIMFMT) */
  TK_PF_STAR_HMS = 445,  /* "*HMS" */
  TK_PF_TIMFMT_ISO = 446,  /* "*ISO" (TIMFMT) */
  TK_PF_TIMFMT_JIS = 447,  /* "*JIS" (TIMFMT) */
  TK_PF_TIMFMT_USA = 448,  /* "*USA" (TIMFMT) */
  TK_PF_TIMSEP_BLANK = 449,  /* "' '" (TIMSEP) */
  TK_PF_TIMSEP_COLON = 450,  /* "':'" (TIMSEP) */
  TK_PF_TIMSEP_COMMA = 451,  /* "','" (TIMSEP) */
  TK_PF_TIMSEP_JOB = 452,  /* "*JOB" (TIMSEP) */
  TK_PF_TIMSEP_PERIOD = 453,  /* "'.'" (TIMSEP) */
  TK_PF_STAR_INCNULL = 454,  /* "*INCNULL" */
  TK_PF_STAR_EXCNULL = 455,  /* "*EXCNULL" */
  TK_LF_START = 456,
  /* logical-file keywords */
  TK_LF_ABSVAL = 457,
  TK_LF_ALIAS = 458,
  TK_LF_ALL = 459,
  TK_LF_ALTSEQ = 460,
  TK_LF_CHECK = 461,
  TK_LF_CHKMSGID = 462,
  TK_LF_CMP = 463,
  TK_LF_COLHDG = 464,
  TK_LF_COMP = 465,
  TK_LF_CONCAT = 466,
  TK_LF_DATFMT = 467,
  TK_LF_DATSEP = 468,
  TK_LF_DESCEND = 469,
  TK_LF_DIGIT = 470,
  TK_LF_DYNSLT = 471,
  TK_LF_EDTCDE = 472,
  TK_LF_EDTWRD = 473,
  TK_LF_FCFO = 474,
  TK_LF_FIFO = 475,
  TK_LF_FLTPCN = 476,
  TK_LF_FORMAT = 477,
  TK_LF_JDFTVAL = 478,
  TK_LF_JDUPSEQ = 479,
  TK_LF_JFILE = 480,
  TK_LF_JFLD = 481,
  TK_LF_JOIN = 482,
  TK_LF_JREF = 483,
  TK_LF_LIFO = 484,
  TK_LF_NOALTSEQ = 485,
  TK_LF_PFILE = 486,
  TK_LF_RANGE = 487,
  TK_LF_REFACCPTH = 488,
  TK_LF_REFSHIFT = 489,
  TK_LF_RENAME = 490,
  TK_LF_SIGNED = 491,
  TK_LF_SST = 492,
  TK_LF_TEXT = 493,
  TK_LF_TIMFMT = 494,
  TK_LF_TIMSEP = 495,
  TK_LF_TRNTBL = 496,
  TK_LF_UNIQUE = 497,
  TK_LF_UNSIGNED = 498,
  TK_LF_VALUES = 499,
  TK_LF_VARLEN = 500,
  TK_LF_ZONE = 501,
  TK_LF_UNKNOWN = 502,
  TK_LF_VALUES_START = 503,
  TK_LF_STAR_NULL = 504,  /* "*NULL" */
  TK_LF_STAR_DESCEND = 505,  /* "*DESCEND" */
  TK_PRTF_START = 506,
  /* printer-file keywords */
  TK_PRTF_ALIAS = 507,
  TK_PRTF_BARCODE = 508,
  TK_PRTF_BLKFOLD = 509,
  TK_PRTF_BOX = 510,
  TK_PRTF_CDEFNT = 511,
  TK_PRTF_CHRID = 512,
  TK_PRTF_CHRSIZ = 513,
  TK_PRTF_COLOR = 514,
  TK_PRTF_CPI = 515,
  TK_PRTF_CVTDTA = 516,
  TK_PRTF_DATE = 517,
  TK_PRTF_DATFMT = 518,
  TK_PRTF_DATSEP = 519,
  TK_PRTF_DFNCHR = 520,
  TK_PRTF_DFNLIN = 521,
  TK_PRTF_DFT = 522,
  TK_PRTF_DLTEDT = 523,
  TK_PRTF_DRAWER = 524,
  TK_PRTF_EDTCDE = 525,
  TK_PRTF_EDTWRD = 526,
  TK_PRTF_ENDPAGE = 527,
  TK_PRTF_FLTFIXDEC = 528,
  TK_PRTF_FLTPCN = 529,
  TK_PRTF_FNTCHRSET = 530,
  TK_PRTF_FONT = 531,
  TK_PRTF_GDF = 532,
  TK_PRTF_HIGHLIGHT = 533,
  TK_PRTF_IGCALTTYP = 534,
  TK_PRTF_IGCANKCNV = 535,
  TK_PRTF_IGCCDEFNT = 536,
  TK_PRTF_IGCCHRRTT = 537,
  TK_PRTF_INDARA = 538,
  TK_PRTF_INDTXT = 539,
  TK_PRTF_LINE = 540,
  TK_PRTF_LPI = 541,
  TK_PRTF_MAPVAL = 542,
  TK_PRTF_MSGCON = 543,
  TK_PRTF_OVERLAY = 544,
  TK_PRTF_PAGNBR = 545,
  TK_PRTF_PAGRTT = 546,
  TK_PRTF_PAGSEG = 547,
  TK_PRTF_POSITION = 548,
  TK_PRTF_PRTQLTY = 549,
  TK_PRTF_REF = 550,
  TK_PRTF_REFFLD = 551,
  TK_PRTF_SKIPA = 552,
  TK_PRTF_SKIPB = 553,
  TK_PRTF_SPACEA = 554,
  TK_PRTF_SPACEB = 555,
  TK_PRTF_TEXT = 556,
  TK_PRTF_TIME = 557,
  TK_PRTF_TIMFMT = 558,
  TK_PRTF_TIMSEP = 559,
  TK_PRTF_TRNSPY = 560,
  TK_PRTF_TXTRTT = 561,
  TK_PRTF_UNDERLINE = 562,
  TK_PRTF_UNKNOWN = 563,
  /* parameter values of the printer-file tables */
  TK_PRTF_STAR_WIDTH = 588,  /* "*WIDTH" (BARCODE) */
  TK_PRTF_STAR_RATIO = 589,  /* "*RATIO" (BARCODE) */
  TK_PRTF_VAL_BLK = 593,  /* "BLK" */
  TK_PRTF_VAL_BRN = 594,  /* "BRN" */
  TK_LAST_KNOWN = 594
} tokens;

/* File kinds as the model reports them (`QryDDSType`). */
typedef enum DDS_TYPES {
  DDS_DSPF = 0,
  DDS_PRTF = 1,
  DDS_PF = 2,
  DDS_LF = 3,
  DDS_ICF = 4,
  DDS_NONE = 5
} DDS_TYPES;

/* Source types that `SetFileType` takes: 0-4 and 5-9 name the same kinds;
   any other number names none (the type holds every int). */
typedef enum src_typ
#ifdef __cplusplus
    : int
#endif
{
  SRC_DSPF = 0,
  SRC_PRTF = 1,
  SRC_ICF = 2,
  SRC_LF = 3,
  SRC_PF = 4
} src_typ;

/* Record kinds (`ND_Record::recType`). */
typedef enum rec_type {
  REC_RECORD = 0,
  REC_SFL = 1,
  REC_SFLCTL = 2,
  REC_SFLMSG = 3,
  REC_USRDFN = 4,
  REC_MNUBAR = 5,
  REC_SFLMSGCTL = 6
} rec_type;

/* Field kinds (`ND_Field::fieldKind`); 0-7 are unnamed constants. */
typedef enum FldTypes {
  FT_TEXT_CONSTANT = 0,
  FT_OTHER_CONSTANT = 1,
  FT_DATE_CONSTANT = 2,
  FT_TIME_CONSTANT = 3,
  FT_USER_CONSTANT = 4,
  FT_SYSNAME_CONSTANT = 5,
  FT_MESSAGE_CONSTANT = 6,
  FT_PAGNBR_CONSTANT = 7,
  FT_CHARACTER = 8,
  FT_ZONED = 9,
  FT_FLOAT_SINGLE = 10,
  FT_FLOAT_DOUBLE = 11,
  FT_PACKED = 12,
  FT_BINARY = 13,
  FT_HEXADECIMAL = 14,
  FT_DATE = 15,
  FT_TIME = 16,
  FT_TIMESTAMP = 17,
  FT_GRAPHIC = 18,
  FT_DBCS_CAPABLE = 19
} FldTypes;

/* Help kinds (`ND_Help::helpKind`). */
typedef enum hlp_typ {
  HLP_NONE = 0,
  HLP_HLPRCD = 1,
  HLP_HLPDOC = 2,
  HLP_HLPPNLGRP = 3
} hlp_typ;

/* The kind of value a parameter was validated as (0-92), stored in one byte
 * of `ND_Parm`. Only the kinds whose meaning the model itself relies on are
 * named; the rest are used by number. */
typedef uint8_t par_type;
enum par_type_values {
  PAR_VALUE_LITERAL = 0,
  PAR_TOKEN = 1,
  PAR_SPECIAL_VALUE = 2,
  PAR_RECORD_NAME = 5,
  PAR_CHAR_LITERAL = 6,
  PAR_NUMBER = 12,
  PAR_RELATIONAL = 13,
  PAR_RESPONSE_IND = 23,
  PAR_QUALIFIED_NAME = 31,
  PAR_REF_RECORD_NAME = 34,
  PAR_FIELD_NAME = 35,
  PAR_PROGRAM_FIELD = 68,   /* "&NAME": a program-to-system field */
  PAR_EDIT_CODE = 46,
  PAR_WINDOW_LINE = 50,
  PAR_WINDOW_POS = 51,
  PAR_SINGLE_CHAR = 73,
  PAR_WINDOW_LINES = 83,
  PAR_WINDOW_POSITIONS = 84,
  PAR_MOUSE_EVENT = 91,     /* an 8-bit code: MOUBTN's event */
  PAR_COMMAND_KEY = 92,     /* an 8-bit code: a command key (CA01-CF24, ...) */
  PAR_LAST = 92
};

/* Node types (`anynode::nodeType`). */
enum nd_node_types {
  NT_FILE = 0,
  NT_RECORD = 1,
  NT_FIELD = 2,
  NT_KEYWORD = 3,
  NT_PARM = 4,
  NT_IND = 5,
  NT_HELP = 6,
  NT_JOIN = 7,
  NT_SLTOMT = 8,
  NT_KEY = 9,
  NT_REF = 11,
  NT_FLDTEXT = 12,
  NT_COMMENT = 13,
  NT_INDSET = 15,
  NT_RECLST = 20,
  NT_GROUP = 21,
  NT_NODELIST = 30,
  NT_CLIPBOARD = 31,
  NT_POSITION = 32,
  NT_WEBSETTING = 33,
  NT_COUNT = 34
};

/* How each node type 0-33 is chained: '0' not chained, '1' singly linked
 * through `next`, '2' doubly linked through `next` and `prev`. */
#define ND_CHAIN_KINDS "0221101111012102000022222111012002"

static inline int NodeChainKind(unsigned type) {
  return type < NT_COUNT ? ND_CHAIN_KINDS[type] - '0' : 0;
}

/* Bits of `anynode::nodeFlags`, common to every record. */
enum nd_node_flags {
  ND_DROPPED = 0x01,     /* logically deleted; every walk skips it */
  ND_CHAIN_END = 0x02,   /* ends a keyword chain; keyword walks stop at it */
  ND_IN_ERROR = 0x04,
  ND_KEPT = 0x08,        /* in error but still usable by later checks */
  ND_REPORTED = 0x10,    /* keyword: a once-only warning was issued */
  ND_TOO_MANY = 0x20     /* keyword: too many parameters */
};

/* Length of the source line text of a node (the statement's line number). */
#define ND_LINENUM_LEN 12
/* Names of records, fields, keys and sets: 10 characters and a terminator. */
#define ND_NAME_LEN 11

struct _sysinfo;
struct ND_WrkSpc;
struct ND_Record;
struct ND_Field;
struct ND_Keyword;
struct ND_Parm;
struct ND_Ind;
struct ND_Help;
struct ND_Join;
struct ND_Key;
struct ND_Sltomt;
struct ND_Comment;
struct ND_Fldtext;
struct ND_Ref;
struct ND_IndSet;
struct ND_RecLst;
struct ND_Group;
struct ND_DspSiz;
struct ND_NamePos;
struct KwdDspsizCond;
struct ND_WebSetting;

/* The common header of every node record. `next` and `prev` are typed for
 * the record that declares them; `prev` is kept only in doubly linked chains.
 */
#define ND_HEADER(Self)                                                        \
  uint16_t nodeType;                                                           \
  uint8_t nodeFlags;                                                           \
  uint8_t nodeReserved;                                                        \
  uint32_t lockCount;                                                          \
  void* notifier;          /* the record's notifier, null until observed */     \
  uint32_t observerCount;                                                      \
  char linenum[ND_LINENUM_LEN]; /* source line text, e.g. "0000001.00" */       \
  Self* next;                                                                  \
  Self* prev

typedef struct anynode {
  ND_HEADER(struct anynode);
} anynode;

/* Row and column pair. */
typedef struct _ROWCOL {
  uint16_t row;
  uint16_t col;
} _ROWCOL;

/* Window information of a record for one display size. */
enum wdw_flags {
  WDW_OWN_SIZE = 0x01,        /* the WINDOW keyword that applies is this size's */
  WDW_IS_DEFINITION = 0x02,   /* defined here (clear: a reference) */
  WDW_LINE_IS_NUMBER = 0x04,
  WDW_POS_IS_NUMBER = 0x08,
  WDW_DEFAULT_POS = 0x20,     /* *DFT */
  WDW_NO_MSG_LINE = 0x40,     /* *NOMSGLIN: the last line counts for overlaps */
  /* The same bits as the compiler's scanner and rules set them for a
   * record's WINDOW keyword. */
  WDW_DEFINED = 0x01,
  WDW_POSITIONED = 0x02,
  WDW_START_LINE_GIVEN = 0x04,
  WDW_START_POS_GIVEN = 0x08,
  WDW_FROM_OWN_KEYWORD = 0x10
};
enum wdw_flags2 {
  WDW_NO_RESTORE_CURSOR = 0x01 /* *NORSTCSR */
};
typedef struct _wdw_info_ {
  char refName[12];            /* record whose window this one refers to */
  uint8_t wdwFlags;
  uint8_t wdwFlags2;
  int16_t startLine;
  int16_t startPos;
  int16_t wdwLines;
  int16_t wdwPositions;
  char lineField[ND_NAME_LEN]; /* program-to-system field of the start line */
  char posField[ND_NAME_LEN];  /* program-to-system field of the start position */
  struct ND_Keyword* wdwKeyword;
} _wdw_info_;

/* Printer-file properties, copied whole (16 bytes). */
typedef struct PrtfProps {
  uint16_t pageLength;
  uint16_t pageWidth;
  char deviceType;   /* '1' SCS, '2' IPDS, '3' AFPDS */
  uint8_t reserved1[3];
  uint32_t unitFlag; /* 0 when the unit of measure is centimetres, else 1 */
  uint8_t reserved2[4];
} PrtfProps;

/* One display-size entry of a file (20 bytes). */
typedef struct ND_DspSizEntry {
  char name[ND_NAME_LEN]; /* "*DS3", "*DS4" or the name given in DSPSIZ */
  uint8_t reserved1;
  uint16_t defined;       /* 0 not defined, 1 primary, 2 secondary */
  uint16_t rows;
  uint16_t columns;
  uint16_t reserved2;
} ND_DspSizEntry;

/* Host information of a file. */
typedef struct ND_HostInfo {
  char machine[32];
  char alias[32];
} ND_HostInfo;

/* The host's verdicts on coded character set identifiers asked for one
 * design: a CCSID of 0 ends the used entries; `next` is the entry replaced
 * by the next verdict (the oldest once all are used). */
#define ND_CCSID_CACHE_LEN 6
typedef struct ND_CcsidVerdict {
  int16_t ccsid;
  uint8_t valid; /* 1 the host knows it, 0 it does not */
} ND_CcsidVerdict;
typedef struct ND_CcsidCache {
  ND_CcsidVerdict entries[ND_CCSID_CACHE_LEN];
  uint8_t next;
} ND_CcsidCache;

/* ------------------------------------------------------------------------ */
/* Records                                                                  */
/* ------------------------------------------------------------------------ */

/* Bits of ND_File::fileKind[0]. */
enum file_kind0 {
  FK0_JOIN_FILE = 0x02,     /* logical file: a join file */
  FK0_SINGLE_FORMAT = 0x04,
  FK0_MULTI_FORMAT = 0x08,
  FK0_PHYSICAL = 0x20,
  FK0_LOGICAL = 0x40,
  FK0_PRINTER = 0x80
};
/* Bits of ND_File::fileKind[1]. */
enum file_kind1 {
  FK1_DISPLAY = 0x01,
  FK1_ICF = 0x02,
  FK1_COMPILE_ERROR = 0x04,
  FK1_FULL_VERIFY = 0x08,
  FK1_COMPILE_RUN = 0x10,
  FK1_CHGINPDFT = 0x20      /* CHGINPDFT at file level */
};
/* Bits of ND_File::fileFlagsA. */
enum file_flags_a {
  FFA_INDARA = 0x01,
  FFA_IGCCNV_REPORTED = 0x02,
  FFA_WORKFILE = 0x08,
  FFA_SOURCE_DROPPED = 0x10,
  FFA_SOURCE_PARSING = 0x20   /* the compiler is reading the design from source */
};
/* Bits of ND_File::fileFlagsB. */
enum file_flags_b {
  FFB_NO_LISTING = 0x01,
  FFB_NO_EXPANDED_SOURCE = 0x02,
  FFB_GMO_CMTS_DROPPED = 0x04,
  FFB_AFPDS = 0x08
};

/* Longest description of a file. */
#define ND_FILE_DESC_LEN 50

typedef struct ND_File {
  ND_HEADER(struct ND_File);
  struct ND_WrkSpc* workspace;      /* null for a file outside a node space */
  struct ND_Record* firstRecord;
  struct ND_Group* firstGroup;
  struct ND_IndSet* firstIndSet;    /* named indicator sets */
  struct ND_IndSet* fileIndSet;     /* the file's own set */
  struct ND_Keyword* fileKeywords;
  struct ND_Comment* fileComments;  /* comments before the first statement */
  struct ND_Comment* trailingComments;
  struct ND_Keyword* skipA;         /* printer file-level SKIPA, SKIPB */
  struct ND_Keyword* skipB;
  uint8_t fileType;                 /* 0 display, 1 printer, 2 ICF, 3 logical, 4 physical */
  uint8_t fileKind[2];              /* file_kind0, file_kind1 */
  uint8_t fileCheckFlags;           /* 0x80 CHECK(RL) at file level */
  uint8_t fileFlagsA;               /* file_flags_a */
  uint8_t fileFlagsB;               /* file_flags_b */
  uint8_t checkOnce;                /* cleared before each semantic check */
  uint8_t fromSys;                  /* 1 a workstation file, 2 a host source */
  uint8_t sourceNameKind;           /* 2 for library/file(member) */
  uint8_t listLevel;
  uint8_t verifyPhase;
  uint8_t dbcs[3];                  /* the three double-byte flags */
  uint8_t primaryDspsiz;            /* index 0 or 1 */
  uint8_t lockFlags;                /* bit 0 locked, 5 fuzzy authority, 6 fuzzy lock */
  uint8_t edtCdeFlags;              /* bit 0 error, bit 1 warning */
  uint8_t kwdInError;               /* a keyword of the file is in error */
  uint8_t useMsg5208;               /* message 5208 in place of 7428 */
  uint8_t jobAttrs;                 /* job attributes read */
  uint8_t jobDateFormat;            /* 26: Julian, six-digit date */
  uint8_t helpNumber;
  char decimalSeparator;
  char currencySymbol;
  uint16_t dspsizCount;
  uint16_t msgloc[2];               /* MSGLOC per display size, 0 when none */
  uint16_t nbrErr;                  /* diagnostics count */
  uint16_t expLst;
  uint16_t lastAPIError;
  uint32_t cacheOptions;
  uint32_t dateTime;
  int32_t scanValue;                /* reset to 0 when a scan starts */
  time_t verifyStart;
  ND_DspSizEntry dspSizes[2];       /* 0: 24 x 80, 1: 27 x 132 */
  PrtfProps prtfProps;
  ND_HostInfo hostInfo;
  char refLibrary[ND_NAME_LEN];     /* file-level REF keyword */
  char refFile[ND_NAME_LEN];
  char refRecord[ND_NAME_LEN];
  char helpNames[5][ND_NAME_LEN];
  char helpText[64];
  char codePage[ND_NAME_LEN];
  char* sourceName;                 /* the file name, a block of the store */
  char* listingName;
  char* compileCommand;
  char* preserved[2];
  char* plxName;
  char* loadErrorName;
  char* tmpPath;
  char* compileLst;
  void* whereFrom[2];
  void* errTable;
  void* fileHandle;
  void* specialComments;            /* stored special comments */
  struct ND_WebSetting* webSettings;
  char fileDescription[ND_FILE_DESC_LEN + 1]; /* the file's description, empty when none */
  struct _sysinfo* sysInfo;         /* the job's system values, a block of the store; null until read */
  ND_CcsidCache ccsidCache;         /* the host's CCSID verdicts for this design */
} ND_File;

/* Extent of a record on the screen for one display size. */
typedef struct ND_LayoutFigures {
  int16_t lastPos;
  int16_t firstPos;
  int16_t firstLine;
  int16_t lastLine;
  int16_t lineCount;
  int16_t recordsPerLine;
  int32_t endsAtLineEnd;
} ND_LayoutFigures;

/* Bits of ND_Record::recFlagsA, recFlagsB, recFlagsC and recFlags. */
enum rec_flags_a { RFA_SFLMSGCTL = 0x01, RFA_TITLE_PENDING = 0x20, RFA_IN_USE = 0x80 };
enum rec_flags_b { RFB_OMIT_ALL = 0x20, RFB_SELECT_ALL = 0x40, RFB_BRAND_NEW = 0x80 };
enum rec_flags_c { RFC_WINDOW = 0x02, RFC_PULLDOWN = 0x08, RFC_AFP = 0x10 };
enum rec_flags { RF_ASSUME = 0x02, RF_SLNO = 0x04, RF_CHECK_RL = 0x08 };
enum rec_h_flags { RH_H = 0x04 };
/* Bits of ND_Record::recCheckFlags: logical files use the first two,
 * display files the others. */
enum rec_check_flags {
  RCK_BASED_ON_ERROR = 0x01,   /* logical: the based-on file is in error */
  RCK_PLACEHOLDER = 0x02,      /* logical: placeholder record */
  RCK_RULE_ERR_PENDING = 0x02, /* display: a rule error is pending */
  RCK_CHGINPDFT = 0x10,        /* display: CHGINPDFT at record level */
  RCK_REFERENCED = 0x20        /* display: another record refers to it */
};

#define ND_MAX_INDICATORS 99

typedef struct ND_Record {
  ND_HEADER(struct ND_Record);      /* prev: for a control record its subfile record */
  char recName[ND_NAME_LEN];
  uint8_t recType;                  /* rec_type */
  uint8_t recChanged;
  uint8_t recFlags;                 /* rec_flags */
  uint8_t recFlagsA;
  uint8_t recFlagsB;
  uint8_t recFlagsC;
  uint8_t recCheckFlags;
  uint8_t fldlstIdx;
  uint8_t recRefA;
  uint8_t hsListIdx;
  uint8_t recRefB;
  uint8_t mnuWinIdx;
  uint8_t recUsage;
  uint8_t basedOnUnavailable;
  uint8_t recHFlags;                /* rec_h_flags */
  uint16_t slno;
  uint16_t recDisplaySize;
  uint16_t recFieldCount;
  uint16_t sampleSetCount;
  int32_t hasCondFields;
  struct ND_Record* recShadow;
  struct ND_Keyword* recKeywords;
  struct ND_Field* recFields;
  struct ND_Help* recHelps;
  struct ND_Join* recJoins;
  struct ND_Sltomt* recSelectOmits;
  struct ND_Key* recKeyFields;
  struct ND_Comment* recComments;
  struct ND_Comment* timeStamp;
  struct ND_Fldtext* samples;       /* gathered samples */
  void* specialComments;
  struct ND_WebSetting* webSettings;
  struct ND_Keyword* recSkipBefore; /* printer SKIPB, SKIPA, SPACEB, SPACEA */
  struct ND_Keyword* recSkipAfter;
  struct ND_Keyword* recSpaceBefore;
  struct ND_Keyword* recSpaceAfter;
  uint16_t dszInfo[4];              /* SFLPAG size 0, 1; SFLSIZ size 0, 1 */
  uint16_t sflmsgrcd[2];
  uint16_t sfllin[2];
  uint16_t sflMsgLine[2];
  uint16_t outIndCount;             /* indicators in the output buffer */
  uint16_t inIndCount;              /* indicators in the input buffer */
  char outInds[ND_MAX_INDICATORS][2];
  char inInds[ND_MAX_INDICATORS][2];
  uint16_t respIndCount;
  uint16_t optIndCount;
  char* respInds;                   /* two digits each, blocks of the store */
  char* optInds;
  ND_LayoutFigures layoutFigures[2];
  _wdw_info_ recWindow[2];
  char* textKwd;                    /* value of the record's TEXT keyword, or null */
  struct ND_Field* recDisplayFirst; /* first field in display order (screen position) */
} ND_Record;

/* Position of a field on a display size. */
typedef struct ND_PosMarks {
  char rowMark; /* '=' given, blank relative, 'I' invalid */
  char colMark; /* '=' given, '+' relative to the previous field */
} ND_PosMarks;

/* Bits of the mark bytes of ND_Field. */
enum fld_marks_a { FMA_DOUBLE_FLOAT = 0x01, FMA_NULL_MARK = 0x02 };
enum fld_marks_b { FMB_EXTRACTING = 0x01 };
enum fld_marks_c { FMC_SFLMSGKEY = 0x01, FMC_SFLPGMQ = 0x02, FMC_VARLEN = 0x04 };
enum fld_marks_const { FMK_CONSTANT = 0x01 };
enum fld_marks_shift { FMS_SHIFT_KEPT = 0x01, FMS_SHIFT_DEFAULT = 0x02, FMS_USAGE_KEPT = 0x04 };
enum fld_marks_misc { FMM_HEX_CONSTANT = 0x01, FMM_USAGE_DEFAULT = 0x02, FMM_CHANGED = 0x04, FMM_DBCS_CONSTANT = 0x08 };
/* Bits of ND_Field::compFlags, set by the compiler's checks. */
enum fld_comp_flags {
  FCF_NO_SIGN_POSITION = 0x0001,
  FCF_MSGID = 0x0002,
  FCF_SFL_RECORD_NUMBER = 0x0004,
  FCF_ROLL_VALUE = 0x0008,
  FCF_EDIT_CODE_X = 0x0010,
  FCF_NOT_IN_OUTPUT = 0x0020,
  FCF_OWN_SECONDARY_LOCATION = 0x0040,
  FCF_NOT_ON_SECONDARY = 0x0080,
  FCF_DATA_TYPE_BLANK = 0x0100,
  FCF_DBCS_DEFAULT = 0x0200,
  FCF_VALUE_KEYWORD = 0x0400,
  FCF_CONVERSION = 0x0800,
  FCF_NULL_CAPABLE = 0x1000,
  FCF_OVERLAP = 0x2000,
  FCF_OVERLAP_REPORTED = 0x4000,
  FCF_REFERENCE_UNRESOLVED = 0x8000  /* "R" field whose referenced attributes could not be had */
};

enum fld_type_flags { FDT_OMITTED_ON_SECONDARY = 0x02, FDT_NOT_COUNTED = 0x08 };
enum fld_flags2 {
  FF2_NOT_ALLOWED = 0x01,      /* logical: the field is not allowed */
  FF2_NAME_INVALID = 0x02,     /* logical: the name is not valid */
  FF2_REL_NO_PREVIOUS = 0x02,  /* printer: relative position without a previous field */
  FF2_FORMAT_HIDDEN = 0x08,    /* database: dropped while the record shares a FORMAT */
  FF2_USAGE_DEFAULT = 0x10,    /* usage not given */
  FF2_CHGINPDFT = 0x40,        /* CHGINPDFT at field level */
  FF2_GRAPHIC_LITERAL = 0x80   /* constant written as a graphic literal */
};

typedef struct ND_Field {
  ND_HEADER(struct ND_Field);
  char fieldName[ND_NAME_LEN];      /* empty or "*..." for an unnamed field */
  uint8_t fieldKind;                /* FldTypes */
  uint8_t fieldDataCode;            /* 0 char, 1 zoned, 2 float, 3 packed, 4 binary, 5 hex, 7 date, 8 time, 9 timestamp */
  char fieldShiftChar;              /* keyboard shift or data-type letter; 0xFF none */
  char fieldUse;                    /* usage letter */
  char reference;                   /* 'R' from column 29, or blank */
  uint8_t fieldMarksA;              /* fld_marks_a */
  uint8_t fieldMarksB;
  uint8_t fieldMarksC;
  uint8_t constMarks;
  uint8_t shiftMarks;
  uint8_t miscMarks;
  uint8_t fldFlags;                 /* 0x01 has a secondary location */
  uint8_t dataTypeFlags;            /* fld_type_flags */
  uint8_t fldFlags2;                /* fld_flags2 */
  uint16_t compFlags;               /* fld_comp_flags */
  struct ND_Record* fieldRecord;
  struct ND_Field* fieldPrevious;   /* previous field in display order */
  struct ND_Comment* fieldComments;
  struct ND_Keyword* fieldKeywords;
  struct ND_Fldtext* fieldText;
  struct ND_Ind* fieldIndicators;
  struct ND_Ref* fieldRef;
  struct ND_DspSiz* altLocation;    /* location on the secondary display size */
  struct ND_Keyword* skipA;         /* printer field-level keywords */
  struct ND_Keyword* skipB;
  struct ND_Keyword* spaceA;
  struct ND_Keyword* spaceB;
  char* constText;                  /* text of a hex or double-byte constant */
  char* dftText;                    /* text of the DFT parameter, or null */
  char* msgText;                    /* message-constant text buffer */
  struct ND_WebSetting* webSettings;
  uint16_t allocLength;             /* variable length: allocated length */
  int16_t relRowStart;
  ND_PosMarks posMarks[2];
  int16_t row[2];                   /* -2 not given, -1 not given and reported */
  int16_t col[2];
  char lenMark[2];                  /* saved copy, working copy */
  char decMark[2];
  int32_t length;
  int16_t decimals;
  int16_t dspLength;
  int16_t cntfldWidth;
  uint16_t lineCount;
  uint16_t editDigits;
  char* textKwd;                    /* value of the field's TEXT keyword, or null */
  int16_t relColumn[2];             /* n of a display position written "+n", 0 for an absolute one */
  struct ND_Field* fieldDisplayNext; /* next field in display order (fieldPrevious: the one before) */
  uint8_t layoutFlags;              /* fld_layout_flags */
} ND_Field;

/* Bits of ND_Field::layoutFlags: transient marks of the field layout routines. */
enum fld_layout_flags { FLF_VFY_SKIP = 0x04 /* left out of the overlap and order tests */ };

/* Bits of the keyword's status bytes. */
enum kwd_status {
  KS_QUOTED = 0x02,
  KS_PARM_ERROR = 0x08,
  KS_REFUSED = 0x10,
  KS_NO_CLOSE_PAREN = 0x20,
  KS_SOFT_ERROR = 0x40,     /* cleared when an error is reported */
  KS_CHECKABLE = 0x40,      /* the same bit: still usable by the later checks */
  KS_PRINTER_TYPE_ERROR = 0x80
};
enum kwd_status2 { KS2_SPLIT = 0x40, KS2_MSG7520 = 0x80 };
enum kwd_flags { KF_NO_DELETE = 0x02 };
enum kwd_flags2 { KF2_STRIPPED = 0x02 };
enum kwd_cond_kind { COND_NONE = 0, COND_INDICATORS = 1, COND_DSPSIZ = 2 };

typedef struct ND_Keyword {
  ND_HEADER(struct ND_Keyword);
  void* kwdOwner;                   /* the owning node */
  uint16_t token;                   /* tokens */
  uint8_t condKind;                 /* kwd_cond_kind */
  uint8_t kwdFlags;
  uint8_t kwdFlags2;
  uint8_t kwdStatus;
  uint8_t kwdStatus2;
  uint8_t attachedToPrev;           /* its parameters continue the keyword before */
  uint8_t refExempt;
  uint8_t nameEntry;                /* which name of the keyword the source used: 1 + its place in the
                                       kind's keyword table (synonyms share a token), 0 not known */
  uint16_t condValue;               /* display-size condition value */
  union {
    struct ND_Ind* ind;             /* condKind 1 */
    uint16_t dsz;                   /* condKind 2 and source scans */
  } condition;
  struct KwdDspsizCond* condSizeName;
  struct ND_Parm* firstParm;
  struct ND_Keyword* nextSorted;    /* keywords of the owner with the same token */
  struct ND_Keyword* prevSorted;
  struct ND_Comment* kwdComments;
  uint16_t column;                  /* 0-based column of the keyword name */
  uint16_t choiceTextLength;
} ND_Keyword;

/* The value of a parameter; which member holds is told by its kind. */
typedef union ND_ParmValue {
  char* text;
  int16_t num16;
  int32_t num32;
  float flt;
  uint16_t token;
  uint8_t code;
  char ch;
  void* ptr;
} ND_ParmValue;

enum parm_flags2 { PF2_LITERAL = 0x01 };

typedef struct ND_Parm {
  ND_HEADER(struct ND_Parm);
  par_type parmType;
  uint8_t parmForm;                 /* syntax class from the reader: 8 quoted, 11 hex, 16 name ... */
  uint8_t parmFlags2;               /* parm_flags2 */
  uint8_t extractStatus;
  ND_ParmValue parmValue;
  uint16_t parmTextLength;          /* length of a text value; 0 for numbers and tokens */
  uint8_t writtenDigits;            /* digits a number was written with, leading zeros included; 0 not known */
  uint16_t column;
  struct ND_NamePos* namePosition;  /* file-name part of a qualified name */
  struct ND_Parm* subParms;
} ND_Parm;

/* Position of the part behind the slash of a qualified name (node type 32). */
typedef struct ND_NamePos {
  ND_HEADER(struct ND_NamePos);
  uint16_t column;
} ND_NamePos;

/* Display-size condition of a keyword (node type 32). */
typedef struct KwdDspsizCond {
  ND_HEADER(struct KwdDspsizCond);
  char condName[ND_NAME_LEN];
  char notFlag;                     /* blank or 'N' */
} KwdDspsizCond;

/* A conditioning-indicator list: three bytes per indicator, a code
 * (1 and, 2 or, 3 and not, 5 or not) and the two digits. */
typedef struct ND_Ind {
  ND_HEADER(struct ND_Ind);
  int16_t indCount;
  uint8_t indFlags;
  uint8_t reserved;
  char* indEntries;
} ND_Ind;

typedef struct ND_Help {
  ND_HEADER(struct ND_Help);
  void* helpOwner;
  struct ND_Keyword* helpKeywords;
  struct ND_Comment* helpCmt;
  uint8_t helpKind;                 /* hlp_typ */
  struct ND_Keyword* helpAreaKwd[2];
} ND_Help;

typedef struct ND_Join {
  ND_HEADER(struct ND_Join);
  struct ND_Keyword* joinKeywords;  /* JOIN, JFLD, JDUPSEQ */
  struct ND_Comment* joinComments;
  uint8_t joinFlags;                /* 0x04 out of order */
} ND_Join;

typedef struct ND_Key {
  ND_HEADER(struct ND_Key);
  struct ND_Comment* keyComments;
  char keyName[ND_NAME_LEN];
  uint8_t keyFlags;                 /* 0x01 name invalid, 0x08 out of order, 0x20 not usable */
  struct ND_Keyword* keyKeywords;
  struct ND_Record* keyRecord;
} ND_Key;

enum sltomt_flags { SO_NAME_INVALID = 0x02, SO_OUT_OF_ORDER = 0x04, SO_SELECT = 0x08, SO_AND = 0x10 };

typedef struct ND_Sltomt {
  ND_HEADER(struct ND_Sltomt);
  struct ND_Keyword* soKeywords;
  char soName[ND_NAME_LEN];
  uint8_t soFlags;                  /* sltomt_flags */
  struct ND_Comment* soComments;
} ND_Sltomt;

#define ND_COMMENT_LEN 73

typedef struct ND_Comment {
  ND_HEADER(struct ND_Comment);
  char commentText[ND_COMMENT_LEN + 1];
} ND_Comment;

/* A sample text of a field (field text). */
typedef struct ND_Fldtext {
  ND_HEADER(struct ND_Fldtext);
  struct ND_Field* owner;
  char* text;
  char* altText;                    /* wins over text when set */
  char* name;
  uint16_t length;
  uint16_t allocLength;
  uint8_t textFlags;
} ND_Fldtext;

/* Reference information of a field. */
#define ND_REF_HEADING_LEN 20
enum ref_flags {
  REF_FROM_SOURCE = 0x01,
  REF_CREATED = 0x02,        /* a database reference made from reference settings (CrtDBRefFld) */
  REF_DLTCHK = 0x04,
  REF_DLTEDT = 0x08,
  REF_MADE_UP = 0x10,        /* no definition could be had: made up from the field itself */
  REF_TEXT_PRESENT = 0x20,
  REF_ALIAS_PRESENT = 0x40,
  REF_FLTPCN_DOUBLE = 0x80
};
typedef struct ND_Ref {
  ND_HEADER(struct ND_Ref);
  char refFieldName[ND_NAME_LEN];
  char refLibrary[ND_NAME_LEN];
  char refFileName[ND_NAME_LEN];
  char refRecordName[ND_NAME_LEN];
  uint8_t refFlags;
  uint8_t refLibMark;               /* 0x01 *LIBL, 0x02 *CURLIB */
  int16_t refLength;
  uint8_t refType;                  /* host type code of the referenced field */
  uint8_t refCheckFlags;            /* CHECK(M10), (M11), (M10F), (M11F) of the referenced field */
  /* [0]: what the description says (ref_attr_marks, bits 0-3) and the
   * corrections of the length and decimal positions (bits 4-7); [1], [2]:
   * the other corrections, set by the reconciliation. */
  uint8_t refAttrChecks[3];
  /* The referenced definition as the extraction found it. */
  char refDataType;                 /* data-type letter */
  char refShift;                    /* keyboard shift, blank for none */
  int16_t refDecimals;
  uint16_t refAllocated;            /* allocated length of a variable-length field */
  uint8_t refOwn;                   /* ref_own: what the field gives of its own */
  /* What the host's description carries beyond the definition, kept for the
   * model: validity checks present (A: 0x80 CHECK(VN), 0x40 CHECK(VNE), 0x20
   * COMP, 0x10 RANGE, 0x08 VALUES, 0x04 CHKMSGID; B: the CHECK codes 0x80 AB,
   * 0x40 ME, 0x20 MF, 0x08 M10, 0x04 M11, 0x02 M10F, 0x01 M11F), the attribute
   * flags C (0x80, 0x40, 0x20, 0x10), the field flag 0x80 and the further
   * 16-bit attribute, as they come. */
  uint8_t refValidity[2];
  uint8_t refFlagsC;
  uint8_t refFieldFlag;
  uint16_t refFurther;
  /* The date and time keyword flags of the description as they come: 0x80
   * no DATFMT, 0x40 DATFMT(*JOB), 0x20 no DATSEP, 0x10 DATSEP(*JOB), 0x08
   * no TIMFMT, 0x02 no TIMSEP, 0x01 TIMSEP(*JOB). */
  uint8_t refDateTimeFlags;
  uint8_t refPresent;               /* ref_present */
  char refHeadings[3][ND_REF_HEADING_LEN + 1]; /* the referenced column headings, blank-trimmed */
  /* Logical files: the join file the field comes from (from 1, 0 outside a
   * join) and what the logical-file lookup answered for it. */
  uint8_t refJoin;
  void* refLFLookup;
} ND_Ref;
/* REF_OWN_TAKEN: the bits were taken from the field as written, before a
 * reference first filled it in; a later extraction keeps them. */
/* Bits 0-3 of refAttrChecks[0]: the referenced field has decimal positions;
 * its keyboard shift is N, I or D and it has none; it is variable-length; it
 * is null-capable. */
enum ref_attr_marks { RAM_HAS_DECIMALS = 0x01, RAM_SHIFT_WITHOUT_DECIMALS = 0x02, RAM_VARLEN = 0x04, RAM_ALWNULL = 0x08 };
/* What a database reference's description carries: a keyboard shift (in a
 * display file), a column heading. */
enum ref_present { REF_SHIFT_PRESENT = 0x01, REF_HEADING_PRESENT = 0x02 };
enum ref_own { REF_OWN_LENGTH = 0x01, REF_OWN_DECIMALS = 0x02, REF_OWN_TYPE = 0x04, REF_OWN_TAKEN = 0x80 };

enum indset_flags { IS_DEFAULT_ON = 0x01, IS_STAGED = 0x02, IS_NEW = 0x04, IS_REMOVED = 0x08, IS_STAGED_DEFAULT_ON = 0x10 };
typedef struct ND_IndSet {
  ND_HEADER(struct ND_IndSet);
  char indSetName[ND_NAME_LEN];
  uint8_t setFlags;                 /* indset_flags */
  struct ND_Ind* setIndicators;
  struct ND_Ind* setPendingIndicators;
  char setPendingName[ND_NAME_LEN];
} ND_IndSet;

typedef struct ND_RecLst {
  ND_HEADER(struct ND_RecLst);
  struct ND_Record* rlsRecord;
  struct ND_IndSet* rlsIndSet;
  struct ND_Group* rlsGroup;
  _wdw_info_ rlsWindow;
} ND_RecLst;

typedef struct ND_Group {
  ND_HEADER(struct ND_Group);
  char grpName[ND_NAME_LEN];
  uint8_t grpIndex;
  struct ND_Comment* grpCmtChain;
  struct ND_RecLst* grpRecords;
  struct ND_Group* grpBack;
  void* grpHandle;
  struct ND_WebSetting* webSettings;
} ND_Group;

/* Location of a field on the secondary display size. */
typedef struct ND_DspSiz {
  ND_HEADER(struct ND_DspSiz);
  char blank;
  uint8_t dspsizEntry;              /* index of the file's display-size entry */
  int16_t row;
  int16_t column;
} ND_DspSiz;

typedef struct ND_NodeList {
  ND_HEADER(struct ND_NodeList);
  void* nlParent;
  struct ND_Record* nlRecord;
  struct ND_Field* nlField;
  struct ND_Keyword* nlKeyword;
  struct ND_Help* nlHelp;
  struct ND_Group* nlGroup;
  struct ND_Key* nlKey;
} ND_NodeList;

/* The clipboard of copied design parts (node type 31): a chain of list
 * entries, each referring to one copied record. A clipboard filled by
 * another designer process (`cbSourcePID` not this process) holds that
 * process's addresses and is never walked here; it travels as a flat image
 * (ClipBoardNode::image) that is read by offsets. */
#define ND_CB_NAME_LEN 1024
typedef struct ND_ClipBoard {
  ND_HEADER(struct ND_ClipBoard);
  ND_DspSizEntry cbDisplaySizes[2]; /* the source file's display sizes, copied whole */
  uint8_t cbDszIndex;               /* the source file's current display-size index */
  uint8_t cbSourceType;             /* DDS_TYPES of the source file */
  uint8_t cbObjectType;             /* what the entries hold (ClipBoardNode::ObjectType) */
  uint8_t cbFileFlags;              /* the source file's fileKind[0] (the join-file bit among them) */
  int32_t cbFromRelativeRecord;     /* non-zero: fields copied from a relative record */
  char cbSourceName[ND_CB_NAME_LEN];
  struct ND_NodeList* cbFirst;
  uint32_t cbSourcePID;
} ND_ClipBoard;

typedef struct ND_Select {
  ND_HEADER(struct ND_Select);
  struct ND_Keyword* selObject;
  struct ND_Parm* selParm;
} ND_Select;

typedef struct ND_WebSetting {
  ND_HEADER(struct ND_WebSetting);
  void* wsOwner;
  int32_t wsPermanent;
  uint32_t wsType;
  char* wsValue;
} ND_WebSetting;

/* The kind of a file by its record's kind byte (0 display, 1 printer,
 * 2 ICF, 3 logical, 4 physical); DDS_NONE without a file or for another
 * value. */
static inline DDS_TYPES FileRecordKind(const ND_File* file) {
  switch (file ? file->fileType : 0xFF) {
    case 0: return DDS_DSPF;
    case 1: return DDS_PRTF;
    case 2: return DDS_ICF;
    case 3: return DDS_LF;
    case 4: return DDS_PF;
    default: return DDS_NONE;
  }
}

/* The kind of a file by its kind flags; DDS_NONE when none is set. */
static inline DDS_TYPES NodeFileKind(const ND_File* file) {
  if (!file) return DDS_NONE;
  if (file->fileKind[1] & FK1_DISPLAY) return DDS_DSPF;
  if (file->fileKind[0] & FK0_PRINTER) return DDS_PRTF;
  if (file->fileKind[0] & FK0_PHYSICAL) return DDS_PF;
  if (file->fileKind[0] & FK0_LOGICAL) return DDS_LF;
  if (file->fileKind[1] & FK1_ICF) return DDS_ICF;
  return DDS_NONE;
}

/* Size of the record of a node type; 0 for a type without a record. */
static inline size_t NodeRecordSize(unsigned type) {
  switch (type) {
    case NT_FILE: return sizeof(ND_File);
    case NT_RECORD: return sizeof(ND_Record);
    case NT_FIELD: return sizeof(ND_Field);
    case NT_KEYWORD: return sizeof(ND_Keyword);
    case NT_PARM: return sizeof(ND_Parm);
    case NT_IND: return sizeof(ND_Ind);
    case NT_HELP: return sizeof(ND_Help);
    case NT_JOIN: return sizeof(ND_Join);
    case NT_SLTOMT: return sizeof(ND_Sltomt);
    case NT_KEY: return sizeof(ND_Key);
    case NT_REF: return sizeof(ND_Ref);
    case NT_FLDTEXT: return sizeof(ND_Fldtext);
    case NT_COMMENT: return sizeof(ND_Comment);
    case NT_INDSET: return sizeof(ND_IndSet);
    case NT_RECLST: return sizeof(ND_RecLst);
    case NT_GROUP: return sizeof(ND_Group);
    case NT_NODELIST: return sizeof(ND_NodeList);
    case NT_CLIPBOARD: return sizeof(ND_ClipBoard);
    case NT_POSITION:
      return sizeof(KwdDspsizCond) > sizeof(ND_NamePos) ? sizeof(KwdDspsizCond) : sizeof(ND_NamePos);
    case NT_WEBSETTING: return sizeof(ND_WebSetting);
    default: return 0;
  }
}

/* The cell of `parent` that holds the first node of its chain of child
 * records of `type`, or null when the parent keeps no such chain. */
static inline void** NodeChainHead(void* parent, unsigned type) {
  anynode* p = (anynode*)parent;
  if (!p) return NULL;
  switch (p->nodeType) {
    case NT_FILE: {
      ND_File* f = (ND_File*)parent;
      switch (type) {
        case NT_RECORD: return (void**)&f->firstRecord;
        case NT_KEYWORD: return (void**)&f->fileKeywords;
        case NT_INDSET: return (void**)&f->firstIndSet;
        case NT_GROUP: return (void**)&f->firstGroup;
        case NT_COMMENT: return (void**)&f->fileComments;
        case NT_WEBSETTING: return (void**)&f->webSettings;
        default: return NULL;
      }
    }
    case NT_RECORD: {
      ND_Record* r = (ND_Record*)parent;
      switch (type) {
        case NT_FIELD: return (void**)&r->recFields;
        case NT_KEYWORD: return (void**)&r->recKeywords;
        case NT_HELP: return (void**)&r->recHelps;
        case NT_JOIN: return (void**)&r->recJoins;
        case NT_SLTOMT: return (void**)&r->recSelectOmits;
        case NT_KEY: return (void**)&r->recKeyFields;
        case NT_COMMENT: return (void**)&r->recComments;
        case NT_FLDTEXT: return (void**)&r->samples;
        case NT_WEBSETTING: return (void**)&r->webSettings;
        default: return NULL;
      }
    }
    case NT_FIELD: {
      ND_Field* f = (ND_Field*)parent;
      switch (type) {
        case NT_KEYWORD: return (void**)&f->fieldKeywords;
        case NT_COMMENT: return (void**)&f->fieldComments;
        case NT_FLDTEXT: return (void**)&f->fieldText;
        case NT_WEBSETTING: return (void**)&f->webSettings;
        default: return NULL;
      }
    }
    case NT_KEYWORD: {
      ND_Keyword* k = (ND_Keyword*)parent;
      if (type == NT_PARM) return (void**)&k->firstParm;
      if (type == NT_COMMENT) return (void**)&k->kwdComments;
      return NULL;
    }
    case NT_PARM:
      return type == NT_PARM ? (void**)&((ND_Parm*)parent)->subParms : NULL;
    case NT_HELP: {
      ND_Help* h = (ND_Help*)parent;
      if (type == NT_KEYWORD) return (void**)&h->helpKeywords;
      if (type == NT_COMMENT) return (void**)&h->helpCmt;
      return NULL;
    }
    case NT_JOIN: {
      ND_Join* j = (ND_Join*)parent;
      if (type == NT_KEYWORD) return (void**)&j->joinKeywords;
      if (type == NT_COMMENT) return (void**)&j->joinComments;
      return NULL;
    }
    case NT_SLTOMT: {
      ND_Sltomt* s = (ND_Sltomt*)parent;
      if (type == NT_KEYWORD) return (void**)&s->soKeywords;
      if (type == NT_COMMENT) return (void**)&s->soComments;
      return NULL;
    }
    case NT_KEY: {
      ND_Key* k = (ND_Key*)parent;
      if (type == NT_KEYWORD) return (void**)&k->keyKeywords;
      if (type == NT_COMMENT) return (void**)&k->keyComments;
      return NULL;
    }
    case NT_GROUP: {
      ND_Group* g = (ND_Group*)parent;
      if (type == NT_RECLST) return (void**)&g->grpRecords;
      if (type == NT_COMMENT) return (void**)&g->grpCmtChain;
      if (type == NT_WEBSETTING) return (void**)&g->webSettings;
      return NULL;
    }
    default:
      return NULL;
  }
}

#ifdef __cplusplus
}
#endif
