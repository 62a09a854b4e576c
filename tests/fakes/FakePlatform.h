// The tests' names for the headless platform they record with.
#pragma once
#include "headless/HeadlessPlatform.h"

using FakePlatform = HeadlessPlatform;
using FakeControl = HeadlessControl;
using FakeDraw = HeadlessDraw;
