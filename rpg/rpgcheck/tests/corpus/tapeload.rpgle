     H DFTACTGRP(*NO)
      * Tape load: the records come from the tape reader program through
      * a SPECIAL file; the labelled records are counted
     FTAPEIN    IF   F   80        SPECIAL PGMNAME('TAPERD')
     F                                     PLIST(TapeParms)
     DTapeRec          DS
     D  Header                 1     10
     D  Body                  11     80
     DRecPtr           S               *   INZ(%ADDR(TapeRec))
     DLabel            S             10    BASED(RecPtr)
     DVolume           S              6    INZ('VOL001')
     DCount            S              7P 0 INZ(0)
     ITAPEIN    NS
     I                                  1   10  TapeKey
     I                                 11   80  TapeData
     C     TapeParms     PLIST
     C                   PARM                    Volume
     C                   READ      TAPEIN                                 LR
     C     *INLR         DOWEQ     *OFF
     C                   EVAL      Header = TapeKey
     C                   EVAL      Body = TapeData
     C                   IF        Label <> *BLANKS
     C                   ADD       1             Count
     C                   ENDIF
     C                   READ      TAPEIN                                 LR
     C                   ENDDO
     C                   SETON                                        LR
