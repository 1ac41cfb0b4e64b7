     HDFTACTGRP(*NO) ACTGRP(*CALLER) DATFMT(*ISO)
     FCUSTMAST  UF   E           K DISK
      /COPY QRPGLESRC,CUSTDS
     DCust             DS                  LIKEDS(Customer_t) INZ
     DChanged          S              5I 0
     DCustKey          S              7P 0
     DUpdateCustomer   PR              N
     D  c                                  LIKEDS(Customer_t)
     C     *ENTRY        PLIST
     C                   PARM                    CustKey
      /FREE
       monitor;
         chain CustKey CUSTMAST;
         if %found(CUSTMAST);
           Cust.id = CNUM;
           Cust.balance = CBAL;
           if UpdateCustomer(Cust);
             Changed += 1;
           endif;
         endif;
       on-error 1211 : 1218;
         dsply ('Record locked');
       on-error *FILE;
         dsply ('File error');
       endmon;
       *inlr = *on;
      /END-FREE
     PUpdateCustomer   B
     DUpdateCustomer   PI              N
     D  c                                  LIKEDS(Customer_t)
      /FREE
       CBAL = c.balance;
       update CUSTREC %fields(CBAL);
       return *on;
      /END-FREE
     PUpdateCustomer   E
