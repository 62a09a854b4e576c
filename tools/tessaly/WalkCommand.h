// `tessaly walk BOOK [--runs N] [--seed S] [--steps K] [--json] [--replay R]`:
// seeded random play-throughs and what they found.
#pragma once

int RunWalk(int argc, char** argv);
