     HDFTACTGRP(*NO)
      * Fixed-form housekeeping: data areas, dates, bit tests,
      * storage, occurrences, look-ups and a program status subroutine.
     FHIST      UF A F  100     6AIDISK    KEYLOC(1)
     DCtl              DS                  DTAARA(CTLAREA)
     D NextNo                         7  0
     DTbl              DS                  OCCURS(5)
     D TblCode                        3
     D TblText                       20
     DCodeList         S              3    DIM(4)
     DPtr              S               *
     DBits             S              1
     DText             S             20
     DDateText         S             10
     DReply            S              1
     DNum              S              7  2
     DRoot             S              7  2
     DKey              S              6
     DIdx              S              5  0
     DToday            S               D   DATFMT(*ISO)
     DStamp            S             14  0
     C     *LOCK         IN        Ctl
     C                   ADD       1             NextNo
     C                   OUT       Ctl
     C     *DTAARA       DEFINE    *LDA          LdaArea
     C     *LIKE         DEFINE    Num           Work             +3
     C                   TIME                    Stamp
     C     *ISO          MOVE      Today         Text
     C                   MOVEL     Text          DateText
     C     *ISO          TEST(DE)                DateText
     C                   MOVEL     '01000000'    Work2             8
     C                   BITON     '0'           Bits
     C                   TESTB     '01'          Bits                 101112
     C                   BITOFF    '1'           Bits
     C                   MHHZO     Bits          Reply
     C                   SQRT      Num           Root
     C                   Z-ADD     3             Idx
     C     Idx           OCCUR     Tbl
     C                   MOVEL     'ABC'         TblCode
     C                   Z-ADD     1             Idx
     C     'B01'         LOOKUP    CodeList(Idx)                          20
     C     Num           COMP      Root                               303132
     C                   ALLOC     100           Ptr
     C                   REALLOC   200           Ptr
     C                   DEALLOC(N)              Ptr
     C     'Continue?'   DSPLY                   Reply
     C     Key           SETGT     HIST
     C                   READP     HIST                                 40
     C     Key           DELETE    HIST                                 41
     C                   FEOD      HIST
     C                   COMMIT
     C                   DUMP(A)
     C                   CLEAR                   Tbl
     C                   RESET     *ALL          Tbl
     C                   UNLOCK    Ctl
     C                   CALLB     'LOGIT'
     C                   PARM                    Text
     C                   EXSR      CHECK
     C                   SETON                                        LR
     C     CHECK         BEGSR
     C     Reply         IFEQ      'N'
     C                   LEAVESR
     C                   ENDIF
     C                   ENDSR
     C     *PSSR         BEGSR
     C                   DUMP
     C                   ENDSR     '*CANCL'
