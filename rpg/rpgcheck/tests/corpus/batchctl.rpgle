     HDFTACTGRP(*NO) ACTGRP(*CALLER)
      * Batch control in fixed form: a locked control data area, the
      * program's parameters, a called program with its parameter list,
      * averages with their remainders, bit flags, string clean-up and a
      * dispatch by transaction code.
     FTRANS     IF   F   80        DISK
     DTranRec          DS            80
     D TrCode                  1      1
     D TrAmount                2      8  0
     D TrText                  9     38
     DCtlArea          DS
     D CtlLast                 1      7  0
     D CtlCount                8     14  0
     DBatch            S              7  0
     DMode             S              1
     DTotal            S             11  0
     DAverage          S              9  0
     DRest             S              5  0
     DCount            S              5  0
     DIdx              S              3  0
     DFlag             S              1
     DClean            S             30
     DPos              S              3  0
     DWork             S             10
     DPart             S              5
     DStarted          S               D   DATFMT(*ISO)
     DEnded            S               D   DATFMT(*ISO)
     DDays             S              7  0
     DBuf              DS                  OCCURS(3)
     D BufText                       20
     C     *ENTRY        PLIST
     C                   PARM                    Batch
     C                   PARM                    Mode
     C     *DTAARA       DEFINE    BATCHCTL      CtlArea
     C     *LOCK         IN        CtlArea
     C     PrintParms    PLIST
     C                   PARM                    Batch
     C                   PARM      'S'           Mode
     C                   Z-ADD     0             Total
     C                   Z-ADD     0             Count
     C                   BITOFF    '01234567'    Flag
     C     *START        SETLL     TRANS
     C                   READ      TRANS         TranRec                  99
     C                   DOW       *IN99 = *OFF
     C     TrCode        CASEQ     'A'           ADDONE
     C     TrCode        CASEQ     'C'           CHGONE
     C                   CAS                     OTHER
     C                   ENDCS
     C                   READ      TRANS         TranRec                  99
     C                   ENDDO
     C     Count         IFGT      0
     C     Total         DIV       Count         Average
     C                   MVR                     Rest
     C                   ENDIF
     C                   DO        3             Idx
     C     Idx           OCCUR     Buf
     C                   MOVEL     *BLANKS       BufText
     C                   ENDDO     1
     C     2             OCCUR     Buf
     C                   TESTB     X'01'         Flag                     10
     C     ' '           CHECKR    TrText        Pos
     C     'abc':'ABC'   XLATE     TrText:2      Clean
     C     5             SUBST     TrText:3      Part
     C     Ended         SUBDUR    Started       Days:*D
     C                   ADDDUR    1:*D          Ended
     C     *ISO          TEST(DE)                Work
     C                   CALL      'BATCHPRT'    PrintParms
     C                   Z-ADD     Batch         CtlLast
     C                   ADD       Count         CtlCount
     C                   OUT       CtlArea
     C                   CLOSE     *ALL
     C                   SETON                                        LR
     C     ADDONE        BEGSR
     C                   ADD       TrAmount      Total
     C                   ADD       1             Count
     C                   ENDSR
     C     CHGONE        BEGSR
     C                   SUB       TrAmount      Total
     C                   ENDSR
     C     OTHER         BEGSR
     C                   ENDSR
