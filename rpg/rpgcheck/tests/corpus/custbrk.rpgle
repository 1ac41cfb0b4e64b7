     H DFTACTGRP(*NO)
      * Sales by customer with a level break, a CAS dispatch, a key list
      * and subroutines, in fixed form throughout.
     FSALESIN   IP   F   60        DISK
     FQPRINT    O    F  132        PRINTER OFLIND(*INOF)
     DCustTotal        S             11P 2 INZ(0)
     DGrand            S             13P 2 INZ(0)
     DKind             S              1A
     DCount            S              5I 0 INZ(0)
     DI                S              5I 0
     DMode             S              1A
     ISALESIN   NS  01
     I                                  1    6  SACUST        L1
     I                                  7    7  SAKIND
     I                             P    8   12 2SAAMT                   90
     C     *ENTRY        PLIST
     C                   PARM                    Mode
     C     KEY           KLIST
     C                   KFLD                    SACUST
     C                   MOVE      SAKIND        Kind
     C   01
     CANN90              EVAL      Count = Count + 0
     C     Kind          CASEQ     'S'           SALE
     C     Kind          CASEQ     'R'           RETURN1
     C                   CAS                     OTHER1
     C                   ENDCS
     C                   IF        Mode = 'D'
     C                   EXCEPT    DETAIL
     C                   ELSE
     C                   EVAL      Count = Count + 1
     C                   ENDIF
     C                   EVAL      I = 0
     C                   DOU       I >= 3
     C                   EVAL      I = I + 1
     C                   SELECT
     C                   WHEN      I = 1
     C                   EVAL      Count = Count + 1
     C                   OTHER
     C                   EVAL      Count = Count + 0
     C                   ENDSL
     C                   ENDDO
     CL1                 EXCEPT    CUSTLINE
     CL1                 EVAL      Grand = Grand + CustTotal
     CL1                 Z-ADD     0             CustTotal
     CLR                 EXCEPT    GRANDLINE
     CSR   SALE          BEGSR
     C                   EVAL      CustTotal = CustTotal + SAAMT
     CSR                 ENDSR
     CSR   RETURN1       BEGSR
     C                   EVAL      CustTotal = CustTotal - SAAMT
     CSR                 ENDSR
     CSR   OTHER1        BEGSR
     C                   MONITOR
     C                   EVAL      Count = Count + 1
     C                   ON-ERROR
     C                   EVAL      Count = 0
     C                   ENDMON
     CSR                 ENDSR
     OQPRINT    E            DETAIL      1
     O                       SACUST              10
     O                       SAAMT         1     30
     OQPRINT    E            CUSTLINE    2
     O                       SACUST              10
     O                       CustTotal     1     30
     OQPRINT    E            GRANDLINE   2
     O                                           10 'Total'
     O                       Grand         1     30
