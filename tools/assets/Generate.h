// Runs the whole generator: reads the tables, draws and synthesises every
// asset and writes the files and the resource script into the output folder.
#pragma once
#include <string>

#include "tools/assets/Tables.h"

namespace assetgen {

const int kSampleRate = 22050;

struct GenerateOptions {
  std::string bookDir;  // empty: only the reader's own icons
  std::string outDir;
};

// Throws AssetError on bad input or when a file cannot be written.
void GenerateAssets(const GenerateOptions& options);

}  // namespace assetgen
