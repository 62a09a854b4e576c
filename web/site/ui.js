// The page side of the web reader: what the compiled reader asks of the page
// (the `ui` object behind JsBridge.h), and the window around it: menu bar,
// icon bar, scroll bar, dialogs, sounds, the state kept in local storage and
// the rule that only one tab reads at a time.
'use strict';

var TsyReader = (function () {
  var StateKey = 'TSY7The_Glass_Harbor.dat';  // also the name of a saved reading's file
  var LockName = 'TSY7The_Glass_Harbor';
  var IconBarHeight = 25;
  var AnswerSubmitted = 0x0501;
  var ScrollCode = { LineUp: 0, LineDown: 1, PageUp: 2, PageDown: 3, ThumbPosition: 4, ThumbTrack: 5, Top: 6, Bottom: 7 };
  var VirtualKeys = { PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowUp: 38, ArrowDown: 40 };
  var FontFaces = '"Liberation Sans", Arial, Helvetica, sans-serif';
  var IconButtons = [  // left to right: command, bitmap when available, when not (0: always available)
    { text: '?', id: 513, on: 1112, off: 0 }, { text: 'Rstrt', id: 502, on: 1107, off: 0 },
    { text: 'Info', id: 501, on: 1108, off: 0 }, { text: 'Rtrn', id: 510, on: 1109, off: 1113 },
    { text: 'Prev', id: 512, on: 1110, off: 1114 }, { text: 'Next', id: 511, on: 1111, off: 1115 },
  ];

  var module = null;
  var media = { pictures: {}, sounds: {} };
  var el = {};
  var dpr = 1;
  var width = 0, height = 0;  // the client area
  var pageContext = null;
  var measureContext = document.createElement('canvas').getContext('2d');
  var fonts = [];  // 0 is the window's default font
  var currentMeasureFont = -1;
  var controls = new Map();  // handle -> control
  var nextHandle = 1;
  var images = new Map();  // resource id -> Image
  var repaintQueued = false;
  var dialogs = [];
  var dialogOpen = false;
  var timer = 0;
  var openedFile = null;
  var holdsReading = false;
  var closed = false;
  var releaseLock = null;
  var heartbeat = 0;
  var paintText = [];
  var scrollState = { maximum: 0, page: 0, position: 0 };

  // What the tests and the benchmark read.
  var record = { sounds: [], dialogs: [], paints: 0, lastPaint: 0, pageText: [] };

  // Windows-1252 both ways: the book's text is 8-bit ANSI.
  var decoder = new TextDecoder('windows-1252');
  var encodeMap = new Map();
  for (var b = 0x80; b <= 0xff; b++) encodeMap.set(decoder.decode(new Uint8Array([b])), b);
  function encode(text) {
    var out = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) {
      var c = text.charCodeAt(i);
      out[i] = c < 0x80 ? c : (encodeMap.get(text[i]) || 0x3f);
    }
    return out;
  }
  function decode(bytes) {
    if (bytes.length > 200) return decoder.decode(bytes);
    for (var i = 0; i < bytes.length; i++) if (bytes[i] >= 0x80) return decoder.decode(bytes);
    return String.fromCharCode.apply(null, bytes);
  }
  function decodeZ(heap, pointer) {
    var end = pointer;
    while (heap[end]) end++;
    return decode(heap.subarray(pointer, end));
  }

  // Every call into the reader goes through here: afterwards the owner-drawn
  // buttons that changed are drawn and any dialog the call raised is shown.
  function enter(call) {
    if (!module || closed) return undefined;
    var result = call(module);
    drawDirtyItems();
    if (dialogs.length) setTimeout(showNextDialog, 0);
    return result;
  }
  function command(id, code) { enter(function (m) { m._tsy_command(id, code || 0); }); }

  // ---- fonts and text -------------------------------------------------------

  function makeFont(weight, pixels) {
    var css = weight + ' ' + pixels + 'px ' + FontFaces;
    measureContext.font = css;
    var m = measureContext.measureText('Hg');
    var ascent = Math.ceil(m.fontBoundingBoxAscent || pixels * 0.9);
    var descent = Math.ceil(m.fontBoundingBoxDescent || pixels * 0.25);
    var letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
    return { css: css, ascent: ascent, height: ascent + descent,
             average: Math.round(measureContext.measureText(letters).width / letters.length) };
  }
  fonts.push(makeFont(700, 13));

  function fontOf(id) { return fonts[id] || fonts[0]; }

  // Line fitting measures the same pieces of text on every paint: widths are
  // kept per font (and forgotten wholesale when there get to be many).
  var widths = new Map();
  function widthOf(f, font, text) {
    var known = widths.get(font);
    if (!known) { known = new Map(); widths.set(font, known); }
    var w = known.get(text);
    if (w !== undefined) return w;
    if (currentMeasureFont !== font) { measureContext.font = f.css; currentMeasureFont = font; }
    w = Math.ceil(measureContext.measureText(text).width);
    if (known.size > 50000) known.clear();
    known.set(text, w);
    return w;
  }

  function contextOf(target) {
    if (target === 0) return pageContext;
    var control = controls.get(target);
    return control && control.canvas ? control.canvas.getContext('2d') : null;
  }

  // ---- pictures ---------------------------------------------------------------

  function image(id) {
    var picture = images.get(id);
    if (picture) return picture;
    var entry = media.pictures[id];
    if (!entry) return null;
    picture = new Image();
    picture.onload = queueRepaint;
    picture.src = entry[2];
    images.set(id, picture);
    return picture;
  }

  function queueRepaint() {
    if (repaintQueued) return;
    repaintQueued = true;
    requestAnimationFrame(function () {
      repaintQueued = false;
      controls.forEach(function (c) { if (c.canvas) c.dirty = true; });
      enter(function (m) { m._tsy_repaint(); });
    });
  }

  // ---- controls ---------------------------------------------------------------

  function place(control, x, y, w, h) {
    var node = control.node.style;
    node.left = x + 'px'; node.top = y + 'px'; node.width = w + 'px'; node.height = h + 'px';
    control.x = x; control.y = y;
    if (control.canvas && (control.w !== w || control.h !== h)) {
      var inner = control.kind === 2 ? 2 : 0;  // the choice button's border
      control.canvas.width = Math.max(1, (w - inner) * dpr);
      control.canvas.height = Math.max(1, (h - inner) * dpr);
      control.canvas.style.width = (w - inner) + 'px';
      control.canvas.style.height = (h - inner) + 'px';
      control.dirty = true;
    }
    control.w = w; control.h = h;
  }

  function drawDirtyItems() {
    controls.forEach(function (c, handle) {
      if (!c.canvas || !c.dirty || !c.visible) return;
      c.dirty = false;
      var g = c.canvas.getContext('2d');
      g.setTransform(dpr, 0, 0, dpr, 0, 0);
      g.fillStyle = '#fff';
      g.fillRect(0, 0, c.w, c.h);
      g.fillStyle = '#000';
      g.textBaseline = 'alphabetic';
      g.tsyFont = -1;
      var inner = c.kind === 2 ? 2 : 0;
      module._tsy_draw_item(handle, c.id, c.w - inner, c.h - inner);
    });
  }

  function afterClick() {
    // As in the Windows reader: the page keeps the keyboard unless the new page focused an answer box.
    var focus = document.activeElement;
    if (!focus || focus.tagName !== 'INPUT' || !el.controls.contains(focus)) el.client.focus({ preventScroll: true });
  }

  function createControl(kind, id, label, x, y, w, h, limit, font) {
    var node, canvas = null;
    if (kind === 0) {
      node = document.createElement('input');
      node.type = 'text';
      node.maxLength = limit;
      node.autocomplete = 'off';
      node.spellcheck = false;
      node.addEventListener('keydown', function (e) { answerKey(e, id, node, limit); });
    } else if (kind === 4) {
      node = document.createElement('label');
      var box = document.createElement('input');
      box.type = 'checkbox';
      node.appendChild(box);
      node.appendChild(document.createTextNode(label));
      box.addEventListener('click', function () { command(id, 0); afterClick(); });
    } else {
      node = document.createElement('button');
      node.type = 'button';
      node.className = kind === 1 ? 'push' : kind === 2 ? 'choice' : 'picture';
      node.setAttribute('data-label', label);
      if (kind === 1) {
        node.textContent = label;
        node.style.font = fontOf(font).css;
      } else {
        canvas = document.createElement('canvas');
        node.appendChild(canvas);
        if (label) node.setAttribute('aria-label', label);
      }
      node.addEventListener('click', function () { command(id, 0); afterClick(); });
    }
    node.setAttribute('data-id', String(id));
    var control = { node: node, kind: kind, id: id, canvas: canvas, w: -1, h: -1, visible: kind >= 3, dirty: true };
    if (!control.visible) node.style.display = 'none';
    place(control, x, y, w, h);
    var handle = nextHandle++;
    controls.set(handle, control);
    el.controls.appendChild(node);
    return handle;
  }

  // Enter and Tab submit the answer, Up and Down scroll the page; typing past
  // the box's limit submits it too, as the Windows edit control does.
  function answerKey(e, id, node, limit) {
    if (e.key === 'Enter' || e.key === 'Tab') {
      e.preventDefault();
      command(id, AnswerSubmitted);
    } else if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
      e.preventDefault();
      enter(function (m) { m._tsy_scroll(e.key === 'ArrowUp' ? ScrollCode.LineUp : ScrollCode.LineDown, 0); });
    } else if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey &&
               node.value.length >= limit && node.selectionStart === node.selectionEnd) {
      e.preventDefault();
      command(id, AnswerSubmitted);
    }
    e.stopPropagation();
  }

  // ---- the scroll bar -----------------------------------------------------------

  function setScrollBar(maximum, page, position) {
    scrollState = { maximum: maximum, page: page, position: position };
    var track = el.scrollbar.clientHeight;
    var range = maximum + 1;
    var usable = page > 0 && page < range;
    el.scrollbar.classList.toggle('disabled', !usable);
    if (!usable) return;
    el.thumb.style.height = Math.max(8, Math.round(track * page / range)) + 'px';
    el.thumb.style.top = Math.round(track * position / range) + 'px';
  }

  function scroll(code, track) { enter(function (m) { m._tsy_scroll(code, track || 0); }); }

  function wireScrollBar() {
    var dragging = null;
    el.scrollbar.addEventListener('pointerdown', function (e) {
      if (el.scrollbar.classList.contains('disabled')) return;
      e.preventDefault();
      var thumb = el.thumb.getBoundingClientRect();
      if (e.target === el.thumb) {
        dragging = { startY: e.clientY, startPosition: scrollState.position };
        el.scrollbar.setPointerCapture(e.pointerId);
      } else {
        scroll(e.clientY < thumb.top ? ScrollCode.PageUp : ScrollCode.PageDown);
      }
    });
    el.scrollbar.addEventListener('pointermove', function (e) {
      if (!dragging) return;
      var range = scrollState.maximum + 1;
      var position = dragging.startPosition + Math.round((e.clientY - dragging.startY) * range / el.scrollbar.clientHeight);
      position = Math.max(0, Math.min(position, range - scrollState.page));
      scroll(ScrollCode.ThumbTrack, position);
    });
    el.scrollbar.addEventListener('pointerup', function () {
      if (!dragging) return;
      dragging = null;
      scroll(ScrollCode.ThumbPosition);
    });
    el.client.addEventListener('wheel', function (e) {
      if (e.deltaY === 0) return;
      e.preventDefault();
      var code = e.deltaY < 0 ? ScrollCode.LineUp : ScrollCode.LineDown;
      for (var k = 0; k < 3; k++) scroll(code);
    }, { passive: false });
    el.client.addEventListener('keydown', function (e) {
      var key = VirtualKeys[e.key];
      if (!key || e.altKey || e.ctrlKey) return;
      if (enter(function (m) { return m._tsy_key(key); })) e.preventDefault();
    });
  }

  // ---- the icon bar -------------------------------------------------------------

  function buildIconBar() {
    IconButtons.forEach(function (button) {
      var node = document.createElement('button');
      node.type = 'button';
      node.title = button.text;
      node.setAttribute('data-id', String(button.id));
      var picture = document.createElement('img');
      picture.alt = button.text;
      picture.src = 'icons/' + button.on + '.png';
      node.appendChild(picture);
      node.addEventListener('click', function () { command(button.id, 0); afterClick(); });
      button.node = node;
      button.picture = picture;
      el.iconbar.appendChild(node);
    });
  }

  function placeIconBar() {
    var w = Math.floor(width / 6);
    IconButtons.forEach(function (button, k) {
      button.node.style.left = k * w + 'px';
      button.node.style.width = (k === 5 ? width - k * w : w) + 'px';
    });
  }

  function iconBar(returnAvailable, nextAvailable, prevAvailable) {
    [[3, returnAvailable], [5, nextAvailable], [4, prevAvailable]].forEach(function (pair) {
      var button = IconButtons[pair[0]];
      button.picture.src = 'icons/' + (pair[1] ? button.on : button.off) + '.png';
      button.node.disabled = !pair[1];
    });
  }

  // ---- the menu -----------------------------------------------------------------

  function menuItems() { return Array.prototype.slice.call(el.menuItems.children); }

  function openMenu() {
    el.menuItems.hidden = false;
    el.menuButton.setAttribute('aria-expanded', 'true');
    highlight(menuItems()[0]);
    el.menuItems.focus && el.menuButton.focus();
  }
  function closeMenu(toPage) {
    el.menuItems.hidden = true;
    el.menuButton.setAttribute('aria-expanded', 'false');
    if (toPage) el.client.focus({ preventScroll: true });
  }
  function highlight(item) {
    menuItems().forEach(function (i) { i.classList.toggle('active', i === item); });
  }
  function choose(item) {
    closeMenu(true);
    var action = item.getAttribute('data-action');
    if (action === 'save') saveReading();
    else if (action === 'open') el.openFile.click();
    else command(Number(item.getAttribute('data-command')), 0);
    afterClick();
  }

  function wireMenu() {
    el.menuButton.addEventListener('click', function () {
      if (el.menuItems.hidden) openMenu(); else closeMenu(true);
    });
    menuItems().forEach(function (item) {
      item.addEventListener('mouseenter', function () { highlight(item); });
      item.addEventListener('click', function () { choose(item); });
    });
    document.addEventListener('pointerdown', function (e) {
      if (!el.menuItems.hidden && !e.target.closest('.menu')) closeMenu(false);
    });
    document.addEventListener('keydown', function (e) {
      if (dialogOpen || closed) return;
      if ((e.altKey && e.key.toLowerCase() === 'm') || e.key === 'F10') {
        e.preventDefault();
        if (el.menuItems.hidden) openMenu(); else closeMenu(true);
        return;
      }
      if (el.menuItems.hidden) return;
      var items = menuItems();
      var active = items.findIndex(function (i) { return i.classList.contains('active'); });
      if (e.key === 'Escape') closeMenu(true);
      else if (e.key === 'ArrowDown') highlight(items[(active + 1) % items.length]);
      else if (e.key === 'ArrowUp') highlight(items[(active + items.length - 1) % items.length]);
      else if (e.key === 'Enter' && active >= 0) choose(items[active]);
      else {
        var item = items.find(function (i) { return i.getAttribute('data-key') === e.key.toLowerCase(); });
        if (!item) return;
        choose(item);
      }
      e.preventDefault();
      e.stopPropagation();
    }, true);
  }

  // ---- dialogs ------------------------------------------------------------------

  function showNextDialog() {
    if (dialogOpen || !dialogs.length) return;
    var d = dialogs.shift();
    dialogOpen = true;
    el.dialogCaption.textContent = d.caption === null ? 'Error' : d.caption;
    el.dialogCaption.hidden = d.caption === '';
    el.dialogText.textContent = d.text;
    el.dialogButtons.textContent = '';
    var answers = d.kind === 'ask' ? [['Yes', true], ['No', false]] : [['OK', true]];
    answers.forEach(function (answer, k) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = answer[0];
      button.addEventListener('click', function () { finish(answer[1]); });
      el.dialogButtons.appendChild(button);
      if (k === 0) setTimeout(function () { button.focus(); }, 0);
    });
    el.dialog.oncancel = function (e) {
      e.preventDefault();  // a Yes/No question has no way out but its two answers
      if (d.kind !== 'ask') finish(true);
    };
    el.dialog.showModal();
    function finish(yes) {
      el.dialog.close();
      dialogOpen = false;
      if (d.kind === 'ask') {
        d.answer = yes ? 'Yes' : 'No';
        if (yes) enter(function (m) { m._tsy_answer(1, d.command, d.code); });
      }
      el.client.focus({ preventScroll: true });
      setTimeout(showNextDialog, 0);
    }
  }

  function queueDialog(d) {
    dialogs.push(d);
    record.dialogs.push(d);
  }

  // ---- sounds -------------------------------------------------------------------

  var audio = null, buffers = new Map(), playing = null, soundSerial = 0;

  function audioContext() {
    if (!audio && window.AudioContext) audio = new AudioContext();
    return audio;
  }
  // A browser lets a page make sound only after the reader's first click or key.
  function unlockAudio() {
    var context = audioContext();
    if (context && context.state === 'suspended') context.resume();
  }

  function mayPlay(context) {
    if (navigator.userActivation) return navigator.userActivation.hasBeenActive;
    return context.state === 'running';
  }

  function stopPlaying() {
    if (playing) { try { playing.stop(); } catch (e) { /* already ended */ } }
    playing = null;
  }

  function playSound(name) {
    record.sounds.push('play ' + name);
    var serial = ++soundSerial;
    stopPlaying();
    var context = audioContext();
    var file = media.sounds[name];
    // Before the first gesture the sound is skipped: played late it would belong to no page.
    if (!context || !file || !mayPlay(context)) return;
    if (context.state === 'suspended') context.resume();
    var ready = buffers.get(name);
    if (!ready) {
      ready = fetch(file).then(function (r) { return r.arrayBuffer(); })
        .then(function (data) { return context.decodeAudioData(data); });
      buffers.set(name, ready);
    }
    ready.then(function (buffer) {
      if (serial !== soundSerial) return;  // a newer sound or a stop came first
      var source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      source.start();
      playing = source;
      record.sounds.push('sounding ' + name);
    }).catch(function () { buffers.delete(name); });
  }

  function stopSound() {
    record.sounds.push('stop');
    soundSerial++;
    stopPlaying();
  }

  // ---- the state image ------------------------------------------------------------

  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function storeState(bytes, download) {
    if (download) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = StateKey;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
      return;
    }
    if (!holdsReading) return;
    try { localStorage.setItem(StateKey, toBase64(bytes)); } catch (e) { /* storage full or refused */ }
  }

  function fetchState(which) {
    if (which === 1) return openedFile;
    var stored = null;
    try { stored = localStorage.getItem(StateKey); } catch (e) { /* storage refused */ }
    if (stored === null) return null;
    try { return fromBase64(stored); } catch (e) { return new Uint8Array(0); }
  }

  function saveReading() { enter(function (m) { m._tsy_save(1); }); }

  function openReading(file) {
    file.arrayBuffer().then(function (data) {
      openedFile = new Uint8Array(data);
      var taken = enter(function (m) { return m._tsy_open_reading(); });
      openedFile = null;
      if (!taken) {
        queueDialog({ kind: 'message', caption: 'Open reading', text: '"' + file.name + '" is not a saved reading ' +
          'of The Glass Harbour. Your reading has not changed.' });
        showNextDialog();
      }
    });
  }

  function saveNow() { if (holdsReading) enter(function (m) { m._tsy_save(0); }); }

  // ---- the window ------------------------------------------------------------------

  function clientSize() {
    var menu = el.menubar.offsetHeight;
    var screenHeight = window.innerHeight;
    var most = module._tsy_window_width(screenHeight);
    var w = Math.max(200, Math.min(most, window.innerWidth - el.scrollbar.offsetWidth));
    var h = Math.max(200, screenHeight - menu);
    return [w, h];
  }

  function sizeWindow(size) {
    width = size[0];
    height = size[1];
    dpr = window.devicePixelRatio || 1;
    el.client.style.width = width + 'px';
    el.client.style.height = height + 'px';
    el.scrollbar.style.height = height + 'px';
    el.page.width = width * dpr;
    el.page.height = height * dpr;
    el.page.style.width = width + 'px';
    el.page.style.height = height + 'px';
    pageContext = el.page.getContext('2d');
    placeIconBar();
  }

  function onResize() {
    var size = clientSize();
    if (size[0] === width && size[1] === height && dpr === (window.devicePixelRatio || 1)) return;
    sizeWindow(size);
    controls.forEach(function (c) { c.dirty = true; });
    enter(function (m) { m._tsy_resize(width, height); });
  }

  function showNotice(text, buttonText, action) {
    el.window.hidden = true;
    el.notice.hidden = false;
    el.noticeText.textContent = text;
    el.noticeButton.hidden = !buttonText;
    if (buttonText) {
      el.noticeButton.textContent = buttonText;
      el.noticeButton.onclick = action;
    }
  }

  function postClose() {
    setTimeout(function () {
      saveNow();
      closed = true;
      stopSound();
      clearInterval(timer);
      letGo();
      showNotice('The Glass Harbour is closed. Your reading is saved in this browser.', 'Open the book again',
                 function () { location.reload(); });
    }, 0);
  }

  // The page's answers to the compiled reader (JsBridge.h).
  var ui = {
    decode: decode,
    decodeZ: decodeZ,
    encode: encode,
    createFont: function (weight, lfHeight) { fonts.push(makeFont(weight, -lfHeight)); return fonts.length - 1; },
    measure: function (font, text) {
      var f = fontOf(font);
      return [widthOf(f, font, text), f.height];
    },
    defaultMetrics: function () { return [fonts[0].height, fonts[0].average]; },
    beginPaint: function () {
      var g = pageContext;
      g.setTransform(dpr, 0, 0, dpr, 0, 0);
      g.fillStyle = '#fff';
      g.fillRect(0, 0, width, height);
      g.fillStyle = '#000';
      g.textBaseline = 'alphabetic';
      g.tsyFont = -1;
      paintText = [];
      record.pageText = paintText;
      record.paints++;
      record.lastPaint = performance.now();
    },
    drawText: function (target, font, text, left, top, right, bottom, format) {
      var g = contextOf(target);
      if (!g) return;
      var f = fontOf(font);
      if (g.tsyFont !== font) { g.font = f.css; g.tsyFont = font; }
      var w = widthOf(f, font, text);
      var x = left, align = 'left';
      if (format & 1) { x = (left + right) / 2; align = 'center'; } else if (format & 2) { x = right; align = 'right'; }
      g.textAlign = align;
      var y = top + f.ascent;
      if (format & 4) y = top + Math.floor((bottom - top - f.height) / 2) + f.ascent;
      var clip = w > right - left || f.height > bottom - top;
      if (clip) { g.save(); g.beginPath(); g.rect(left, top, right - left, bottom - top); g.clip(); }
      g.fillText(text, x, y);
      if (clip) g.restore();
      if (target === 0) paintText.push(text);
    },
    invert: function (target, left, top, right, bottom) {
      var g = contextOf(target);
      if (!g) return;
      g.save();
      g.globalCompositeOperation = 'difference';
      g.fillStyle = '#fff';
      g.fillRect(left, top, right - left, bottom - top);
      g.restore();
    },
    bitmapSize: function (id) {
      var entry = media.pictures[id];
      return entry ? [entry[0], entry[1]] : null;
    },
    drawBitmap: function (target, id, x, y) {
      var g = contextOf(target);
      var picture = image(id);
      if (!g || !picture) return;
      if (picture.complete && picture.naturalWidth) {
        g.imageSmoothingEnabled = false;
        g.drawImage(picture, x, y);
      }
      if (target === 0) paintText.push('[picture ' + id + ']');
    },
    createControl: createControl,
    showControl: function (handle, show) {
      var c = controls.get(handle);
      if (!c) return;
      var visible = !!show;
      if (visible && !c.visible) c.dirty = true;
      c.visible = visible;
      c.node.style.display = visible ? '' : 'none';
    },
    moveControl: function (handle, x, y, w, h) {
      var c = controls.get(handle);
      if (c) place(c, x, y, w, h);
    },
    focusControl: function (handle) {
      var c = controls.get(handle);
      if (c) c.node.focus({ preventScroll: true });
    },
    destroyControl: function (handle) {
      var c = controls.get(handle);
      if (!c) return;
      c.node.remove();
      controls.delete(handle);
    },
    isChecked: function (handle) {
      var c = controls.get(handle);
      return !!(c && c.kind === 4 && c.node.querySelector('input').checked);
    },
    setChecked: function (handle, checked) {
      var c = controls.get(handle);
      if (c && c.kind === 4) c.node.querySelector('input').checked = !!checked;
    },
    controlText: function (handle) {
      var c = controls.get(handle);
      return c && c.kind === 0 ? c.node.value : '';
    },
    scrollControls: function (dy) {
      controls.forEach(function (c) { place(c, c.x, c.y + dy, c.w, c.h); });
    },
    setScrollBar: setScrollBar,
    iconBar: iconBar,
    startTimer: function (ms) {
      clearInterval(timer);
      timer = setInterval(function () { enter(function (m) { m._tsy_timer(); }); }, ms);
    },
    stopTimer: function () { clearInterval(timer); timer = 0; },
    postScroll: function (code) { setTimeout(function () { scroll(code); }, 0); },
    postClose: postClose,
    ticks: function () { return Math.floor(performance.now()); },
    message: function (kind, text, caption) { queueDialog({ kind: 'message', text: text, caption: caption }); },
    ask: function (text, caption, id, code) {
      queueDialog({ kind: 'ask', text: text, caption: caption, command: id, code: code });
    },
    playSound: playSound,
    stopSound: stopSound,
    storeState: storeState,
    fetchState: fetchState,
  };

  // ---- one reader at a time ----------------------------------------------------------

  // The tab that holds the lock reads; another tab of the same site says so
  // and leaves the stored reading alone, as a second copy of the Windows reader does.
  // A reload may find the lock of the page it replaces not yet given back,
  // so a refusal is believed only after a few tries.
  function takeReading(start, refused, triesLeft) {
    if (triesLeft === undefined) triesLeft = 5;
    var again = function () {
      if (triesLeft > 0) setTimeout(function () { takeReading(start, refused, triesLeft - 1); }, 300);
      else refused();
    };
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(LockName, { ifAvailable: true }, function (lock) {
        if (!lock) { again(); return undefined; }
        return new Promise(function (resolve) { releaseLock = resolve; start(); });
      });
      return;
    }
    // Without the Web Locks API: a lock entry in local storage that its tab renews every second.
    var mine = Math.random().toString(36).slice(2);
    var key = LockName + '.lock';
    var held = null;
    try { held = JSON.parse(localStorage.getItem(key) || 'null'); } catch (e) { held = null; }
    if (held && held.id !== mine && Date.now() - held.time < 3000) { again(); return; }
    var renew = function () { localStorage.setItem(key, JSON.stringify({ id: mine, time: Date.now() })); };
    renew();
    heartbeat = setInterval(renew, 1000);
    releaseLock = function () {
      clearInterval(heartbeat);
      try {
        var now = JSON.parse(localStorage.getItem(key) || 'null');
        if (now && now.id === mine) localStorage.removeItem(key);
      } catch (e) { /* nothing to free */ }
    };
    start();
  }

  function letGo() {
    holdsReading = false;
    if (releaseLock) { releaseLock(); releaseLock = null; }
  }

  function refused() {
    showNotice('The Glass Harbour is already open in another tab or window. Read on there: this tab leaves ' +
               'that reading as it is.', 'Open the book here', function () { location.reload(); });
    if (window.BroadcastChannel) new BroadcastChannel(LockName).postMessage('second copy');
  }

  // ---- start-up -----------------------------------------------------------------------

  function boot() {
    ['window', 'menubar', 'client', 'page', 'controls', 'iconbar', 'scrollbar', 'thumb', 'notice', 'dialog']
      .forEach(function (id) { el[id] = document.getElementById(id); });
    el.menuButton = document.getElementById('menu-button');
    el.menuItems = document.getElementById('menu-items');
    el.noticeText = document.getElementById('notice-text');
    el.noticeButton = document.getElementById('notice-button');
    el.dialogCaption = document.getElementById('dialog-caption');
    el.dialogText = document.getElementById('dialog-text');
    el.dialogButtons = document.getElementById('dialog-buttons');
    el.openFile = document.getElementById('open-file');
    record.bootStart = performance.now();

    takeReading(function () {
      holdsReading = true;
      if (window.BroadcastChannel) {
        // A second tab tells the first, which shows itself again as the Windows reader does.
        new BroadcastChannel(LockName).onmessage = function () { queueRepaint(); };
      }
      Promise.all([
        fetch('media.json').then(function (r) { return r.json(); }),
        createReader({ ui: ui, locateFile: function (path) { return path; } }),
      ]).then(function (loaded) {
        media = loaded[0];
        module = loaded[1];
        el.notice.hidden = true;
        el.window.hidden = false;
        buildIconBar();
        wireMenu();
        wireScrollBar();
        el.openFile.addEventListener('change', function () {
          if (el.openFile.files.length) openReading(el.openFile.files[0]);
          el.openFile.value = '';
        });
        ['pointerdown', 'keydown'].forEach(function (kind) { document.addEventListener(kind, unlockAudio, true); });
        window.addEventListener('resize', function () { requestAnimationFrame(onResize); });
        window.addEventListener('pagehide', function () { saveNow(); letGo(); });
        // Back from the browser's page cache the tab no longer holds the reading: start again properly.
        window.addEventListener('pageshow', function (e) { if (e.persisted) location.reload(); });
        document.addEventListener('visibilitychange', function () { if (document.hidden) saveNow(); });
        sizeWindow(clientSize());
        enter(function (m) { m._tsy_start(width, height, window.innerHeight); });
        afterClick();
        record.startedAt = performance.now();
        record.firstPage = record.startedAt - record.bootStart;
        record.ready = true;
      }).catch(function (error) {
        showNotice('The book could not be opened: ' + error);
        throw error;
      });
    }, refused);
  }

  // For the tests: what the reader drew, played and asked, and where it is.
  function inspect() {
    var list = [];
    controls.forEach(function (c) {
      list.push({ id: c.id, kind: c.kind, visible: c.visible, x: c.x, y: c.y, w: c.w, h: c.h,
                  label: c.node.getAttribute('data-label') || '', value: c.kind === 0 ? c.node.value : undefined });
    });
    return {
      ready: !!record.ready, closed: closed, holdsReading: holdsReading,
      page: module ? module._tsy_position(0) : 0, mainPage: module ? module._tsy_position(1) : 0,
      sound: module ? module._tsy_position(2) : 0,
      text: record.pageText.join(' '), heading: record.pageText[0] || '', controls: list, sounds: record.sounds.slice(),
      dialogs: record.dialogs.map(function (d) { return { kind: d.kind, caption: d.caption, text: d.text, answer: d.answer }; }),
      dialogOpen: dialogOpen, paints: record.paints, lastPaint: record.lastPaint, firstPage: record.firstPage,
      startedAt: record.startedAt,
      scroll: scrollState, width: width, height: height,
    };
  }

  // For the benchmark: takes a state image as if opened from a file; true when the reader took it.
  function openImage(bytes) {
    openedFile = Uint8Array.from(bytes);
    var taken = enter(function (m) { return m._tsy_open_reading(); });
    openedFile = null;
    return !!taken;
  }

  return { boot: boot, inspect: inspect, openImage: openImage };
})();
