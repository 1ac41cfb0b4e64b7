     H DFTACTGRP(*NO)
      * Customer inquiry: the subfile screen returns its indicators in *IN
      * (F3 ends the inquiry, 31 shows the subfile); each customer asked
      * for is looked up by key, added to the subfile and printed.
     FCUSTSCR   CF   E             WORKSTN SFILE(CUSTSFL:SflRrn)
     FCUSTMAST  IF   E           K DISK
     FQPRINT    O    F  132        PRINTER OFLIND(*INOF)
     DSflRrn           S              4S 0 INZ(0)
     DShown            S              5P 0 INZ(0)
     C                   EXCEPT    HEADING
     C                   DOU       *IN03
     C                   EVAL      *IN31 = SflRrn > 0
     C                   EXFMT     CUSTCTL
     C   03              LEAVE
     C     SCNUM         CHAIN     CUSTMAST                           90
     C   90              ITER
     C                   EVAL      SflRrn = SflRrn + 1
     C                   EVAL      SFNUM = CNUM
     C                   EVAL      SFNAME = CNAME
     C                   WRITE     CUSTSFL
     C                   ADD       1             Shown
     C   OF              EXCEPT    HEADING
     C                   EXCEPT    DETAIL
     C                   ENDDO
     C                   EXCEPT    TOTAL
     C                   SETON                                        LR
     OQPRINT    E            HEADING     2  3
     O                                            9 'Customer'
     O                                           40 'Name'
     O          E            DETAIL      1
     O                       CNUM          Z      9
     O                       CNAME               52
     O          E            TOTAL       2
     O                                           15 'Shown:'
     O                       Shown         Z     22
