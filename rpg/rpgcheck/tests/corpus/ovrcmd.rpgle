      * Overrides the customer file for the batch run and prints a list;
      * the command strings are long literals continued on the next line.
     H DFTACTGRP(*NO) ACTGRP(*CALLER)
     D RunCommand      PR                  EXTPGM('QCMDEXC')
     D  command                    3000A   CONST OPTIONS(*VARSIZE)
     D  length                       15P 5 CONST
     D GetEnvVar       PR              *   EXTPROC('getenv_with_a_long_+
     D                                     external_name')
     D  name                           *   VALUE OPTIONS(*STRING)
     D Heading         C                   CONST('Customer override report-
     D                                     for the nightly batch run')
     D Command         S           3000A   VARYING
     D Home            S               *
     C                   EVAL      Command = 'OVRDBF FILE(CUSTFILE) +
     C                                       TOFILE(PRODLIB/CUSTFILE) +
     C                                       SHARE(*YES)'
     C                   CALLP     RunCommand(Command : %LEN(Command))
     C                   EVAL      Home = GetEnvVar('HOME')
     C     Heading       DSPLY
      /FREE
        Command = 'DLTOVR FILE(CUSTFILE) +
                   LVL(*JOB)';
        RunCommand(Command : %len(Command));
        *inlr = *on;
      /END-FREE
