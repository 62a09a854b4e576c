// Engine messages, cut to the box's text size, shown through the platform.
#include "platform/EngineMessage.h"

#include <cstdio>

#include "platform/Platform.h"

void ShowEngineMessage(const char* text) {
  char message[Limits::EngineMessageSize];
  snprintf(message, sizeof message, "%s", text);
  Host().EngineMessage(message);
}

void ShowEngineMessageNumber(const char* format, int number) {
  char message[Limits::EngineMessageSize];
  snprintf(message, sizeof message, format, number);
  Host().EngineMessage(message);
}
