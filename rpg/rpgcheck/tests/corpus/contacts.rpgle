     H DFTACTGRP(*NO) ALWNULL(*USRCTL)
      * Contacts without a phone number are listed with a placeholder,
      * and a missing last-contact date is set to today.
     FCONTACTS  UF   E           K DISK
     D Missing         S              5I 0
     D Banner          C                   %EDITC(20261217 : 'X')
     D Today           S               D
      /FREE
        Today = %date();
        read CONTREC;
        dow not %eof(CONTACTS);
          if %nullind(CTPHONE);
            Missing += 1;
            CTPHONE = 'UNKNOWN';
            %nullind(CTPHONE) = *off;
          endif;
          if %nullind(CTLAST);
            CTLAST = Today;
            %nullind(CTLAST) = *off;
          endif;
          if not %nullind(CTEMAIL) and %scan('@' : CTEMAIL) = 0;
            %nullind(CTEMAIL) = *on;
          endif;
          update CONTREC;
          read CONTREC;
        enddo;
        dsply ('Contacts without phone: ' + %editc(Missing : 'Z'));
        *inlr = *on;
      /END-FREE
