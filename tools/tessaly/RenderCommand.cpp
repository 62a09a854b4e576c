// `tessaly render` (being written).
#include "tools/tessaly/RenderCommand.h"

#include <cstdio>

int RunRender(int, char**) {
  fprintf(stderr, "tessaly: render is not built yet\n");
  return 2;
}
