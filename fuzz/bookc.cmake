# The book compiler's reader: book files split out of the fuzz input, and the
# compiled book's pages built by the headless reader.
tsy_fuzzer(bookc_reader_fuzz bookc_reader.cpp bookc tsy_headless tsy_bookimage)
