// A control's accessible object: the system's object for the window, passed
// through except for its name; and the window subclass that hands it out.
#include "win32/AccessibleControl.h"

#include <commctrl.h>

#include "book/Limits.h"

namespace {

// The subclass id says whether the control is on the page or in the icon bar.
constexpr UINT_PTR NamingSubclass = 1, PageNamingSubclass = 2;
// Both the size of the buffer in NamingProc and the limit handed to the control's namer.
constexpr int32_t NameSize = Limits::ButtonLabelSize;

// Set by the first StartAccessibility and not cleared here, so it also records that an accessible
// object has been asked for; AccessibilityInUse reads it that way.
struct AccessibilityState {
  bool comStarted = false;
};
AccessibilityState Accessibility;

// CHILDID_SELF is 0. Requests about another child go to the system's object, and its answer is
// passed back unaltered.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Wraps one system object for one window. It owns one reference to that object and the name
// string, and gives both up when its own last reference goes.
class NamedAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference to `system` and the ownership of `name`: there is no AddRef
  // and no copy, so the caller must not release either afterwards.
  NamedAccessible(HWND window, IAccessible* system, BSTR name, bool onPage)
      : window_(window), system_(system), name_(name), onPage_(onPage) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // Other interfaces are refused, not passed on to system_: an interface of the system's object
    // would lead a client past this wrapper and its name.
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
    // The count is kept in a local because the members are gone after the delete.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
      system_->Release();
      SysFreeString(name_);
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  // IDispatch: as the system's object answers.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return system_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return system_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return system_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override {
    return system_->Invoke(id, iid, locale, flags, parameters, result, exception, badArgument);
  }

  // IAccessible: the name is ours, the rest the system's.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // Without a name of our own, the system's name stands. Otherwise the caller gets a fresh copy,
    // because the receiver of a BSTR frees it and name_ must last as long as this object.
    if (name_ == nullptr || !IsSelf(child)) return system_->get_accName(child, name);
    if (name == nullptr) return E_POINTER;
    *name = SysAllocString(name_);
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return system_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return system_->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return system_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return system_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return system_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    const HRESULT result = system_->get_accRole(child, role);
    // Wine 8 calls every control a client; say what the button is.
    if (IsSelf(child) && SUCCEEDED(result) && role->vt == VT_I4 && role->lVal == ROLE_SYSTEM_CLIENT) {
      // An answer box yields 0 here and keeps the role that the system gave it.
      const LONG kind = ButtonKind();
      if (kind != 0) role->lVal = kind;
    }
    return result;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const HRESULT result = system_->get_accState(child, state);
    // The layout hides the page's controls that are scrolled out of the text
    // area; they are still on the page, to be read and pressed.
    if (onPage_ && IsSelf(child) && SUCCEEDED(result) && state->vt == VT_I4 &&
        (state->lVal & STATE_SYSTEM_INVISIBLE) != 0) {
      // The other state bits stay: focusable and invisible, 0x108000, becomes focusable and
      // offscreen, 0x110000.
      state->lVal = (state->lVal & ~STATE_SYSTEM_INVISIBLE) | STATE_SYSTEM_OFFSCREEN;
    }
    return result;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return system_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return system_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return system_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return system_->get_accSelection(children); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    const HRESULT result = system_->get_accDefaultAction(child, action);
    // Compared with S_OK and not tested with SUCCEEDED: S_FALSE is a success code too, but it
    // means that there is no action text, and then a button gets ours.
    if (result == S_OK || !IsSelf(child) || ButtonKind() == 0) return result;
    *action = SysAllocString(ButtonKind() == ROLE_SYSTEM_CHECKBUTTON ? L"Check" : L"Press");
    return *action != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return system_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return system_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    const HRESULT result = system_->accDoDefaultAction(child);
    // The system's own action comes first; the click below is for a button whose system object
    // could not carry it out.
    if (SUCCEEDED(result) || !IsSelf(child) || ButtonKind() == 0) return result;
    // Posted, as a click is: the command may rebuild the page and destroy
    // this button, which must not happen inside the caller's request.
    if (!IsWindowEnabled(window_)) return DISP_E_MEMBERNOTFOUND;
    // S_OK does not mean that the command has run: the click waits in the window's message queue.
    PostMessageA(window_, BM_CLICK, 0, 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return system_->put_accName(child, name); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return system_->put_accValue(child, value);
  }

 private:
  // Private, so that an object can't live on the stack or be deleted from outside; it ends through
  // Release.
  ~NamedAccessible() = default;

  // ROLE_SYSTEM_PUSHBUTTON or ROLE_SYSTEM_CHECKBUTTON for a button window, else 0.
  LONG ButtonKind() const {
    // A class name too long for the buffer is cut to 15 characters, which still can't equal
    // "button". The comparison ignores case because the system's class is registered as "Button".
    char className[16];
    if (GetClassNameA(window_, className, sizeof className) == 0 || lstrcmpiA(className, "button") != 0) return 0;
    // The low four bits hold the button's type. BS_AUTOCHECKBOX (3) gives a check button;
    // BS_OWNERDRAW (11), like the remaining types, gives a push button.
    const LONG style = GetWindowLongA(window_, GWL_STYLE) & BS_TYPEMASK;
    return style == BS_CHECKBOX || style == BS_AUTOCHECKBOX ? ROLE_SYSTEM_CHECKBUTTON : ROLE_SYSTEM_PUSHBUTTON;
  }

  // Starts at 1 for whoever creates the object, who must release it once.
  LONG references_ = 1;
  // Not owned: used to look up the class and style and to post the click.
  HWND window_;
  IAccessible* system_;
  BSTR name_;  // nullptr: the system's name
  bool onPage_;
};

