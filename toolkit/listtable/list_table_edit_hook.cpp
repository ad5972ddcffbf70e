// The end of an in-place edit as the scroll routine calls it. No edit can be opened yet, so there
// is never one to end: this stands in until the cell editing takes the operation over.
#include "toolkit/listtable/list_table.h"

namespace toolkit {

void ListTable::end_edit() {}

}  // namespace toolkit
