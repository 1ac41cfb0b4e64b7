     D* A field for the programs that copy this member.
     D Greeting        S             20A   INZ('Hello from COPYME')
