// The state file's memory image.
#include "shell/StateImage.h"

StateImageState StateImageStore;

void ResetStateImage() { StateImageStore = StateImageState{}; }
