#pragma once

// The first argument regmenu64 must be given: a fixed word of eleven
// characters, agreed with the installation that starts it, so that a stray
// start of the program changes nothing. The installation passes the same
// word; keep both in step.
#define QUILLON_REGMENU_GUARD_WORD "VeldmarkQ64"
