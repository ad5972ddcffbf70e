/*
 * Keeps each block as a heap array with a size and a lock count, reached through the handle table.
 * Locking hands out the array's own address, so a resize, which replaces the array, is refused
 * until every lock has been undone. The handle names the block object rather than the array, which
 * is why it survives a resize.
 */
#include "platform/win/global_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/win/handles.h"

namespace win {

namespace {

// The largest block handed out: 1 GiB.
constexpr std::size_t kMaxBytes = std::size_t{1} << 30;

struct GlobalBlock {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  int locks = 0;
};

std::shared_ptr<GlobalBlock> find_block(HGLOBAL block) {
  return handle_find<GlobalBlock>(block, HandleKind::Global);
}

// New memory of `bytes`, holding the first `keep` bytes of `old`; the rest zero when asked.
std::unique_ptr<std::uint8_t[]> allocate(std::size_t bytes, const std::uint8_t* old, std::size_t keep,
                                         bool zero) {
  if (bytes > kMaxBytes) return nullptr;
  std::unique_ptr<std::uint8_t[]> memory(new (std::nothrow) std::uint8_t[bytes == 0 ? 1 : bytes]);
  if (!memory) return nullptr;
  if (keep > 0) std::memcpy(memory.get(), old, keep);
  if (zero && bytes > keep) std::memset(memory.get() + keep, 0, bytes - keep);
  return memory;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  auto block = std::make_shared<GlobalBlock>();
  block->bytes = allocate(bytes, nullptr, 0, (flags & GMEM_ZEROINIT) != 0);
  if (!block->bytes) return 0;
  block->size = bytes;
  return handle_insert(HandleKind::Global, block);
}

void* GlobalLock(HGLOBAL handle) {
  auto block = find_block(handle);
  // An empty block gives null and counts no lock, so there is nothing to undo.
  if (!block || block->size == 0) return nullptr;
  ++block->locks;
  return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  auto block = find_block(handle);
  if (!block || block->locks == 0) return FALSE;
  --block->locks;
  // After two locks the first unlock gives TRUE and the second FALSE, so FALSE alone does not
  // signal an error.
  return block->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL handle) {
  auto block = find_block(handle);
  return block ? block->size : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, std::size_t bytes, UINT flags) {
  auto block = find_block(handle);
  if (!block || block->locks > 0) return 0;
  // The new array is filled before the old one is let go, so a failed resize leaves the block as
  // it was. Shrinking from 10 bytes to 4 keeps the first 4.
  auto memory = allocate(bytes, block->bytes.get(), std::min(bytes, block->size),
                         (flags & GMEM_ZEROINIT) != 0);
  if (!memory) return 0;
  block->bytes = std::move(memory);
  block->size = bytes;
  return handle;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  return handle_erase(handle, HandleKind::Global) ? 0 : handle;
}

}  // namespace win
