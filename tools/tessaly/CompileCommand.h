// `tessaly compile BOOK_DIR -o OUT_DIR`: checks a book and writes its tables
// as OUT_DIR/CompiledBook.cpp.
#pragma once

int RunCompile(int argc, char** argv);  // argv[0] is "compile"
