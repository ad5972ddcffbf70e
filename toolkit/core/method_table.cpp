#include "toolkit/core/method_table.h"

namespace toolkit {

void MethodTable::set(int slot, Operation operation) {
  if (slot < 0) return;
  if (slot >= size()) m_slots.resize(static_cast<std::size_t>(slot) + 1);
  m_slots[static_cast<std::size_t>(slot)] = std::move(operation);
}

MethodTable::Operation MethodTable::entry(int number) const {
  if (number < 1 || number > size()) return {};
  return m_slots[static_cast<std::size_t>(number - 1)];
}

}  // namespace toolkit
