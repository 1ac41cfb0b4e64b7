     HDFTACTGRP(*NO) ACTGRP(*CALLER)
     DSendMail         PR                  EXTPGM('SNDMAIL')
     D  to                           64A   CONST
     D  subject                      80A   CONST
     D  body                       1024A   CONST OPTIONS(*VARSIZE)
      /FREE
       callp SendMail('ops@example.com' : 'Nightly job done' :
                      'All steps ended normally.');
       *inlr = *on;
      /END-FREE
