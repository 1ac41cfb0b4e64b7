     HDFTACTGRP(*NO) ACTGRP('ORDERS')
     FORDINQD   CF   E             WORKSTN SFILE(ORDSFL:RRN) INFDS(DspInfo)
     FORDHDR    IF   E           K DISK
     DDspInfo          DS
     D  FKey                          1A   OVERLAY(DspInfo:369)
     DRRN              S              4S 0 INZ(0)
     DExit             C                   CONST(X'33')
     DRefresh          C                   CONST(X'35')
     DIndicators       DS            99
     D  SflDsp                         N   OVERLAY(Indicators:31)
     D  SflClr                         N   OVERLAY(Indicators:32)
      /FREE
       dou FKey = Exit;
         exsr LoadSubfile;
         exfmt ORDCTL;
         if FKey = Refresh;
           iter;
         endif;
       enddo;
       *inlr = *on;
       return;
      *
       begsr LoadSubfile;
         SflClr = *on;
         write ORDCTL;
         SflClr = *off;
         RRN = 0;
         setll *loval ORDHDR;
         read ORDHDR;
         dow not %eof(ORDHDR) and RRN < 9999;
           RRN += 1;
           write ORDSFL;
           read ORDHDR;
         enddo;
         SflDsp = RRN > 0;
       endsr;
      /END-FREE
