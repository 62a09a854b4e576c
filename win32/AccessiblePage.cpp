// The main window's client as an accessible object. Its children are the
// page in reading order (shell/ReadingOrder): lines of text, headings and
// pictures as simple elements, the page's controls as their own objects,
// then the six icon-bar buttons. The page is walked again on every call, so
// an object a screen reader keeps always reads the page shown now.
#include "win32/AccessiblePage.h"

#include <oleacc.h>

#include "book/BookData.h"
#include "page/Controls.h"
#include "shell/ReadingOrder.h"
#include "win32/AccessibleControl.h"
#include "win32/IconBar.h"
#include "win32/IconBarWords.h"
#include "win32/Win32Platform.h"

namespace {

// Turns a screen reader's question about a numbered child into an answer from one of three
// sources: the system's client object for the client itself, a control's own object for a control,
// the reading order for a line, heading or picture. AnswerPageObject hands out a PageAccessible;
// its methods that look a child up go through ChildId, which refreshes Page, and then ItemOf and
// ChildWindow find what the number means. Those two read Page as it was last collected, so a
// Refresh has to come first. The PageAccessible objects share Page, and a child number holds only
// for the page it was asked on. AnnouncePage works in the other direction and sends the events
// that tell clients to ask again.
constexpr int32_t WordsSize = Limits::PageTextSize;

struct AccessiblePageState {
  ReadingOrder order = {};
  // Filled by both PageName and get_accName, so the text has to be used or copied before either
  // runs again.
  char words[WordsSize] = {};
};
AccessiblePageState Page;

// The book's title and the page's heading: what the window and its client
// are called.
const char* PageName() {
  char heading[Limits::ButtonLabelSize];
  PageHeadingWords(heading, sizeof heading);
  // A heading that is the title itself (the credits) is not said twice.
  const bool both = heading[0] != '\0' && lstrcmpA(heading, TheBook->info.title) != 0;
  // With the plain "%s" the heading argument is simply left unread. Otherwise it is cut at 190
  // characters: the title "Atlas" and the heading "Rivers" give "Atlas - Rivers".
  wsprintfA(Page.words, both ? "%s - %.190s" : "%s", TheBook->info.title, heading);
  return Page.words;
}

// Rereads the page; returns the number of children.
LONG Refresh() {
  CollectReadingOrder(Page.order);
  return Page.order.count + IconBarButtonCount;
}

// Children count from 1, items from 0: child 1 is items[0]. CHILDID_SELF and the icon bar's
// numbers give null. The pointer leads into Page.order, so it must not be kept across a Refresh.
const ReadingItem* ItemOf(LONG child) {
  return child >= 1 && child <= Page.order.count ? &Page.order.items[child - 1] : nullptr;
}

// The window behind a child that is a control, or null for a simple element.
HWND ChildWindow(LONG child) {
  if (const ReadingItem* item = ItemOf(child)) {
    // The item's kind decides which table its value indexes. A value beyond that table's count
    // yields no window, and the child then counts as a simple element.
    if (item->kind == ReadingKind::AnswerBox && item->value < AnswerBoxCount)
      return AsWindow(AnswerBoxWindows[item->value]);
    if (item->kind == ReadingKind::Button && item->value < ButtonCount) return AsWindow(ButtonWindows[item->value]);
    return nullptr;
  }
  // The bar's numbers follow the items: with 10 items, child 11 is position 0 and child 16
  // position 5. CHILDID_SELF comes out as -11 here, for which IconBarButton returns null, so
  // callers can pass it too.
  return IconBarButton(static_cast<int>(child - Page.order.count - 1));
}

// Finds the button's index by its window, then has the reading order word a button item made up
// for that index. Returns 0 and leaves `out` untouched when the window is not one of the page's
// buttons.
int32_t PageButtonName(HWND control, char* out, int32_t size) {
  for (int16_t i = 0; i < ButtonCount; ++i)
    if (AsWindow(ButtonWindows[i]) == control)
      return ReadingItemWords(ReadingItem{ReadingKind::Button, 0, 0, static_cast<uint16_t>(i)}, out, size);
  return 0;
}

// The object of a control child, named as the reader should hear it.
HRESULT ChildObject(LONG child, IAccessible** object) {
  *object = nullptr;
  HWND window = ChildWindow(child);
  if (window == nullptr) return E_INVALIDARG;
  char name[Limits::ButtonLabelSize] = "";
  // An answer box takes this path too: it is not among the page's buttons, so the name stays ""
  // and NamedControlObject keeps the system's name.
  if (ItemOf(child) != nullptr)
    PageButtonName(window, name, sizeof name);
  else
    IconButtonName(window, name, sizeof name);
  return NamedControlObject(window, name, ItemOf(child) != nullptr, object);
}

// Reports a child the way IAccessible expects: a control as an object, whose reference passes to
// the caller, the rest by number. A control whose object can't be had is also given by number, so
// this doesn't fail.
HRESULT SetChild(LONG child, VARIANT* out) {
  IAccessible* object = nullptr;
  if (ChildWindow(child) != nullptr && SUCCEEDED(ChildObject(child, &object))) {
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
    return S_OK;
  }
  out->vt = VT_I4;
  out->lVal = child;
  return S_OK;
}

// Asks a control child's own object.
template <typename Call>
HRESULT AskChild(LONG child, Call call) {
  IAccessible* object = nullptr;
  const HRESULT found = ChildObject(child, &object);
  if (FAILED(found)) return found;
  VARIANT self;
  self.vt = VT_I4;
  // The control's object knows nothing of the page's numbering. Child 4 of the page is
  // CHILDID_SELF to its own object, so the page's number must not be passed on.
  self.lVal = CHILDID_SELF;
  const HRESULT result = call(object, self);
  object->Release();
  return result;
}

// S_FALSE with a null string tells the client there is no text; AnsiBstr gives null for empty
// text. The caller owns the string.
HRESULT Words(BSTR* out, const char* text) {
  *out = AnsiBstr(text);
  return *out != nullptr ? S_OK : S_FALSE;
}

class PageAccessible final : public IAccessible {
 public:
  explicit PageAccessible(HWND window) : window_(window) {
    // system_ can stay null if this fails, which is why its users test it first and have an answer
    // of their own.
    CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&system_));
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // IEnumVARIANT is not offered, so clients walk the children through get_accChildCount and
    // get_accChild.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the members are gone after `delete this`. The private
    // destructor leaves this as the way to destroy the object.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
      if (system_ != nullptr) system_->Release();
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  // No type library: clients call IAccessible directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count != nullptr) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (system_ != nullptr) return system_->get_accParent(parent);
    return AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    *count = Refresh();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    *object = nullptr;
    LONG id = 0;
    if (!ChildId(child, &id) || id == CHILDID_SELF) return E_INVALIDARG;
    // S_FALSE with a null object sends the client back to this object, to be asked with the
    // child's number.
    if (ChildWindow(id) == nullptr) return S_FALSE;  // a simple element
    IAccessible* accessible = nullptr;
    const HRESULT result = ChildObject(id, &accessible);
    *object = accessible;
    return result;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    *value = nullptr;
    return ForChild(
        child, [&](IAccessible* o, VARIANT self) { return o->get_accValue(self, value); }, S_FALSE);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    *text = nullptr;
    LONG id = 0;
    // A heading has the same role as a line of text in get_accRole, so this description is what
    // sets it apart. For CHILDID_SELF ItemOf is null, and the question goes on to the system's
    // object.
    if (ChildId(child, &id) && ItemOf(id) != nullptr && ItemOf(id)->kind == ReadingKind::Heading)
      return Words(text, "Heading");
    return ForChild(
        child, [&](IAccessible* o, VARIANT self) { return o->get_accDescription(self, text); }, S_FALSE);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    *help = nullptr;
    return ForChild(
        child, [&](IAccessible* o, VARIANT self) { return o->get_accHelp(self, help); }, S_FALSE);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    *file = nullptr;
    *topic = 0;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    *shortcut = nullptr;
    return ForChild(
        child, [&](IAccessible* o, VARIANT self) { return o->get_accKeyboardShortcut(self, shortcut); }, S_FALSE);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    children->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    *action = nullptr;
    return ForChild(
        child, [&](IAccessible* o, VARIANT self) { return o->get_accDefaultAction(self, action); }, S_FALSE);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    // For a simple element the action is reported as unsupported, whereas the text properties
    // above answer S_FALSE, meaning no value.
    return ForChild(
        child, [&](IAccessible* o, VARIANT self) { return o->accSelect(flags, self); }, DISP_E_MEMBERNOTFOUND);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return ForChild(
        child, [&](IAccessible* o, VARIANT self) { return o->accDoDefaultAction(self); }, DISP_E_MEMBERNOTFOUND);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~PageAccessible() = default;

