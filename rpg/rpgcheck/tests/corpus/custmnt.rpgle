     H DFTACTGRP(*NO)
      * Customer maintenance: a display file with a subfile, a separate
      * indicator area and an information data structure; the customer
      * master by key with its record format renamed; an audit file the
      * program opens itself under an external name; a printed list.
     FCUSTSCR   CF   E             WORKSTN SFILE(CUSTSFL:SflRrn)
     F                                     INDDS(ScrInds) INFDS(ScrInfo)
     FCUSTMAST  UF   E           K DISK    RENAME(CUSTREC:CUSTR)
     F                                     INFDS(CustInfo)
     FAUDITLOG  O    F  120        DISK    USROPN EXTFILE(AuditFile)
     F                                     EXTMBR('*FIRST') BLOCK(*YES)
     FQPRINT    O    F  132        PRINTER OFLIND(*INOF) FORMLEN(66)
     F                                     FORMOFL(60)
     DAuditFile        C                   'AUDITLIB/AUDITLOG'
     DSflRrn           S              4S 0 INZ(0)
     DScrInds          DS            99
     D Exit                            N   OVERLAY(ScrInds:3)
     D SflDsp                          N   OVERLAY(ScrInds:31)
     DScrInfo          DS
     D ScrKey                         1A   OVERLAY(ScrInfo:369)
     DCustInfo         DS
     D CustStatus                     5S 0 OVERLAY(CustInfo:11)
      /FREE
       open AUDITLOG;
       SflRrn = 1;
       SFNUM = 0;
       SFNAME = *blanks;
       write CUSTSFL;
       SflDsp = *on;
       exfmt CUSTCTL;
       if not Exit;
         chain SCNUM CUSTMAST;
         if %found(CUSTMAST);
           update CUSTR;
         endif;
       endif;
       close AUDITLOG;
       *inlr = *on;
      /END-FREE
