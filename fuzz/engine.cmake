# The markup engine: the tokenizer with every command, and the condition evaluator.
tsy_fuzzer(tokenizer_fuzz tokenizer_fuzz.cpp fakes engine)
tsy_fuzzer(condition_fuzz condition_fuzz.cpp fakes engine)
