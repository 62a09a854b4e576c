// `tessaly preview BOOK_DIR [--port N] [--site DIR] [--poll]`: serves the web
// reader with the book compiled fresh from its folder on every save.
#pragma once

int RunPreview(int argc, char** argv);
