     H DFTACTGRP(*NO)
      * Clear the balance of every customer of one region: each record is
      * updated through an exception output that names only the balance.
     FCUSTMAST  UF   E           K DISK
     DRegion           S              2A
     DCleared          S              7P 0 INZ(0)
     C     *ENTRY        PLIST
     C                   PARM                    Region
     C     *LOVAL        SETLL     CUSTMAST
     C                   READ      CUSTREC                                90
     C                   DOW       NOT *IN90
     C                   IF        CREGN = Region
     C                   Z-ADD     0             CBAL
     C                   EVAL      Cleared = Cleared + 1
     C                   EXCEPT    CLRBAL
     C                   ENDIF
     C                   READ      CUSTREC                                90
     C                   ENDDO
     C                   SETON                                            LR
     OCUSTREC   E            CLRBAL
     O                       CBAL