  // A child id the page has now (CHILDID_SELF included).
  static bool ChildId(const VARIANT& child, LONG* id) {
    if (child.vt != VT_I4) return false;
    // Collecting here means the number is checked against the current page. A number kept from a
    // longer page fails if it is now too high; a lower one names whatever has that place now.
    const LONG count = Refresh();
    *id = child.lVal;
    return *id >= CHILDID_SELF && *id <= count;
  }
  // A control child answers through its own object, the client itself
  // through the system's, a simple element with `simple`.
  template <typename Call>
  HRESULT ForChild(const VARIANT& child, Call call, HRESULT simple) {
    LONG id = 0;
    if (!ChildId(child, &id)) return E_INVALIDARG;
    // `child` is CHILDID_SELF here, which means the same to the system's object, so it is passed
    // unchanged.
    if (id == CHILDID_SELF) return system_ != nullptr ? call(system_, child) : simple;
    if (ChildWindow(id) != nullptr) return AskChild(id, call);
    return simple;
  }

  // Starts at 1 for whoever calls `new`, who must Release it.
  LONG references_ = 1;
  HWND window_;
  IAccessible* system_ = nullptr;
};

HRESULT PageAccessible::get_accName(VARIANT child, BSTR* name) {
  *name = nullptr;
  LONG id = 0;
  if (!ChildId(child, &id)) return E_INVALIDARG;
  if (id == CHILDID_SELF) return Words(name, PageName());
  if (ChildWindow(id) != nullptr)
    return AskChild(id, [&](IAccessible* o, VARIANT self) { return o->get_accName(self, name); });
  // ItemOf can't be null here: the number passed ChildId, is not CHILDID_SELF, and an icon-bar
  // number would have had a window.
  ReadingItemWords(*ItemOf(id), Page.words, WordsSize);
  return Words(name, Page.words);
}

