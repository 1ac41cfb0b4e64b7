     HDFTACTGRP(*NO) ACTGRP('QILE') OPTION(*SRCSTMT:*NODEBUGIO)
      * List customers with a balance over the limit
     FCUSTMAST  IF   E           K DISK    RENAME(CUSTREC:CUSTR)
     FQSYSPRT   O    F  132        PRINTER OFLIND(*INOF)
     DLimit            C                   CONST(5000.00)
     DCount            S              7P 0 INZ(0)
     DHeading          S             40A   INZ('Customers over the limit')
     C     *LOVAL        SETLL     CUSTMAST
     C                   READ      CUSTR                                  90
     C                   DOW       NOT *IN90
     C                   IF        CBAL > Limit
     C                   EVAL      Count = Count + 1
     C                   EXCEPT    DETAIL
     C                   ENDIF
     C                   READ      CUSTR                                  90
     C                   ENDDO
     C                   EXCEPT    TOTAL
     C                   SETON                                        LR
     OQSYSPRT   E            DETAIL      1
     O                       CNUM          Z     10
     O                       CNAME               52
     O                       CBAL          J     70
     OQSYSPRT   E            TOTAL       2
     O                                           10 'Total:'
     O                       Count         Z     20
