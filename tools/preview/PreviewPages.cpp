// JSON and HTML of the preview's status, faults and paragraph sources. The
// book's sources are UTF-8; a byte that is not is shown as U+FFFD.
#include "tools/preview/PreviewPages.h"

#include <cstdio>
#include <vector>

#include "tools/bookc/Windows1252.h"

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when it is not one.
size_t Utf8Length(const std::string& text, size_t at) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  // The top bits of the first byte give the length: 0x41 is 1, 0xC3 is 2, 0xE2 is 3, 0xF0 is 4. A
  // continuation byte such as 0x80 cannot start a sequence and gives 0.
  const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // Checked before the loop below, which would otherwise index past a sequence cut off by the end
  // of the text.
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The result includes its surrounding quotes, so callers add none.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8Length(text, at);
    const unsigned char c = static_cast<unsigned char>(text[at]);
    // Only the one bad byte is skipped, and decoding starts afresh at the next: 0xE9 followed by
    // "a" becomes U+FFFD and then "a".
    if (length == 0) {
      out += "\\ufffd";
      ++at;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  return out + "\"";
}

// Double quotes are escaped too, because FaultPageHtml puts the result inside a double-quoted href
// as well as in text.
std::string Html(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8Length(text, at);
    if (length == 0) {
      // These three bytes are U+FFFD in UTF-8, the same character JsonString writes as an escape.
      out += "\xEF\xBF\xBD";
      ++at;
      continue;
    }
    const char c = text[at];
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out.append(text, at, length);
    at += length;
  }
  return out;
}

// A fault with no file has no line to name either, so its message stands alone instead of starting
// with ":0:".
std::string FaultText(const PreviewFault& fault) {
  if (fault.file.empty()) return fault.message;
  return fault.file + ":" + std::to_string(fault.line) + ": " + fault.message;
}

// The fragment must match the row ids that ParagraphPageHtml writes. An empty result means there
// is no paragraph page to point to.
std::string FaultLink(const PreviewFault& fault) {
  if (fault.paragraph < 0) return "";
  return "/preview/paragraph/" + std::to_string(fault.paragraph) + "#line-" + std::to_string(fault.line);
}

const char PageStyle[] =
    "<style>body{font:15px/1.45 sans-serif;margin:2em;color:#222}li{margin:.3em 0}"
    "code,pre{font:13px/1.4 monospace}.fault{background:#fde4e1}.note{color:#a32;margin-left:1em}"
    "td.n{color:#888;text-align:right;padding-right:1em;user-select:none}</style>";

// The page goes back to the reader when the book is sound again, and shows
// the new faults when they change.
std::string ReloadScript(const PreviewBuild& build) {
  // Each request is held open by the server until the generation moves or its wait runs out. An
  // answer with the same generation just asks again; any other one, even a lower one from a
  // restarted server, leaves the page. A failed request waits a second before the next, so a
  // stopped server is not asked in a tight loop.
  return "<script>(async()=>{for(;;){try{const r=await fetch('/preview/changes?after=" +
         std::to_string(build.generation) +
         "');const s=await r.json();if(s.generation!==" + std::to_string(build.generation) +
         "){location.href=s.state==='ready'?'/':'/preview/faults.html';return;}}catch(e){"
         "await new Promise(w=>setTimeout(w,1000));}}})();</script>";
}

}  // namespace

