/*
 * Keeps operations in a vector indexed by slot number; set grows it on demand and at answers a
 * copy.
 */
#include "toolkit/core/method_table.h"

namespace toolkit {

void MethodTable::set(Slot slot, Operation operation) {
  const int number = static_cast<int>(slot);
  if (number < 0) return;
  // Setting slot 83 in an empty table makes 84 entries, the lower 83 empty.
  if (static_cast<std::size_t>(number) >= m_slots.size()) m_slots.resize(static_cast<std::size_t>(number) + 1);
  m_slots[static_cast<std::size_t>(number)] = std::move(operation);
}

MethodTable::Operation MethodTable::at(Slot slot) const {
  const int number = static_cast<int>(slot);
  if (number < 0 || static_cast<std::size_t>(number) >= m_slots.size()) return {};
  return m_slots[static_cast<std::size_t>(number)];
}

}  // namespace toolkit
