// `tessaly ship BOOK_DIR -o OUT_DIR [--kit DIR] [--source DIR]`: checks the
// book and writes its web package, and its Windows package where the cross
// compiler is there.
#pragma once

int RunShip(int argc, char** argv);
