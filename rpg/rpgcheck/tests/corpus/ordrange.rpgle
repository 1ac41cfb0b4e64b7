     H DFTACTGRP(*NO) ACTGRP(*CALLER)
      * Orders of one range: the limits file gives the first and the last
      * order number, and the orders between them are listed in key order.
     FORDHDR    IF   F  120L    8AIDISK    KEYLOC(1)
     FORDRANGE  IR   F   16     8A DISK    RAFDATA(ORDHDR)
     FORDLIST   O    F  132        PRINTER OFLIND(*INOF)
     DOrdRec           DS           120
     D  OrdNum                 1      8
     D  OrdCust                9     15
     D  OrdText               16    120
     DOrdCount         S              7P 0 INZ(0)
     C                   EXCEPT    HEADING
     C                   READ      ORDHDR        OrdRec                   90
     C                   DOW       NOT *IN90
     C                   EVAL      OrdCount = OrdCount + 1
     C   OF              EXCEPT    HEADING
     C   OF              SETOFF                                           OF
     C                   EXCEPT    DETAIL
     C                   READ      ORDHDR        OrdRec                   90
     C                   ENDDO
     C                   EXCEPT    TOTAL
     C                   SETON                                            LR
     OORDLIST   E            HEADING        2  3
     O                                           15 'Orders in range'
     O          E            DETAIL         1
     O                       OrdNum              10
     O                       OrdCust             20
     O                       OrdText            126
     O          E            TOTAL       1
     O                                           14 'Orders:'
     O                       OrdCount      Z     24