HRESULT PageAccessible::get_accRole(VARIANT child, VARIANT* role) {
  role->vt = VT_I4;
  // Set before the checks as the client's own answer; a control's object or the line at the end
  // replaces it for children.
  role->lVal = ROLE_SYSTEM_CLIENT;
  LONG id = 0;
  if (!ChildId(child, &id)) return E_INVALIDARG;
  if (id == CHILDID_SELF) return S_OK;
  if (ChildWindow(id) != nullptr)
    return AskChild(id, [&](IAccessible* o, VARIANT self) { return o->get_accRole(self, role); });
  role->lVal = ItemOf(id)->kind == ReadingKind::Picture ? ROLE_SYSTEM_GRAPHIC : ROLE_SYSTEM_STATICTEXT;
  return S_OK;
}

HRESULT PageAccessible::get_accState(VARIANT child, VARIANT* state) {
  LONG id = 0;
  if (!ChildId(child, &id)) return E_INVALIDARG;
  if (id == CHILDID_SELF || ChildWindow(id) != nullptr)
    return ForChild(
        child, [&](IAccessible* o, VARIANT self) { return o->get_accState(self, state); }, S_OK);
  state->vt = VT_I4;
  state->lVal = STATE_SYSTEM_READONLY;
  // The page is read from its first item while the main window has the focus.
  if (id == 1) state->lVal |= STATE_SYSTEM_FOCUSABLE | (GetFocus() == window_ ? STATE_SYSTEM_FOCUSED : 0);
  return S_OK;
}

HRESULT PageAccessible::get_accFocus(VARIANT* child) {
  const LONG count = Refresh();
  HWND focus = GetFocus();
  child->vt = VT_EMPTY;
  // A page without items has an icon-bar button as child 1, which doesn't hold the focus, so the
  // client itself is reported instead.
  if (focus == window_) return SetChild(Page.order.count > 0 ? 1 : CHILDID_SELF, child);
  // Lines of text have a null ChildWindow. Without the null test on `focus`, the first of them
  // would match when nothing has the focus.
  for (LONG id = 1; id <= count; ++id)
    if (focus != nullptr && ChildWindow(id) == focus) return SetChild(id, child);
  return S_FALSE;
}

HRESULT PageAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
  *left = *top = *width = *height = 0;
  LONG id = 0;
  if (!ChildId(child, &id)) return E_INVALIDARG;
  if (id != CHILDID_SELF) {
    // Lines of text have no window, and the layout keeps no place for them.
    return ForChild(
        child, [&](IAccessible* o, VARIANT self) { return o->accLocation(left, top, width, height, self); },
        DISP_E_MEMBERNOTFOUND);
  }
  RECT client = {};
  GetClientRect(window_, &client);
  // Maps both corners of the rectangle in one call, from client to screen coordinates, which
  // accLocation must return.
  MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  *left = client.left;
  *top = client.top;
  *width = client.right - client.left;
  *height = client.bottom - client.top;
  return S_OK;
}

