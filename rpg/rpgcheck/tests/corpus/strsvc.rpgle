     HNOMAIN OPTION(*SRCSTMT)
      /COPY QRPGLESRC,STRPROCS
     DLower            C                   CONST('abcdefghijklmnopqrstuvwxyz')
     DUpper            C                   CONST('ABCDEFGHIJKLMNOPQRSTUVWXYZ')
     PCenter           B                   EXPORT
     DCenter           PI           200A   VARYING
     D  text                        200A   CONST VARYING
     D  width                         5I 0 VALUE
     Dpad              S              5I 0
     Dresult           S            200A   VARYING
      /FREE
       pad = (width - %len(%trim(text))) / 2;
       if pad < 0;
         pad = 0;
       endif;
       result = %trim(text);
       return result;
      /END-FREE
     PCenter           E
     PUpperCase        B                   EXPORT
     DUpperCase        PI           200A   VARYING
     D  text                        200A   CONST VARYING
      /FREE
       return %xlate(Lower : Upper : text);
      /END-FREE
     PUpperCase        E
