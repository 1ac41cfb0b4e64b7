     HDFTACTGRP(*NO) DECEDIT('0,') CURSYM('$')
     DAmount           S             11P 2 INZ(-1234567.89)
     DShown            S             20A
     DWord             C                   CONST('   ,   ,  0.  CR')
      /FREE
       Shown = %editc(Amount : 'J');
       Shown = %editw(Amount : Word);
       Shown = %editc(Amount : 'A' : *CURSYM);
       *inlr = *on;
      /END-FREE
