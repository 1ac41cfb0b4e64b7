     HDFTACTGRP(*NO)
     DPgm             SDS
     D  PgmName                1     10A
     D  Status                11     15S 0
     DRatio            S              7P 2
     DDivisor          S              5P 0 INZ(0)
     C                   EVAL(H)   Ratio = 100 / Divisor
     C                   SETON                                        LR
     C     *INZSR        BEGSR
     C                   EVAL      Divisor = 4
     C                   ENDSR
     C     *PSSR         BEGSR
     C                   DUMP
     C                   ENDSR     '*CANCL'
