     H DFTACTGRP(*NO) ACTGRP(*CALLER)
      * Customer purge: the customers of a batch of closed orders are
      * read by number from an array of order structures; their balances
      * are moved into the batch, settled customers are deleted, and the
      * reserved customer 1 is always removed.
     FCUSTMAST  UF   E           K DISK
     D Reserved        C                   1
     D Line_t          DS                  QUALIFIED TEMPLATE
     D  Qty                           5P 0
     D  Cd                            3A   DIM(4)
     D Ord             DS                  QUALIFIED DIM(20)
     D  Num                           7P 0
     D  Bal                          11P 2
     D  L                                  LIKEDS(Line_t) DIM(5)
     D I               S              3P 0
     D J               S              3P 0
     D Count           S              5P 0
     D Total           S             13P 2
     D Units           S              7P 0
     D Codes           S              3A   DIM(4)
     D Entries         S              3P 0
     C     *ENTRY        PLIST
     C                   PARM                    Entries
     C                   Z-ADD     0             Total
     C     1             DO        Entries       I
     C     Ord(I).Num    CHAIN     CUSTMAST                           99
     C                   IF        NOT *IN99
     C                   Z-ADD     CBAL          Ord(I).Bal
     C                   ADD       Ord(I).Bal    Total
     C                   Z-ADD     1             J
     C                   EVAL      Units = Units + Ord(I).L(J).Qty
     C                   EVAL      Codes = Ord(I).L(2).Cd
     C                   IF        Ord(I).Bal = 0
     C                   DELETE    CUSTREC
     C                   ADD       1             Count
     C                   ENDIF
     C                   ENDIF
     C                   ENDDO
     C     Reserved      DELETE    CUSTMAST                           99
     C     5             CHAIN     CUSTMAST                           99
      /FREE
       for I = 1 to Entries;
         chain Ord(I).Num CUSTMAST;
         if %found(CUSTMAST) and CBAL = 0;
           delete CUSTREC;
         endif;
       endfor;
       setll Ord(1).Num CUSTMAST;
       *inlr = *on;
      /END-FREE
