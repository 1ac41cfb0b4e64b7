     HDFTACTGRP(*NO)
     DNextNbr          DS                  DTAARA(NEXTNBR)
     D  Number                        9P 0
     DResult           S              9P 0
     C     *ENTRY        PLIST
     C                   PARM                    Result
     C     *LOCK         IN        NextNbr
     C     1             ADD       Number        Number
     C                   Z-ADD     Number        Result
     C                   OUT       NextNbr
     C                   SETON                                        LR
