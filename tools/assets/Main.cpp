// tsy-assets: generates the book's pictures and sounds and the reader's own
// bitmaps and icon, with a resource script listing them.
#include <cstring>
#include <iostream>

#include "tools/assets/Generate.h"

namespace {

int Usage(const char* message) {
  std::cerr << "tsy-assets: " << message << " (usage: tsy-assets BOOK_DIR OUT_DIR | tsy-assets --icons-only OUT_DIR)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage("expected two arguments");
  assetgen::GenerateOptions options;
  if (std::strcmp(argv[1], "--icons-only") == 0) {
    options.outDir = argv[2];
  } else {
    if (argv[1][0] == '-') return Usage("unknown option");
    options.bookDir = argv[1];
    options.outDir = argv[2];
  }
  if (options.outDir.empty()) return Usage("empty output folder");
  try {
    assetgen::GenerateAssets(options);
  } catch (const assetgen::AssetError& e) {
    std::cerr << "tsy-assets: " << e.what() << "\n";
    return e.status;
  } catch (const std::exception& e) {
    std::cerr << "tsy-assets: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
