     HDFTACTGRP(*NO)
     FTRANSIN   IF   F   80        DISK
     FQPRINT    O    F  132        PRINTER OFLIND(*INOF)
     DTotal            S             11P 2 INZ(0)
     ITRANSIN   NS  01
     I                                  1    6  TRCODE
     I                             P    7   11 2TRAMT
     I                                 12   41  TRDESC
     C                   READ      TRANSIN                                90
     C                   DOW       NOT *IN90
     C                   EVAL      Total = Total + TRAMT
     C                   EXCEPT    LINE
     C                   READ      TRANSIN                                90
     C                   ENDDO
     C                   EXCEPT    TOTALS
     C                   SETON                                        LR
     OQPRINT    E            LINE        1
     O                       TRCODE              10
     O                       TRDESC              52
     O                       TRAMT         1     70
     OQPRINT    E            TOTALS      2
     O                                           20 'Total'
     O                       Total         1     70
