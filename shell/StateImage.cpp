// The state file's memory image.
#include "shell/StateImage.h"

uint8_t StateImage[Limits::StateFileSize];
