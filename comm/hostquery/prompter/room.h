// The command prompter: its parse, controls, notebook and pages. What the
// other rooms of the host request layer may use.
#pragma once

