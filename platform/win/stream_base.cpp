#include "platform/win/stream_base.h"

#include <limits>

namespace win::detail {

ULONG StreamBase::AddRef() { return ++m_references; }

ULONG StreamBase::Release() {
  ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

HRESULT StreamBase::Seek(std::int64_t move, DWORD origin, std::uint64_t* new_position) {
  std::int64_t base = 0;
  switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<std::int64_t>(m_position); break;
    case STREAM_SEEK_END: base = static_cast<std::int64_t>(stream_size()); break;
    default: return STG_E_INVALIDFUNCTION;
  }
  // base is never negative, so only a forward move can overflow.
  if (move > std::numeric_limits<std::int64_t>::max() - base || base + move < 0) return E_INVALIDARG;
  m_position = static_cast<std::uint64_t>(base + move);
  if (new_position != nullptr) *new_position = m_position;
  return S_OK;
}

HRESULT StreamBase::Stat(STATSTG* stat, DWORD) {
  if (stat == nullptr) return E_INVALIDARG;
  stat->cbSize = stream_size();
  return S_OK;
}

}  // namespace win::detail
