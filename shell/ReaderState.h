// Puts every table and flag of the reader back to its value at program start.
#pragma once

void ResetReaderState();
