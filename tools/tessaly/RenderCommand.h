// `tessaly render`: builds one page headless and prints it as JSON.
#pragma once

int RunRender(int argc, char** argv);  // argv[0] is "render"
