     HDFTACTGRP(*NO) ACTGRP(*CALLER)
      * Order line pricing in fixed form: key lists, string operations,
      * DEFINE, indicator arrays, look-ups, dates and a CAS dispatch.
     FORDLIN    IF   F   80     8AIDISK    KEYLOC(1)
     DCodes            S              3    DIM(5)
     DRates            S              5  3 DIM(5)
     DQty              S              7  0
     DPrice            S              9  2
     DAmount           S             11  2
     DText             S             30
     DWord             S             10
     DPos              S              5  0
     DCode             S              3
     DRate             S              5  3
     DShip             S               D   DATFMT(*ISO)
     DDue              S               D   DATFMT(*ISO)
     DDays             S              5  0
     DFlags            S              1    DIM(10)
     DSum              S              9  2
     DParts            S              9  2 DIM(4)
     DOrdNo            S              7  0
     DKind             S              1
     DLineKey          S              8
     C     *ENTRY        PLIST
     C                   PARM                    OrdNo
     C                   PARM                    Kind
     C                   MOVE      OrdNo         LineKey
     C     *LIKE         DEFINE    Amount        Total            +2
     C     *LIKE         DEFINE    Word          Short            -5
     C                   Z-ADD     0             Total
     C     LineKey       SETLL     ORDLIN
     C                   DO        *HIVAL
     C     LineKey       READE     ORDLIN                                 90
     C   90              LEAVE
     C                   MOVE      'ABC'         Code
     C                   Z-ADD     1             X                 3 0
     C     Code          LOOKUP    Codes(X)                               10
     C     *IN10         IFEQ      *ON
     C                   Z-ADD     Rates(X)      Rate
     C                   ELSE
     C                   Z-ADD     1             Rate
     C                   ENDIF
     C     Qty           MULT(H)   Price         Amount
     C                   MULT(H)   Rate          Amount
     C                   ADD       Amount        Total
     C                   ENDDO
     C                   EVAL      Text = 'Order total'
     C     ' '           SCAN      Text:2        Pos                      20
     C     Pos           SUBST(P)  Text:1        Word
     C     Word          CAT       '.':1         Text
     C     'abc':'ABC'   XLATE     Text          Text
     C     ' '           CHECK     Text          Pos
     C                   MOVEL(P)  Word          Short
     C                   TIME                    Stamp            12 0
     C     *ISO          MOVE      Stamp         Ship
     C                   ADDDUR    30:*D         Due
     C     Due           SUBDUR    Ship          Days:*D
     C                   EXTRCT    Due:*M        Pos
     C                   MOVEA     '0000000000'  *IN(11)
     C                   SETON                                        4142
     C                   MOVEA     *IN(41)       Flags
     C                   XFOOT     Parts         Sum
     C                   SORTA     Parts
     C                   TESTN                   Word                 303132
     C     Kind          CASEQ     'R'           RUSH
     C                   CAS                     NORMAL
     C                   ENDCS
     C     Pos           CABEQ     0             DONE
     C                   Z-ADD     1             Pos
     C     DONE          TAG
     C   90              GOTO      FINISH
     C     FINISH        TAG
     C                   CALL      'ORDLOG'
     C                   PARM                    OrdNo
     C     Total         PARM                    Amount
     C     'Done'        DSPLY
     C                   SETON                                        LR
     C     RUSH          BEGSR
     C                   Z-ADD     1             Days
     C                   ENDSR
     C     NORMAL        BEGSR
     C                   Z-ADD     5             Days
     C                   ENDSR
