// Steps on the reader's menu. Wine 8 cannot read another process's menu
// (GetMenuItemCount gives -1), so the menu is loaded from the resources of
// the reader's executable, opened as a data file.
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/e2e/driver/Steps.h"

namespace {

// Calls `visit(path, id, text, isPopup)` for every item, depth first; the
// path is the item's position, popups' positions joined with dots ("0.4").
template <typename Visit>
void WalkMenu(HMENU menu, const std::string& prefix, Visit& visit) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[256] = "";
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    const std::string path = prefix.empty() ? std::to_string(i) : prefix + "." + std::to_string(i);
    HMENU popup = GetSubMenu(menu, i);
    visit(path, popup != nullptr ? -1 : static_cast<long>(GetMenuItemID(menu, i)), text);
    if (popup != nullptr) WalkMenu(popup, path, visit);
  }
}

// Loads menu `name` from the reader's executable; null with a failure line.
HMENU LoadReaderMenu(const char* step, const char* name) {
  if (!NeedReader(step)) return nullptr;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ReaderProcessId);
  char exe[MAX_PATH] = "";
  DWORD size = sizeof exe;
  const bool named = process != nullptr && QueryFullProcessImageNameA(process, 0, exe, &size);
  if (process != nullptr) CloseHandle(process);
  if (!named) {
    Fail("%s: cannot name the reader's executable", step);
    return nullptr;
  }
  HMODULE module = LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HMENU menu = module != nullptr ? LoadMenuA(module, name) : nullptr;
  if (menu == nullptr) Fail("%s: no menu %s in %s", step, name, exe);
  return menu;
}

}  // namespace

bool StepMenuList(char** args) {
  HMENU menu = LoadReaderMenu("menu-list", args[1]);
  if (menu == nullptr) return false;
  auto print = [](const std::string& path, long id, const char* text) {
    if (id < 0)
      Info("menu %s popup \"%s\"", path.c_str(), text);
    else
      Info("menu %s %ld \"%s\"", path.c_str(), id, text);
  };
  WalkMenu(menu, "", print);
  DestroyMenu(menu);
  return true;
}

bool StepExpectMenuItem(char** args) {
  HMENU menu = LoadReaderMenu("expect-menu-item", args[1]);
  if (menu == nullptr) return false;
  const std::string wantedPath = args[2];
  const long wantedId = std::strcmp(args[3], "popup") == 0 ? -1 : Number(args[3]);
  bool found = false;
  long id = 0;
  std::string text;
  auto look = [&](const std::string& path, long itemId, const char* itemText) {
    if (path != wantedPath) return;
    found = true;
    id = itemId;
    text = itemText;
  };
  WalkMenu(menu, "", look);
  DestroyMenu(menu);
  if (!found) return Fail("expect-menu-item %s: no item at %s", args[1], args[2]);
  if (id != wantedId || text != args[4])
    return Fail("expect-menu-item %s %s: %ld \"%s\", expected %s \"%s\"", args[1], args[2], id, text.c_str(), args[3],
                args[4]);
  return Pass("expect-menu-item %s %s %s \"%s\"", args[1], args[2], args[3], args[4]);
}
