// Message boxes, sound effects, time, the page fonts, bitmaps and the system
// version, for the portable reader.
#include "win32/Win32Platform.h"

#include <mmsystem.h>

#include "win32/MainWindow.h"

// With no owner window the box also works before the main window exists, but it does not disable
// that window while open. A null caption gives the system's default title.
void Win32Platform::EngineMessage(const char* text) { MessageBoxA(nullptr, text, nullptr, MB_OK); }

void Win32Platform::ErrorBox(const char* text, const char* caption) { MessageBoxA(nullptr, text, caption, MB_OK); }

// The main window owns this box and takes no input until it is answered. Any result but Yes counts
// as No, a box that could not open included.
bool Win32Platform::AskYesNo(const char* text, const char* caption) {
  return MessageBoxA(MainWindow, text, caption, MB_YESNO) == IDYES;
}

// The name is looked up among the program's own resources. The call returns at once, and a new
// sound cuts off the one still playing.
void Win32Platform::StartSound(const char* name) { PlaySoundA(name, ProgramInstance, SND_RESOURCE | SND_ASYNC); }

// A null name starts nothing and ends the sound that is playing.
void Win32Platform::StopSound() { PlaySoundA(nullptr, nullptr, SND_FILENAME | SND_NODEFAULT | SND_ASYNC); }

// The count wraps to 0 after about 49.7 days, so intervals should be taken as unsigned
// differences.
uint32_t Win32Platform::TickCount() { return GetTickCount(); }

// The height keeps its GDI sign: negative asks for a character height, positive for a cell height.
// The caller owns the font and gives it back through DestroyFont.
FontHandle Win32Platform::CreatePageFont(int32_t weight, int32_t height) {
  // Face, character set and pitch stay those of the stock variable-pitch font.
  LOGFONTA font = {};
  GetObjectA(GetStockObject(ANSI_VAR_FONT), sizeof font, &font);
  font.lfWeight = weight;
  font.lfHeight = height;
  return FromFont(CreateFontIndirectA(&font));
}

void Win32Platform::DestroyFont(FontHandle font) {
  if (font != 0) DeleteObject(AsFont(font));
}

// A memory DC made from null matches the screen, so this needs no window. The value is the
// vertical resolution.
int32_t Win32Platform::ScreenDpi() {
  HDC memory = CreateCompatibleDC(nullptr);
  const int32_t dpi = GetDeviceCaps(memory, LOGPIXELSY);
  DeleteDC(memory);
  return dpi;
}

// Needs no paint in progress. The old font is selected back before the DC goes, which leaves the
// caller's font free to be deleted.
TextSize Win32Platform::MeasureLabel(FontHandle font, const char* text, int32_t length) {
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, AsFont(font));
  SIZE size = {};
  GetTextExtentPoint32A(memory, text, length, &size);
  SelectObject(memory, previous);
  DeleteDC(memory);
  return {size.cx, size.cy};
}

void Win32Platform::DefaultFontMetrics(int32_t* height, int32_t* averageWidth) {
  // A fresh DC of the main window carries the system font, not a page font.
  HDC dc = GetDC(MainWindow);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  // A DC from GetDC is released, not deleted as the memory DCs above are.
  ReleaseDC(MainWindow, dc);
  *height = metrics.tmHeight;
  *averageWidth = metrics.tmAveCharWidth;
}

// Returns 0 when the resource cannot be loaded; otherwise the caller frees the bitmap with
// DeleteBitmap.
BitmapHandle Win32Platform::LoadBitmapResource(uint16_t resourceId) {
  return reinterpret_cast<BitmapHandle>(LoadBitmapA(ProgramInstance, MAKEINTRESOURCEA(resourceId)));
}

// On false, as for a zero handle, width and height keep what they held.
bool Win32Platform::BitmapSize(BitmapHandle bitmap, int32_t* width, int32_t* height) {
  BITMAP info = {};
  if (GetObjectA(AsBitmap(bitmap), sizeof info, &info) == 0) return false;
  *width = info.bmWidth;
  *height = info.bmHeight;
  return true;
}

void Win32Platform::DeleteBitmap(BitmapHandle bitmap) { DeleteObject(AsBitmap(bitmap)); }

void Win32Platform::SystemVersion(int32_t* major, int32_t* minor) {
  OSVERSIONINFOA version = {};
  // The size must be set before the call, which otherwise fails and leaves the version at 0.0. It
  // is five 4-byte fields and a 128-byte text: 20 + 128 = 148.
  version.dwOSVersionInfoSize = 148;  // sizeof (OSVERSIONINFOA)
  GetVersionExA(&version);
  *major = static_cast<int32_t>(version.dwMajorVersion);
  *minor = static_cast<int32_t>(version.dwMinorVersion);
}
