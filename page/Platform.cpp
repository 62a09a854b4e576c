// The installed platform.
#include "page/Platform.h"

// Keeps the pointer that Host() dereferences, so SetPlatform must run first.
static Platform* Installed = nullptr;

Platform& Host() { return *Installed; }
void SetPlatform(Platform* platform) { Installed = platform; }
