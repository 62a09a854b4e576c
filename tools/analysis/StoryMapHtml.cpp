// The story map's HTML page: the SVG inline, pan by dragging, zoom with the
// wheel or the buttons, and a side panel with the text of a clicked node
// (or of the node the address names: map.html#p12).
#include "tools/analysis/StoryMap.h"

namespace {

// Puts a browsable page together from three fixed pieces with the drawing and the texts between
// them. kHead ends inside the open map element, kMiddle closes it and ends inside a data script
// element, and kTail closes that and carries the program, so they fit only in this order. In the
// browser the program parses the texts once, takes over the drawing's viewBox for pan and zoom,
// and on a click turns a node id such as p12 into the key 12 of the texts.
const char kHead[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Story map</title>
<style>
  html, body { margin: 0; height: 100%; font-family: sans-serif; }
  #map { position: absolute; left: 0; top: 0; right: 340px; bottom: 0; overflow: hidden; cursor: grab; background: #fafafa; }
  #map.dragging { cursor: grabbing; }
  #map svg { width: 100%; height: 100%; }
  #map g.node { cursor: pointer; }
  #map g.node.chosen polygon, #map g.node.chosen path, #map g.node.chosen ellipse { stroke: #d32f2f; stroke-width: 3; }
  #panel { position: absolute; top: 0; right: 0; width: 320px; bottom: 0; padding: 10px; overflow: auto;
           border-left: 1px solid #ccc; background: #fff; }
  #panel h1 { font-size: 16px; margin: 0 0 4px 0; }
  #panel .where { color: #777; font-size: 12px; margin-bottom: 8px; }
  #panel .text { font-size: 14px; line-height: 1.4; white-space: pre-wrap; }
  #panel .cond { background: #fff3cd; border-bottom: 1px dashed #b58900; }
  #panel .cond b { color: #8a6d00; font-weight: normal; font-size: 12px; }
  #tools { position: absolute; left: 8px; top: 8px; z-index: 2; }
  #tools button { font-size: 14px; min-width: 28px; }
</style>
</head>
<body>
<div id="tools"><button id="zoomIn" title="Zoom in">+</button> <button id="zoomOut" title="Zoom out">&minus;</button>
<button id="fit" title="Show the whole map">Fit</button></div>
<div id="map">
)";

// The texts stand in a script element of type application/json, which a browser keeps as plain
// text and does not run. Entities are not decoded there, so the JSON goes in unescaped, and it
// must hold no closing script tag, which would end the element early.
const char kMiddle[] = R"(
</div>
<div id="panel"><h1 id="title"></h1><div class="where" id="where"></div>
<div class="text" id="text">Click a paragraph to read it. Drag to pan, use the wheel to zoom.</div></div>
<script type="application/json" id="texts">
)";

