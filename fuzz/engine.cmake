# The markup engine: the tokenizer with every command, and the condition evaluator.
tsy_fuzzer(tokenizer_fuzz tokenizer_fuzz.cpp fakes engine)
tsy_fuzzer(condition_fuzz condition_fuzz.cpp fakes engine)
# The shell: the state file through load, resume, screens and save; page layout with input metrics.
tsy_fuzzer(statefile_fuzz statefile_fuzz.cpp fakes engine)
tsy_fuzzer(layout_fuzz layout_fuzz.cpp fakes engine)
# The static reading of a page against the engine's choice records.
tsy_fuzzer(grammar_fuzz grammar_fuzz.cpp fakes tsy_analysis)
