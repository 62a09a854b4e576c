// Shared set-up of the engine fuzz targets: the test book, a quiet recording
// platform and item states taken from the input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "book/Items.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "script/Restart.h"
#include "shell/Navigation.h"
#include "shell/ReaderState.h"
#include "shell/StateImage.h"
#include "headless/HeadlessReader.h"
#include "tests/fakes/TestBook.h"

// Resets the reader, then takes item states and restart flags from the first
// bytes of the input; returns how many bytes it used.
inline size_t PrepareEngine(const uint8_t* data, size_t size) {
  static TestBook book;
  static HeadlessPlatform fake;
  static bool ready = false;
  if (!ready) {
    book.Use();
    fake.recording = false;
    fake.client = {0, 0, 529, 681};
    ready = true;
  }
  StartHeadlessReader(fake, TheBook);
  CurrentScreen = PageView;
  SoundEnabled() = 1;
  const size_t used = size < 32 ? size : 32;
  for (size_t i = 0; i < used; ++i) { reinterpret_cast<uint8_t*>(ItemStates)[i] = data[i]; }
  if (used > 0) {
    for (int k = 0; k < Limits::RestartPointCount; ++k) RestartPoints[k].saved = (data[0] >> (k % 8)) & 1;
  }
  return used;
}
