     HDFTACTGRP(*NO) DATFMT(*ISO) TIMFMT(*ISO)
     DInvoiceDate      S               D   INZ(D'2024-01-31')
     DDueDate          S               D
     DReminder         S               D
     DDays             S             10I 0
     DCutoff           S               T   INZ(T'17.30.00')
     DCreated          S               Z   INZ(Z'2024-01-31-08.15.00.000000')
     DUsDate           S               D   DATFMT(*USA) INZ(D'2024-02-29')
      /FREE
       DueDate = InvoiceDate + %months(1);
       Reminder = DueDate - %days(7);
       Days = %diff(DueDate : InvoiceDate : *DAYS);
       if %time() > Cutoff;
         DueDate += %days(1);
       endif;
       *inlr = *on;
      /END-FREE
