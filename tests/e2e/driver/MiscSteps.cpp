// Steps on files, the screen and time: a screenshot of the client area, file
// attributes as Windows sees them, waits and elapsed-time checks.
#include <cstdio>
#include <cstring>

#include "tests/e2e/driver/Steps.h"

namespace {

// Set by `mark` and read by `expect-elapsed`, so `mark` has to come first in the step list.
uint32_t MarkTime = 0;

struct AttributeName {
  const char* name;
  DWORD bit;
};
const AttributeName AttributeNames[] = {
    {"hidden", FILE_ATTRIBUTE_HIDDEN},   {"readonly", FILE_ATTRIBUTE_READONLY},   {"system", FILE_ATTRIBUTE_SYSTEM},
    {"archive", FILE_ATTRIBUTE_ARCHIVE}, {"directory", FILE_ATTRIBUTE_DIRECTORY},
};

// Writes a bottom-up 24-bit BMP of `width` x `height` pixels.
bool WriteBitmap(const char* path, const void* pixels, int width, int height) {
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as (15 +
  // 3) & ~3 = 16, while 4 pixels take 12 and stay 12.
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = width;
  // A positive height means the bottom row comes first. StepScreenshot creates its bitmap with the
  // same sign and depth, so the pixels can be written as they lie in memory.
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(stride * height);
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
                       std::fwrite(pixels, info.biSizeImage, 1, out) == 1;
  // fclose comes first so that the file is closed even after a failed write, and so that an error
  // while flushing counts as a failure too.
  return std::fclose(out) == 0 && written;
}

}  // namespace

bool StepScreenshot(char** args) {
  if (!NeedReader("screenshot")) return false;
  RECT client = {};
  GetClientRect(Reader, &client);
  POINT origin = {0, 0};
  // The client rectangle starts at 0,0, so its right and bottom are the size; its place on the
  // screen has to be asked for separately. Whatever covers that area is captured as well.
  ClientToScreen(Reader, &origin);
  const int width = client.right, height = client.bottom;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // PrintWindow gives black under Wine; the screen itself is reliable.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const bool copied = BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY) != 0;
  // GDI may batch drawing calls; the copy must be finished before the pixels are read directly
  // from memory.
  GdiFlush();
  char path[MAX_PATH];
  WindowsPath(args[1], path, sizeof path);
  // A successful BitBlt alone proves little: without a bitmap, the memory DC still holds its
  // default one. The pixels belong to `bitmap`, so they are written out before it is deleted.
  const bool written = copied && pixels != nullptr && WriteBitmap(path, pixels, width, height);
  // A bitmap cannot be deleted while it is selected into a DC, so the previous one goes back
  // first.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (!written) return Fail("screenshot: cannot write %s", path);
  Did("screenshot %s (%dx%d)", args[1], width, height);
  return true;
}

bool StepExpectAttributes(char** args) {
  char path[MAX_PATH];
  WindowsPath(args[1], path, sizeof path);
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return Fail("expect-attributes: no file %s", path);
  // strtok overwrites its input, and args[2] is still needed whole for the result line.
  char names[256];
  std::snprintf(names, sizeof names, "%s", args[2]);
  for (char* name = std::strtok(names, ","); name != nullptr; name = std::strtok(nullptr, ",")) {
    // "hidden" and "+hidden" want the bit set, "-hidden" wants it clear. With "hidden,-readonly",
    // a file with 0x22 (hidden and archive) passes: attributes that are not listed are not
    // checked.
    const bool wantSet = name[0] != '-';
    if (name[0] == '+' || name[0] == '-') ++name;
    const AttributeName* entry = nullptr;
    for (const AttributeName& candidate : AttributeNames)
      if (std::strcmp(candidate.name, name) == 0) entry = &candidate;
    if (entry == nullptr) return Fail("expect-attributes: unknown attribute %s", name);
    if (((attributes & entry->bit) != 0) != wantSet)
      return Fail("expect-attributes %s: %s is %s (0x%lx)", args[1], name, wantSet ? "clear" : "set",
                  static_cast<unsigned long>(attributes));
  }
  return Pass("expect-attributes %s %s (0x%lx)", args[1], args[2], static_cast<unsigned long>(attributes));
}

bool StepSleep(char** args) {
  Sleep(static_cast<DWORD>(Number(args[1])));
  return true;
}

bool StepTimeout(char** args) {
  // Holds for all later steps until the next `timeout`. With 0, WaitFor still tests its condition
  // once before it gives up.
  WaitLimit = Number(args[1]);
  return true;
}

bool StepSettle(char** /*args*/) {
  Settle();
  return true;
}

bool StepMark(char** /*args*/) {
  MarkTime = Now();
  return true;
}

bool StepExpectElapsed(char** args) {
  const long elapsed = static_cast<long>(Now() - MarkTime);
  const long low = Number(args[1]), high = Number(args[2]);
  // Both bounds are inclusive.
  if (elapsed < low || elapsed > high)
    return Fail("expect-elapsed: %ld ms since mark, expected %ld..%ld", elapsed, low, high);
  return Pass("expect-elapsed %ld ms in %ld..%ld", elapsed, low, high);
}
