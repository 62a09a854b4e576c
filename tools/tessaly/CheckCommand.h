// `tessaly check BOOK [--json] [--strict]`: the compiler's faults and the
// checker's warnings.
#pragma once

int RunCheck(int argc, char** argv);
