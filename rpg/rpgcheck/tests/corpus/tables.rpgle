     HDFTACTGRP(*NO)
     DTABSTA           S              2A   DIM(4) CTDATA PERRCD(1)
     DTABNAM           S             12A   DIM(4) ALT(TABSTA)
     DState            S              2A   INZ('CA')
     DName             S             12A
     C     State         LOOKUP    TABSTA        TABNAM                   50
     C                   IF        *IN50
     C                   MOVEL     TABNAM        Name
     C                   ENDIF
     C                   SETON                                        LR
**CTDATA TABSTA
CACalifornia
NYNew York
TXTexas
WAWashington