HRESULT PageAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  end->vt = VT_EMPTY;
  LONG id = 0;
  if (!ChildId(start, &id)) return E_INVALIDARG;
  const LONG count = Refresh();
  // 0 stands for no target. With 16 children, NEXT from 16 gives 17 and PREVIOUS from 1 gives 0;
  // both fall outside 1 to count and end in S_FALSE.
  LONG to = 0;
  if (id == CHILDID_SELF && direction == NAVDIR_FIRSTCHILD) to = 1;
  if (id == CHILDID_SELF && direction == NAVDIR_LASTCHILD) to = count;
  if (id != CHILDID_SELF && (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN)) to = id + 1;
  if (id != CHILDID_SELF && (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP)) to = id - 1;
  if (to < 1 || to > count) {
    // Sideways moves from the client lead to its siblings in the window frame, which only the
    // system's object knows.
    if (id == CHILDID_SELF && system_ != nullptr && direction != NAVDIR_FIRSTCHILD && direction != NAVDIR_LASTCHILD)
      return system_->accNavigate(direction, start, end);
    return S_FALSE;
  }
  return SetChild(to, end);
}

HRESULT PageAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  child->vt = VT_EMPTY;
  POINT point = {x, y};
  ScreenToClient(window_, &point);
  RECT client = {};
  GetClientRect(window_, &client);
  if (!PtInRect(&client, point)) return S_FALSE;
  // Returns the main window itself where no child window lies. Disabled windows are not skipped,
  // so a greyed icon-bar button is still found.
  HWND hit = ChildWindowFromPointEx(window_, point, CWP_SKIPINVISIBLE);
  const LONG count = Refresh();
  for (LONG id = 1; id <= count; ++id)
    if (hit != window_ && hit != nullptr && ChildWindow(id) == hit) return SetChild(id, child);
  // A point on text or a picture ends here, as those have no window to match.
  return SetChild(CHILDID_SELF, child);
}

// The page's buttons answer for themselves (a screen reader asks a button
// that takes the focus) with the name they have in the tree.
void NamePageButtons() {
  // Run again for each request and page, which is harmless: a control already named only has its
  // namer changed.
  for (int16_t i = 0; i < ButtonCount; ++i) NameControl(AsWindow(ButtonWindows[i]), PageButtonName, true);
}

}  // namespace

bool AnswerPageObject(HWND mainWindow, WPARAM flags, LPARAM objectId, LRESULT* result) {
  // The id is a negative 32-bit number that may arrive zero-extended in a 64-bit LPARAM. Cutting
  // it to 32 bits first makes 0xFFFFFFFC equal OBJID_CLIENT (-4) again.
  const LONG id = static_cast<LONG>(static_cast<DWORD>(objectId));
  if (id != OBJID_CLIENT && id != OBJID_WINDOW) return false;
  StartAccessibility();
  NamePageButtons();
  if (id == OBJID_WINDOW) {
    // The caption keeps the book's title; the window is read with the heading.
    IAccessible* window = nullptr;
    if (FAILED(NamedWindowObject(mainWindow, PageName(), &window))) return false;
    *result = LresultFromObject(__uuidof(IAccessible), flags, window);
    // LresultFromObject holds its own reference for the client, so the one obtained here is given
    // back. The same goes for `page` below.
    window->Release();
    return true;
  }
  auto* page = new PageAccessible(mainWindow);
  *result = LresultFromObject(__uuidof(IAccessible), flags, page);
  page->Release();
  return true;
}

void AnnouncePage(HWND mainWindow) {
  // Subclassing every button costs calls to the window system at each page
  // turn: only while something reads the page.
  if (AccessibilityInUse()) NamePageButtons();
  // The order matters: buttons are named before the events because a client may ask at once, and
  // the reorder comes before the focus so that the focused child is looked up among the new
  // children.
  NotifyWinEvent(EVENT_OBJECT_REORDER, mainWindow, OBJID_CLIENT, CHILDID_SELF);
  HWND focus = GetFocus();
  const LONG count = Refresh();
  if (focus == mainWindow) {
    // More children than the bar's six means the page has items: 16 gives child 1, 6 gives the
    // client itself.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, mainWindow, OBJID_CLIENT, count > IconBarButtonCount ? 1 : CHILDID_SELF);
  } else if (focus != nullptr && IsChild(mainWindow, focus)) {
    // Sent for the control's own window, so the client asks that control, which answers with its
    // own object.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, focus, OBJID_CLIENT, CHILDID_SELF);
  }
}