// The script stands last so that the drawing and the texts are parsed before it looks for them.
// Zoom keeps the map point under the cursor still: with view.x 0 and 2 map units to a pixel, a
// cursor 100 pixels in is at 200; factor 0.8 gives view.x 200 - 200 * 0.8 = 40 and 1.6 units to a
// pixel, and 40 + 160 is 200 again. The mouseup handler clears drag in a timeout because the click
// event follows mouseup: cleared at once, the end of a pan would choose the node below.
const char kTail[] = R"(
</script>
<script>
window.addEventListener("error", function (e) { document.body.setAttribute("data-error", String(e.message)); });
(function () {
  "use strict";
  var texts = JSON.parse(document.getElementById("texts").textContent);
  var map = document.getElementById("map");
  var svg = map.querySelector("svg");
  svg.removeAttribute("width");
  svg.removeAttribute("height");
  // The drawing starts at the top left corner, so that screen and map points convert simply.
  svg.setAttribute("preserveAspectRatio", "xMinYMin meet");
  var whole = svg.viewBox.baseVal;
  var view = { x: whole.x, y: whole.y, w: whole.width, h: whole.height };
  var home = { x: view.x, y: view.y, w: view.w, h: view.h };
  function show() { svg.setAttribute("viewBox", view.x + " " + view.y + " " + view.w + " " + view.h); }
  function scale() {
    var r = svg.getBoundingClientRect();
    return Math.max(view.w / Math.max(r.width, 1), view.h / Math.max(r.height, 1));
  }
  function zoom(factor, cx, cy) {
    var r = svg.getBoundingClientRect();
    var px = view.x + (cx - r.left) * scale(), py = view.y + (cy - r.top) * scale();
    view.w *= factor; view.h *= factor;
    view.x = px - (px - view.x) * factor; view.y = py - (py - view.y) * factor;
    show();
  }
  map.addEventListener("wheel", function (e) {
    e.preventDefault();
    zoom(e.deltaY < 0 ? 0.8 : 1.25, e.clientX, e.clientY);
  }, { passive: false });
  var drag = null;
  map.addEventListener("mousedown", function (e) {
    drag = { x: e.clientX, y: e.clientY, moved: false };
    map.classList.add("dragging");
  });
  window.addEventListener("mousemove", function (e) {
    if (!drag) return;
    var s = scale();
    if (Math.abs(e.clientX - drag.x) + Math.abs(e.clientY - drag.y) > 2) drag.moved = true;
    view.x -= (e.clientX - drag.x) * s; view.y -= (e.clientY - drag.y) * s;
    drag.x = e.clientX; drag.y = e.clientY;
    show();
  });
  window.addEventListener("mouseup", function () { map.classList.remove("dragging"); setTimeout(function () { drag = null; }, 0); });
  function centre() { var r = map.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; }
  document.getElementById("zoomIn").onclick = function () { var c = centre(); zoom(0.8, c[0], c[1]); };
  document.getElementById("zoomOut").onclick = function () { var c = centre(); zoom(1.25, c[0], c[1]); };
  document.getElementById("fit").onclick = function () { view = { x: home.x, y: home.y, w: home.w, h: home.h }; show(); };
  var chosen = null;
  function choose(node) {
    var number = node.id.slice(1);
    var entry = texts[number] || { title: "", file: "", text: "" };
    if (chosen) chosen.classList.remove("chosen");
    chosen = node;
    node.classList.add("chosen");
    document.getElementById("title").textContent = "Paragraph " + number + (entry.title ? ": " + entry.title : "");
    document.getElementById("where").textContent = entry.file;
    // Runs that stand inside a block show the condition that decides them.
    var box = document.getElementById("text");
    box.textContent = "";
    (entry.parts || [["", entry.text]]).forEach(function (part) {
      var span = document.createElement("span");
      if (part[0]) {
        span.className = "cond";
        span.title = part[0];
        var tag = document.createElement("b");
        tag.textContent = "[" + part[0] + "] ";
        span.appendChild(tag);
      }
      span.appendChild(document.createTextNode(part[1] + " "));
      box.appendChild(span);
    });
  }
  svg.addEventListener("click", function (e) {
    if (drag && drag.moved) return;
    var node = e.target.closest ? e.target.closest("g.node") : null;
    if (node && /^p\d+$/.test(node.id)) choose(node);
  });
  // Centres the view on a node at a scale where its neighbours can be read.
  function focus(node) {
    var r = svg.getBoundingClientRect(), b = node.getBoundingClientRect(), s = scale();
    var cx = view.x + (b.left + b.width / 2 - r.left) * s, cy = view.y + (b.top + b.height / 2 - r.top) * s;
    var w = Math.min(home.w, 900), h = w * Math.max(r.height, 1) / Math.max(r.width, 1);
    view = { x: cx - w / 2, y: cy - h / 2, w: w, h: h };
    show();
  }
  function chooseNumber(number) { var n = document.getElementById("p" + number); if (n) { choose(n); focus(n); } }
  window.storyMap = { choose: chooseNumber };
  // map.html#p12 opens on paragraph 12.
  function fromHash() { if (/^#p\d+$/.test(location.hash)) chooseNumber(location.hash.slice(2)); }
  window.addEventListener("hashchange", fromHash);
  fromHash();
  show();
  document.body.setAttribute("data-ready", "yes");
})();
</script>
</body>
</html>
)";

}  // namespace

// Only the title is escaped here. The drawing and the JSON go in byte for byte, so both have to be
// ready for their places, with node ids and JSON keys built from the same paragraph numbers.
std::string StoryMapHtml(const std::string& title, const std::string& svg, const std::string& textsJson) {
  // Graphviz writes an XML declaration and a doctype before the drawing.
  const size_t start = svg.find("<svg");
  std::string page = kHead;
  // Escaping the less-than sign and the ampersand is enough for text between tags; quotes would
  // matter only in an attribute. UTF-8 passes unchanged, as the bytes of its longer characters
  // never equal either sign.
  std::string heading;
  for (char c : title) {
    if (c == '<')
      heading += "&lt;";
    else if (c == '&')
      heading += "&amp;";
    else
      heading += c;
  }
  // Has to match the title line of kHead to the letter: otherwise find would give npos and replace
  // would throw std::out_of_range.
  const std::string placeholder = "<title>Story map</title>";
  page.replace(page.find(placeholder), placeholder.size(), "<title>" + heading + ": story map</title>");
  // Cutting there drops the prologue, which has no place inside an HTML body. Without an svg tag
  // the text is kept whole, since substr(npos) would throw.
  page += start == std::string::npos ? svg : svg.substr(start);
  page += kMiddle;
  page += textsJson;
  page += kTail;
  return page;
}
