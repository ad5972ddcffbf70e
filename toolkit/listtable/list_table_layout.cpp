// The list variant's layout and what both variants' layouts share.
#include "toolkit/listtable/list_table.h"

namespace toolkit {

void ListTable::relayout() { paint(PAINT_FULL); }

}  // namespace toolkit
