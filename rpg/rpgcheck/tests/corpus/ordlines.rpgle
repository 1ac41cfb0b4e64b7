     HDFTACTGRP(*NO) ACTGRP(*CALLER)
      * Order line totals: lines of an order read by a two-field key list,
      * a packed-key history file read by order number, item codes taken
      * apart with SUBST, and status flags set in indicators.
     FORDLINE   IF   E           K DISK
     FORDHIST   IF   F   50     4PIDISK    KEYLOC(1)
     DHistRec          DS            50
     D HOrder                  1      4P 0
     D HTotal                  5     13P 2
     D HText                  14     50
     DOrdNo            S              7P 0
     DLineNo           S              3S 0
     DAmount           S             11P 2
     DLines            S              5P 0
     DPrefix           S              3
     DSuffix           S             12
     DQtys             S              5P 0 DIM(20)
     DI                S              3P 0
     DFirstLine        C                   1
     C     *ENTRY        PLIST
     C                   PARM                    ORDNO
     C                   PARM                    AMOUNT
     C     LINEKEY       KLIST
     C                   KFLD                    ORDNO
     C                   KFLD                    LINENO
     C                   Z-ADD     FIRSTLINE     LINENO
     C                   Z-ADD     0             AMOUNT
     C                   Z-ADD     0             LINES
     C     LINEKEY       SETLL     ORDLINE
     C     ORDNO         READE     ORDLINE                                90
     C     *IN90         DOWEQ     *OFF
     C                   EVAL      AMOUNT = AMOUNT + OLQTY * OLPRICE
     C     1             ADD       LINES         LINES
     C                   Z-ADD     1             I
     C                   IF        LINES <= %ELEM(QTYS)
     C                   Z-ADD     OLQTY         QTYS(LINES)
     C                   ENDIF
     C     3             SUBST     OLITEM:1      PREFIX
     C     12            SUBST     OLITEM:4      SUFFIX
     C     ORDNO         READE     ORDLINE                                90
     C                   ENDDO
     C                   XFOOT     QTYS          LINES
     C     LINEKEY       CHAIN     ORDLREC                            91
     C                   MOVE      *ON           *IN50
     C                   MOVE      '0'           *IN51
     C     ORDNO         CHAIN     ORDHIST       HISTREC              92
     C                   IF        NOT *IN92
     C                   Z-ADD     HTOTAL        AMOUNT
     C                   ENDIF
     C                   SETON                                        LR
     C                   RETURN
