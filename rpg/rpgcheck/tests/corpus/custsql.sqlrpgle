     HDFTACTGRP(*NO) ACTGRP(*CALLER)
     DCustName         S             40A
     DCustId           S              7P 0
     DFound            S               N
     C     *ENTRY        PLIST
     C                   PARM                    CustId
     C                   PARM                    CustName
     C/EXEC SQL
     C+ SELECT CUSNAM INTO :CustName FROM CUSTMAST
     C+ WHERE CUSNUM = :CustId
     C/END-EXEC
     C                   EVAL      Found = (SQLCOD = 0)
     C                   SETON                                        LR
