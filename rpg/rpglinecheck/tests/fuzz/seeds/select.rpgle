     HDFTACTGRP(*NO)
     DCode             S              1A
     DText             S             20A
     C     *ENTRY        PLIST
     C                   PARM                    Code
     C                   SELECT
     C                   WHEN      Code = 'A'
     C                   EVAL      Text = 'Active'
     C                   WHEN      Code = 'I' or Code = 'X'
     C                   EVAL      Text = 'Inactive'
     C                   OTHER
     C                   EVAL      Text = 'Unknown'
     C                   ENDSL
     C                   SETON                                        LR
