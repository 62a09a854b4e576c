// `tessaly names BOOK_DIR`: the title and the names the readers and packages
// go by, as book.ini gives them or as they are made from the title.
#pragma once

int RunNames(int argc, char** argv);
