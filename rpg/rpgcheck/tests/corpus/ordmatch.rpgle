     H DFTACTGRP(*NO)
      * Customer master and its orders, matched by customer number in the
      * program cycle: orders of each customer are totalled at level L1,
      * orders without a customer and large orders are counted.
     FCUSTMAS   IP   F  100        DISK
     FORDERS    IS   F   60        DISK
     FQPRINT    O    F  132        PRINTER OFLIND(*INOF)
     DCustTotal        S             11P 2 INZ(0)
     DGrand            S             13P 2 INZ(0)
     DOrphans          S              5P 0 INZ(0)
     DLarge            S              5P 0 INZ(0)
     ICUSTMAS   AA  01    1 CC
     I                                  2    7  CMCUST        L1M1
     I                                  8   37  CMNAME
     I                             P   38   42 2CMLIMIT
     I          AB  02    1 CD
     I                                  2    7  CMCUST        L1M1
     I                                  8   67  CMADDR
     IORDERS    BB  03    1 CO
     I                                  2    7  ORCUST        L1M1
     I                                  8   15  ORNUMB
     I                             P   16   20 2ORAMT               50
     I                        *ISO D   21   30  ORDATE
     I                                 31   31  ORKIND
     C   03
     CANNMR              EVAL      Orphans = Orphans + 1
     C   03              EVAL      CustTotal = CustTotal + ORAMT
     C   50              EVAL      Large = Large + 1
     CL1                 EXCEPT    CUSTLINE
     CL1                 EVAL      Grand = Grand + CustTotal
     CL1                 Z-ADD     0             CustTotal
     CLR                 EXCEPT    GRANDLINE
     OQPRINT    E            CUSTLINE    1
     O                       CMCUST              10
     O                       CMNAME              42
     O                       CustTotal     1     60
     OQPRINT    E            GRANDLINE   2
     O                                           10 'Total'
     O                       Grand         1     30
     O                       Orphans       1     45
     O                       Large         1     60
