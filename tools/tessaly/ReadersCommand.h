// `tessaly walk BOOK_DIR --readers [--runs N] [--seed S] [--steps K]
// [--fight PARAGRAPH:ITEM] [--reader NAME]... [--json]`: how three kinds of reader fare.
#pragma once

int RunReaders(int argc, char** argv);
