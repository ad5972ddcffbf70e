// Everything the platform layer offers in namespace win: windows, messages and input (user.h),
// threads, waits and time (kernel.h), device contexts, bitmaps and regions (gdi.h), code pages
// (codepage.h).
#pragma once

#include "platform/win/codepage.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/types.h"
#include "platform/win/user.h"
