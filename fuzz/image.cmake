# The book image loader, and the pages of every book it accepts.
tsy_fuzzer(bookimage_fuzz bookimage_fuzz.cpp tsy_bookimage tsy_headless)
