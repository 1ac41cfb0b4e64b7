     HDFTACTGRP(*NO) DATEDIT(*YMD)
     DCustName         S             30A
     DStreet           S             40A   VARYING
     DPhone            S             12A
     DDigits           S             10A
     DBalance          S             11P 2
     DCredit           S              9P 0
     DCount            S             10I 0
     DPos              S              5U 0
     DMonthly          S              9P 2 DIM(12)
     DTotal            S             13P 2
     DRatio            S              8F
     DOpenDate         S               D
     DToday            S               D
     DStamp            S               Z
     DDays             S              7P 0
     DShown            S             40A
     DLine             S             80A   VARYING
     DBuffer           S               *
     DInitial          S              1A
     DLetters          C                   CONST('abcdefghijklmnopqrstuvwxyz')
     DUpper            C                   CONST('ABCDEFGHIJKLMNOPQRSTUVWXYZ')
     DPattern          C                   CONST('   -   -    ')
      /FREE
       CustName = 'Harbour Lights Supply';
       Street = '  12 Quay Road  ';
       Phone = '555-201-7788';
       Initial = %subst(CustName : 1 : 1);
       Line = %trim(CustName) + ', ' + %trim(Street);
       Line = %xlate(Letters : Upper : Line);
       Digits = %xlate('-' : ' ' : Phone);
       Pos = %scan('-' : Phone);
       if Pos > 0 and %check('0123456789-' : Phone) = 0;
         Digits = %subst(Phone : 1 : Pos - 1) + %subst(Phone : Pos + 1);
       endif;
       Pos = %checkr(' ' : CustName);
       Line = %replace('Harbor' : CustName : 1 : 7);
       Monthly(1) = 1250.75;
       Monthly(2) = 980.10;
       Total = %xfoot(Monthly);
       Count = %elem(Monthly);
       Balance = %dech(Total / Count : 11 : 2);
       Credit = %int(Balance * 1.5) + %rem(Count : 5) + %div(Count : 2);
       Ratio = %float(Balance) / %float(Total + 1);
       if %abs(Balance - Total) > 100;
         Shown = %editc(Balance : 'J') + ' ' + %editc(Credit : '1' : *CURSYM);
       else;
         Shown = %editw(Credit : Pattern);
       endif;
       Shown = %trimr(Shown) + ' ' + %char(Count) + ' ' + %editflt(Ratio);
       OpenDate = %date('2024-03-15');
       Today = %date();
       Stamp = %timestamp();
       Days = %diff(Today : OpenDate : *DAYS);
       Count = %subdt(OpenDate : *YEARS);
       Line = %char(OpenDate) + ' ' + %char(Days) + ' days';
       Buffer = %alloc(%size(Line) + 10);
       Buffer = %realloc(Buffer : 200);
       dealloc Buffer;
       Line = %subst(Line : 1 : %len(%trimr(Line)));
       Pos = %uns(%len(Street));
       *inlr = *on;
      /END-FREE
