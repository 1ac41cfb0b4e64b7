     H DFTACTGRP(*NO)
      * Vendor balances in the program cycle: the vendor master through its
      * record format, a copy of the record in a data structure of the same
      * format with a prefix, and a field indicator for negative balances.
     FVENDMAST  IP   E           K DISK
     FQPRINT    O    F  132        PRINTER OFLIND(*INOF)
     DVendor         E DS                  EXTNAME(VENDMAST) PREFIX(V_)
     DTotal            S             13P 2 INZ(0)
     DNegative         S              5P 0 INZ(0)
     IVENDREC       01
     I                                          VNBAL                 50
     C   01              EVAL      Total = Total + VNBAL
     C   01              EVAL      V_VNNAME = VNNAME
     C   50              EVAL      Negative = Negative + 1
     CLR                 EXCEPT    TOTALS
     OQPRINT    E            TOTALS      1
     O                                           10 'Total'
     O                       Total         1     30
     O                       Negative      1     45
