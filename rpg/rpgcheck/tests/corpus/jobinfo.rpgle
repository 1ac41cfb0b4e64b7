      * Shows the job that runs the program; the program status data
      * structure comes from a member whose name holds a national character.
     H DFTACTGRP(*NO) ACTGRP(*CALLER)
      /COPY QCPYSRC,£PDS
     D Message         S             52A
      /FREE
        Message = %trim(PgmName) + ' runs in job ' + %trim(JobName) +
                  ' of ' + %trim(JobUser);
        dsply Message;
        *inlr = *on;
      /END-FREE
