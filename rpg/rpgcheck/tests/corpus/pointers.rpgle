     HDFTACTGRP(*NO)
     DBuffer           S           1000A
     DPtr              S               *
     DChunk            S             10A   BASED(Ptr)
     DOffset           S             10I 0
      /FREE
       Buffer = *ALL'-';
       for Offset = 0 by 10 to 990;
         Ptr = %addr(Buffer) + Offset;
         Chunk = 'ABCDEFGHIJ';
       endfor;
       Ptr = *NULL;
       *inlr = *on;
      /END-FREE
