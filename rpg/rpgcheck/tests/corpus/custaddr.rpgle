     HDFTACTGRP(*NO)
      * Customer addresses: a structure of two addresses, each a structure
      * of its own, filled and shown with short statements.
     DAddr_t           DS                  QUALIFIED TEMPLATE
     D  Street                       30A
     D  City                         20A
     D  Zip                           5S 0
     DCust             DS                  QUALIFIED
     D  Name                         30A
     D  Home                               LIKEDS(Addr_t)
     D  Work                               LIKEDS(Addr_t)
     DCount            S              5I 0 INZ(0)
     DReply            S              1A
      /FREE
       Cust.Name = 'Ann Lee';
       Cust.Home.City = 'Rome';
       Cust.Home.Zip = 10100;
       Cust.Work = Cust.Home;
       if Cust.Work.Zip = 0;
       Cust.Work.City = 'Unknown';
       endif;
       clear Cust.Work.Street;
       Count = 0;
       for Count = 1 to 3;
       Cust.Home.Street = %trim(Cust.Name);
       endfor;
       select;
       when Count > 3;
       Reply = 'Y';
       other;
       Reply = 'N';
       endsl;
       dsply Cust.Home.City ' ' Reply;  // the queue left blank
       *inlr = *on;
       return;
      /END-FREE
