     H* Says hello with the field that the copied member defines.
      /COPY QRPGLESRC,COPYME
     C     Greeting      DSPLY
     C                   EVAL      *INLR = *ON
