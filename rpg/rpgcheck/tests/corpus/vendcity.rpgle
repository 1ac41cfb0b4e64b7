     H DFTACTGRP(*NO)
      * Vendors by city in the program cycle: the city is the control field
      * under the program's own name, the balances are totalled per city and
      * a negative balance is counted through a field indicator.
     FVENDMAST  IP   E           K DISK
     FQPRINT    O    F  132        PRINTER OFLIND(*INOF)
     DCityTotal        S             13P 2 INZ(0)
     DNegative         S              5P 0 INZ(0)
     IVENDREC       01
     I              VNCITY                      CITY          L1
     I                                          VNBAL                 50
     C   01              EVAL      CityTotal = CityTotal + VNBAL
     C   50              EVAL      Negative = Negative + 1
     CL1                 EXCEPT    CITYLINE
     CL1                 EVAL      CityTotal = 0
     OQPRINT    E            CITYLINE    1
     O                       CITY                20
     O                       CityTotal     1     40
     O                       Negative      1     50
