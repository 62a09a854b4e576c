// The main window's side of the web binding: painting into the page's DOM,
// the one scroll state of the page, the icon bar, timers and posted requests.
#include "web/JsBridge.h"
#include "web/Reader.h"
#include "web/WebPlatform.h"

PixelRect WebPlatform::ClientArea() { return client_; }

Surface& WebPlatform::BeginPaint() {
  // Every paint draws the whole page, so it starts from an empty page with
  // the default font selected, as a fresh paint DC would have.
  invalid_ = false;
  tsy_js_begin_paint();
  pageSurface_ = DomSurface(0);
  return pageSurface_;
}

void WebPlatform::EndPaint() { tsy_js_end_paint(); }

void WebPlatform::RepaintNow() {
  invalid_ = true;
  UpdateNow();
}

void WebPlatform::UpdateNow() {
  if (invalid_) PaintWindow();
}

void WebPlatform::UpdateIconBar(bool returnAvailable, bool nextAvailable, bool prevAvailable) {
  pageBuilt_ = true;
  tsy_js_icon_bar(returnAvailable, nextAvailable, prevAvailable);
}

void WebPlatform::PostClose() { tsy_js_post_close(); }

void WebPlatform::PostScroll(int32_t code) { tsy_js_post_scroll(code); }

void WebPlatform::StartTimer(uint32_t milliseconds) { tsy_js_start_timer(milliseconds); }

void WebPlatform::StopTimer() { tsy_js_stop_timer(); }

// The scroll state lives here alone: the page's scrolling element only shows
// it, and a native scroll comes back in as a thumb-track request.
ScrollState WebPlatform::GetScroll() { return scroll_; }

int32_t WebPlatform::LastScrollPosition() const {
  const int32_t last = scroll_.maximum - (scroll_.page > 0 ? scroll_.page - 1 : 0);
  return last < scroll_.minimum ? scroll_.minimum : last;
}

// The position stays within what a scroll bar allows: from the minimum to
// the maximum less one page.
void WebPlatform::SendScroll() {
  const int32_t last = LastScrollPosition();
  if (scroll_.position > last) scroll_.position = last;
  if (scroll_.position < scroll_.minimum) scroll_.position = scroll_.minimum;
  tsy_js_set_scroll(last, scroll_.position);
}

void WebPlatform::SetScrollRange(int32_t maximum, int32_t page, bool setPosition) {
  scroll_.maximum = maximum;
  scroll_.page = page;
  if (setPosition) scroll_.position = 0;
  SendScroll();
}

void WebPlatform::SetScrollPosition(int32_t position) {
  scroll_.position = position;
  SendScroll();
}

// The page's elements sit in the scrolling element, so the browser moves
// them: nothing is drawn again.
void WebPlatform::ScrollTextArea(int32_t /*dy*/, const PixelRect& /*area*/) {}