std::string StatusJson(const PreviewBuild& build) {
  std::string out = "{\"generation\":" + std::to_string(build.generation);
  // ReloadScript compares the state with "ready", so the two must change together.
  out += std::string(",\"state\":\"") + (build.good ? "ready" : "faults") + "\"";
  out += ",\"title\":" + JsonString(build.title);
  out += ",\"image\":";
  // The generation in the query gives each build's image a URL of its own; with faults there is no
  // image and the field is null.
  out += build.good ? JsonString(std::string(PreviewImagePath) + "?generation=" + std::to_string(build.generation))
                    : "null";
  out += ",\"imageSize\":" + std::to_string(build.image.size());
  out += ",\"faultPage\":\"/preview/faults.html\",\"faults\":[";
  for (size_t i = 0; i < build.faults.size(); ++i) {
    const PreviewFault& fault = build.faults[i];
    const std::string link = FaultLink(fault);
    out += i ? "," : "";
    // `paragraph` and `link` are null together, since FaultLink is empty exactly when the
    // paragraph is negative.
    out += "{\"file\":" + JsonString(fault.file) + ",\"line\":" + std::to_string(fault.line) +
           ",\"message\":" + JsonString(fault.message) + ",\"text\":" + JsonString(FaultText(fault)) +
           ",\"paragraph\":" + (fault.paragraph >= 0 ? std::to_string(fault.paragraph) : "null") +
           ",\"link\":" + (link.empty() ? "null" : JsonString(link)) + "}";
  }
  return out + "]}\n";
}

std::string FaultPageHtml(const PreviewBuild& build) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>";
  const std::string heading = build.good ? "The book has no faults"
                                         : "The book has " + std::to_string(build.faults.size()) +
                                               (build.faults.size() == 1 ? " fault" : " faults");
  out += Html(heading) + "</title>" + PageStyle + "</head><body><h1>" + Html(heading) + "</h1>\n<ul>\n";
  for (const PreviewFault& fault : build.faults) {
    const std::string link = FaultLink(fault);
    out += "<li><code>";
    // Only the file and line become the link. A fault outside any paragraph falls back to the
    // plain text, which also copes with a missing file name.
    if (!link.empty()) {
      out += "<a href=\"" + Html(link) + "\">" + Html(fault.file + ":" + std::to_string(fault.line)) +
             "</a>: " + Html(fault.message);
    } else {
      out += Html(FaultText(fault));
    }
    out += "</code></li>\n";
  }
  out += "</ul>\n";
  if (build.good) out += "<p><a href=\"/\">Read the book</a></p>\n";
  // The script is added for a sound book too, so an open page moves on at the next generation
  // either way.
  return out + "<p>The page follows the next save.</p>" + ReloadScript(build) + "</body></html>\n";
}

std::string ParagraphPageHtml(const PreviewBuild& build, int paragraph) {
  for (const SourceFile& text : build.source.texts) {
    const std::vector<std::string> lines = SplitLines(text.text);
    // The line count stands for "not found". The loop stops at the first matching header, so a
    // number written twice shows its first place.
    size_t first = lines.size();
    for (size_t i = 0; i < lines.size() && first == lines.size(); ++i) {
      if (ParagraphHeaderNumber(lines[i]) == paragraph) first = i;
    }
    if (first == lines.size()) continue;
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Paragraph " +
                      std::to_string(paragraph) + "</title>" + PageStyle + "</head><body><h1>Paragraph " +
                      std::to_string(paragraph) + " <small>" + Html(text.name) + "</small></h1>\n" +
                      "<p><a href=\"/preview/faults.html\">All faults</a></p>\n<table><tbody>\n";
    for (size_t i = first; i < lines.size(); ++i) {
      const int line = static_cast<int>(i + 1);
      // The paragraph runs to the next numbered header or the end of the file; `i > first` keeps
      // its own header from ending it at once.
      if (i > first && ParagraphHeaderNumber(lines[i]) >= 0) break;
      std::string notes;
      for (const PreviewFault& fault : build.faults) {
        // Several faults on one line each add a note below it, and having any note is what marks
        // the row.
        if (fault.file == text.name && fault.line == line)
          notes += "<div class=\"note\">" + Html(fault.message) + "</div>";
      }
      // The id uses the line number in the whole file, not in the paragraph, because that is what
      // faults carry and FaultLink points to.
      out += "<tr id=\"line-" + std::to_string(line) + "\"" + (notes.empty() ? "" : " class=\"fault\"") +
             "><td class=\"n\">" + std::to_string(line) + "</td><td><pre>" + Html(lines[i]) + "</pre>" + notes +
             "</td></tr>\n";
    }
    return out + "</tbody></table>" + ReloadScript(build) + "</body></html>\n";
  }
  // The server turns the empty page into a 404.
  return "";
}
