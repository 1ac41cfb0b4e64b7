     HDFTACTGRP(*NO)
     FCUSTMAST  IF   E           K DISK
     DCustNo           S              7P 0
     DName             S             40A
     C     *ENTRY        PLIST
     C                   PARM                    CustNo
     C                   PARM                    Name
     C     CustNo        CHAIN     CUSTMAST                           9950
     C                   IF        NOT *IN99
     C                   MOVEL     CNAME         Name
     C                   ELSE
     C                   MOVEL(P)  'Unknown'     Name
     C                   ENDIF
     C                   SETON                                        LR
