// Packs a folder's files into a zip (libzip), paths relative to the folder.
#pragma once
#include <string>

// Writes `zip` afresh with every regular file below `folder`, plus `extraName`
// holding `extraText` when a name is given. False with `problem` on failure;
// a failed zip is removed.
bool ZipFolder(const std::string& folder, const std::string& zip, const std::string& extraName,
               const std::string& extraText, std::string& problem);
