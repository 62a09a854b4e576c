// `tessaly compile BOOK_DIR [-o OUT_DIR] [--image FILE]`: checks a book and
// writes its tables as OUT_DIR/CompiledBook.cpp, as a book image, or both.
#pragma once

int RunCompile(int argc, char** argv);  // argv[0] is "compile"
