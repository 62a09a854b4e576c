// The icon bar in words: its buttons' accessible names ("Help" for "?") and
// the tooltips that show the same words.
#include "win32/IconBarWords.h"

#include <commctrl.h>

#include "shell/ReadingOrder.h"
#include "win32/AccessibleControl.h"
#include "win32/IconBar.h"

namespace {

struct IconBarTipsState {
  HWND tooltip = nullptr;
};
IconBarTipsState Tips;

// Two tools per button. One on the button itself, for while it is enabled;
// a disabled button gets no mouse messages, which then go to the main
// window, so the other covers the button's place there.
TTTOOLINFOA ButtonTool(HWND button) {
  TTTOOLINFOA tool = {};
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(button);
  tool.uId = reinterpret_cast<UINT_PTR>(button);
  // The tooltip copies the text.
  tool.lpszText = const_cast<char*>(IconBarWords(static_cast<uint16_t>(GetDlgCtrlID(button))));
  return tool;
}

// Not subclassing: a subclassed main window would look its subclass up at
// every message it gets, a call to the window system under Wine each time,
// and a page turn sends it hundreds. The main window relays its mouse
// messages instead (RelayIconBarTip).
TTTOOLINFOA PlaceTool(HWND button) {
  TTTOOLINFOA tool = ButtonTool(button);
  tool.uFlags = 0;
  tool.uId = static_cast<UINT_PTR>(GetDlgCtrlID(button));
  GetWindowRect(button, &tool.rect);
  MapWindowPoints(nullptr, tool.hwnd, reinterpret_cast<POINT*>(&tool.rect), 2);
  return tool;
}

void AddTips(HWND button) {
  TTTOOLINFOA onButton = ButtonTool(button), onPlace = PlaceTool(button);
  if (onButton.lpszText == nullptr) return;
  SendMessageA(Tips.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&onButton));
  SendMessageA(Tips.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&onPlace));
}

}  // namespace

int32_t IconButtonName(HWND control, char* out, int32_t size) {
  const char* words = IconBarWords(static_cast<uint16_t>(GetDlgCtrlID(control)));
  return words != nullptr ? lstrlenA(lstrcpynA(out, words, size)) : 0;
}

void DescribeIconBar(HWND mainWindow) {
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  // Owned by no window: under Wine 8 an owned popup keeps SetWindowPos from
  // making the main window topmost, which a second copy of the reader asks.
  Tips.tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(mainWindow, GWLP_HINSTANCE)), nullptr);
  for (int k = 0; k < IconBarButtonCount; ++k) {
    NameControl(IconBarButton(k), IconButtonName, false);
    if (Tips.tooltip != nullptr) AddTips(IconBarButton(k));
  }
}

void PlaceIconBarTips() {
  for (int k = 0; k < IconBarButtonCount && Tips.tooltip != nullptr; ++k) {
    TTTOOLINFOA tool = PlaceTool(IconBarButton(k));
    SendMessageA(Tips.tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void RelayIconBarTip(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Tips.tooltip == nullptr || message < WM_MOUSEFIRST || message > WM_MOUSELAST) return;
  MSG relayed = {window, message, wParam, lParam, 0, {0, 0}};
  SendMessageA(Tips.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}
