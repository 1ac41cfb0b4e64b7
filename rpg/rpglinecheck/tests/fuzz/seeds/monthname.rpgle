     HDFTACTGRP(*NO)
     DMonths           S              9A   DIM(12) CTDATA PERRCD(4)
     DDays             S              2S 0 DIM(12) CTDATA PERRCD(12)
     DMonthNum         S              2S 0
     DText             S             30A
     C     *ENTRY        PLIST
     C                   PARM                    MonthNum
     C                   IF        MonthNum >= 1 and MonthNum <= 12
     C                   EVAL      Text = %trim(Months(MonthNum)) + ' has ' +
     C                             %char(Days(MonthNum)) + ' days'
     C                   ELSE
     C                   EVAL      Text = 'No such month'
     C                   ENDIF
     C                   DSPLY                   Text
     C                   SETON                                        LR
**CTDATA Months
January  February March    April
May      June     July     August
SeptemberOctober  November December
**CTDATA Days
312831303130313130313031
