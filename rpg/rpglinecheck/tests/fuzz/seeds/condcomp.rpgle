      /IF DEFINED(*CRTBNDRPG)
     HDFTACTGRP(*NO)
      /ENDIF
      /DEFINE TRACE
     DMsg              S             52A
     DCounter          S             10I 0 INZ(0)
      /IF DEFINED(*V5R3M0)
     DStamp            S               Z   INZ(*SYS)
      /ELSE
     DStamp            S             26A
      /ENDIF
      /FREE
       for Counter = 1 to 10;
      /IF DEFINED(TRACE)
         Msg = 'Pass ' + %char(Counter);
         dsply Msg;
      /ELSEIF DEFINED(QUIET)
         // nothing to show
      /ELSE
         dsply 'Pass';
      /ENDIF
       endfor;
       *inlr = *on;
      /END-FREE
      /UNDEFINE TRACE
