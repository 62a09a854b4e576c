# The book compiler's reader: book files split out of the fuzz input.
tsy_fuzzer(bookc_reader_fuzz bookc_reader.cpp bookc engine)
