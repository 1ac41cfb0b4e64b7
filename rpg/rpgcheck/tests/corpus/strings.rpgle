     HDFTACTGRP(*NO)
     DText             S            100A   VARYING
     DPos              S              5I 0
     DWord             S             20A   VARYING
      /FREE
       Text = 'The quick brown fox';
       Pos = %scan('brown' : Text);
       if Pos > 0;
         Word = %subst(Text : Pos : 5);
         Text = %replace('red' : Text : Pos : 5);
       endif;
       Text = %trimr(Text) + %char(%len(Text));
       *inlr = *on;
      /END-FREE
