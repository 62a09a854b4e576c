// The system's virtual-key and scroll-bar codes that the page reacts to, as
// plain numbers, so the portable code can decide what a key or a scroll does.
#pragma once
#include <cstdint>

namespace VirtualKey {
constexpr int32_t Tab = 9;
constexpr int32_t Return = 13;
constexpr int32_t Prior = 33;  // Page Up
constexpr int32_t Next = 34;   // Page Down
constexpr int32_t End = 35;
constexpr int32_t Home = 36;
constexpr int32_t Up = 38;
constexpr int32_t Down = 40;
}  // namespace VirtualKey

namespace ScrollCode {
constexpr int32_t LineUp = 0;
constexpr int32_t LineDown = 1;
constexpr int32_t PageUp = 2;
constexpr int32_t PageDown = 3;
constexpr int32_t ThumbPosition = 4;
constexpr int32_t ThumbTrack = 5;
constexpr int32_t Top = 6;
constexpr int32_t Bottom = 7;
}  // namespace ScrollCode
