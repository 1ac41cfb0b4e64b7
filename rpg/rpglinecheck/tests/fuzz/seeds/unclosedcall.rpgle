     HDFTACTGRP(*NO)
     DMonths           S              9A   DIM  OB        MonthNum
     C                   IF        MonthNum >= 1 and MonthNum <= 12
     C                   EVAL      Text = %trim(Months(Month
       Text
     C                   SETON                                        LR
**CTDATA Months
January  February March    April
May      June     July     August
SeptemberOctober  November December
**CTDATA Days
000005708564173277004450
