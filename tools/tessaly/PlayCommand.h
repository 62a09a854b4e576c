// `tessaly play BOOK [--state FILE]`: the book in a terminal.
#pragma once

int RunPlay(int argc, char** argv);
