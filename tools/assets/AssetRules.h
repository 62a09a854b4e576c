// What the asset generator accepts in a book's picture and sound tables: the
// names, resource ids and picture sizes it can turn into files and
// resources. The book compiler checks books by the same rules, so a book that
// compiles also generates. Each check returns an empty text when the value
// is accepted, else the reason.
#pragma once
#include <string>

#include "platform/ResourceIds.h"

namespace assetrules {

constexpr int OpeningPictureId = BitmapId::OpeningPicture;  // drawn at a fixed size of its own
constexpr int OpeningPictureWidth = 159;
constexpr int OpeningPictureHeight = 134;
// The icon bar's bitmaps share the resource script with the pictures.
constexpr int IconBarFirstId = BitmapId::FirstIconBar;
constexpr int IconBarLastId = BitmapId::LastIconBar;

constexpr int ResourceIdLow = 1;  // a bitmap resource id, 16-bit and not 0
constexpr int ResourceIdHigh = 65535;
constexpr int SoundNameChars = 64;

// The real size of a picture: twice the nominal size of its row, except the
// opening picture.
constexpr int PixelWidth(int resourceId, int nominalWidth) {
  return resourceId == OpeningPictureId ? OpeningPictureWidth : nominalWidth * 2;
}
constexpr int PixelHeight(int resourceId, int nominalHeight) {
  return resourceId == OpeningPictureId ? OpeningPictureHeight : nominalHeight * 2;
}

inline std::string ResourceIdProblem(int resourceId) {
  if (resourceId >= IconBarFirstId && resourceId <= IconBarLastId) {
    return "resource_id " + std::to_string(resourceId) + " belongs to the icon bar's bitmaps " +
           std::to_string(IconBarFirstId) + " to " + std::to_string(IconBarLastId);
  }
  return "";
}

// The drawn size must lie within 64..321 x 93..560 pixels.
inline std::string PictureSizeProblem(int resourceId, int nominalWidth, int nominalHeight) {
  const int width = PixelWidth(resourceId, nominalWidth), height = PixelHeight(resourceId, nominalHeight);
  if (width >= 64 && width <= 321 && height >= 93 && height <= 560) return "";
  return "picture " + std::to_string(resourceId) + " would be " + std::to_string(width) + " x " +
         std::to_string(height) + " pixels, outside 64..321 x 93..560";
}

// The name becomes a file name and a resource name: only the characters
// both accept unquoted.
inline std::string SoundNameProblem(const std::string& name) {
  bool accepted = !name.empty() && name.size() <= static_cast<size_t>(SoundNameChars);
  for (char c : name) accepted = accepted && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
  if (!accepted) {
    return "sound name '" + name + "' must be 1 to " + std::to_string(SoundNameChars) + " of A-Z, 0-9 and _";
  }
  if (name[0] >= '0' && name[0] <= '9') return "sound name '" + name + "' must not start with a digit";
  return "";
}

inline std::string RepeatedResourceId(int resourceId) {
  return "resource_id " + std::to_string(resourceId) + " appears twice";
}
inline std::string RepeatedSoundName(const std::string& name) { return "sound name '" + name + "' appears twice"; }

}  // namespace assetrules
