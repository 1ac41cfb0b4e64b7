:userdoc.
:h1. GREET
:p. GREET.
.im GREET.ipm
.im GREET.wzf
:euserdoc.