// `data` is the ControlNamer and `id` the subclass id, both as NameControl set them.
LRESULT CALLBACK NamingProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
  // OBJID_CLIENT is -4. In a 64-bit program lParam may hold it as 0xFFFFFFFC without the sign;
  // cutting it to 32 bits first makes both forms compare equal.
  if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
    char name[NameSize];
    const auto namer = reinterpret_cast<ControlNamer>(data);
    // An empty name becomes a null BSTR in AnsiBstr, so the object then answers with the system's
    // name.
    if (namer == nullptr || namer(control, name, NameSize) <= 0) name[0] = '\0';
    IAccessible* object = nullptr;
    StartAccessibility();
    // When no object can be made, the message falls through to the default handling below, and the
    // client gets the system's plain object.
    if (SUCCEEDED(NamedControlObject(control, name, id == PageNamingSubclass, &object))) {
      const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, object);
      // LresultFromObject holds its own reference for the client; this gives back the one from
      // creation.
      object->Release();
      return result;
    }
  } else if (message == WM_NCDESTROY) {
    // The last message a window gets. The subclass must be gone before the window is, and the
    // message still goes on to the next procedure.
    RemoveWindowSubclass(control, NamingProc, id);
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

// May be called before every use of COM: calls after the first return at once.
void StartAccessibility() {
  if (Accessibility.comStarted) return;
  Accessibility.comStarted = true;
  // A thread that already runs COM keeps its apartment: nothing to undo then.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

bool AccessibilityInUse() {
  BOOL screenReader = FALSE;
  // Once COM was started the answer stays true, even if no screen reader is announced. A failed
  // system query counts as no screen reader.
  return Accessibility.comStarted || (SystemParametersInfoA(SPI_GETSCREENREADER, 0, &screenReader, 0) && screenReader);
}

// The caller owns the result. Null stands for no name: for null or empty text, and when the
// conversion fails.
BSTR AnsiBstr(const char* text) {
  if (text == nullptr || *text == '\0') return nullptr;
  WCHAR wide[Limits::PageTextSize + 1];
  // Text that does not fit in `wide` makes the call return 0, so it gives null and not a shortened
  // name.
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, static_cast<int>(sizeof wide / sizeof wide[0]));
  // The length includes the closing NUL: "Next" gives 5, and 4 characters are copied. A length of
  // 1 would be an empty string.
  if (length <= 1) return nullptr;
  return SysAllocStringLen(wide, static_cast<UINT>(length - 1));
}

namespace {

// On success `object` carries one reference that the caller must release; on failure it is null.
HRESULT NamedObject(HWND window, LONG objectId, const char* name, bool onPage, IAccessible** object) {
  *object = nullptr;
  IAccessible* system = nullptr;
  const HRESULT result =
      CreateStdAccessibleObject(window, objectId, __uuidof(IAccessible), reinterpret_cast<void**>(&system));
  if (FAILED(result)) return result;
  *object = new NamedAccessible(window, system, AnsiBstr(name), onPage);
  return S_OK;
}

}  // namespace

HRESULT NamedControlObject(HWND control, const char* name, bool onPage, IAccessible** object) {
  return NamedObject(control, OBJID_CLIENT, name, onPage, object);
}

// Passes false for onPage, so an invisible window is reported as invisible and not as scrolled
// away.
HRESULT NamedWindowObject(HWND window, const char* name, IAccessible** object) {
  return NamedObject(window, OBJID_WINDOW, name, false, object);
}

// Stores the namer, not a name: it is asked again at each request, so a changed label is picked
// up. Calling this again with the same `onPage` replaces the namer, since procedure and id
// together identify a subclass.
void NameControl(HWND control, ControlNamer namer, bool onPage) {
  if (control == nullptr) return;
  SetWindowSubclass(control, NamingProc, onPage ? PageNamingSubclass : NamingSubclass,
                    reinterpret_cast<DWORD_PTR>(namer));
}
