// Movable memory blocks by handle, as memory streams and clipboard-style callers use them.
// GMEM_ZEROINIT fills a new block (and the part a resize adds) with zeros. A block's memory stays
// put while it is locked; a locked block cannot be resized.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace win {

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's memory (null for a bad handle or an empty block); each lock needs an unlock.
void* GlobalLock(HGLOBAL block);
// TRUE while the block stays locked by other locks, FALSE once it is unlocked (or not locked).
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);  // 0 for a bad handle
// A new size for an unlocked block; the same handle, 0 on failure.
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags);
// 0 when freed; the handle itself when it was bad.
HGLOBAL GlobalFree(HGLOBAL block);

}  // namespace win
