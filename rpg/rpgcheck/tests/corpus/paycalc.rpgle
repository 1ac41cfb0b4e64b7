     H DFTACTGRP(*NO)
      * Pay calculation in fixed form: hours split into days and hours
      * left over, overtime rounded, a refund negated, zone fixes on
      * keyed-in amounts, pay dates and a check of the entered date.
     DHours            S              5  0 INZ(53)
     DDays             S              3  0
     DLeft             S              3  0
     DRate             S              7  3 INZ(18.275)
     DOvertime         S              9  2
     DGross            S              9  2
     DRefund           S              7  2 INZ(12.50)
     DCredit           S              7  2
     DWeekPay          S              9  2 DIM(5)
     DWeekTotal        S              9  0
     DSignChar         S              1    INZ('5')
     DKeyedAmt         S              5  0 INZ(123)
     DZoneChar         S              1
     DPayDate          S               D   DATFMT(*ISO) INZ(D'2026-12-31')
     DHireDate         S               D   DATFMT(*ISO) INZ(D'2020-03-01')
     DYearsIn          S              3  0
     DPayText          S             10
     DPayNum           S              8  0
     DEntered          S             10    INZ('2026-12-31')
     DNow              S               Z
     C     Hours         DIV       8             Days
     C                   MVR                     Left
     C     Hours         SUB       40            Overtime
     C                   MULT(H)   Rate          Overtime
     C     Hours         MULT(H)   Rate          Gross
     C                   Z-SUB     Refund        Credit
     C                   XFOOT(H)  WeekPay       WeekTotal
     C                   MHLZO     SignChar      KeyedAmt
     C                   MLHZO     KeyedAmt      ZoneChar
     C                   MLLZO     SignChar      KeyedAmt
     C                   TESTZ                   ZoneChar                 505152
     C     PayDate       SUBDUR    HireDate      YearsIn:*YEARS
     C                   ADDDUR    14:*DAYS      PayDate
     C     *ISO          MOVE      PayDate       PayText
     C     *ISO          MOVE      PayDate       PayNum
     C     *ISO          TEST(D)                 Entered                60
     C     *ISO          MOVE      Entered       PayDate
     C                   TIME                    Now
     C                   SETON                                        LR
