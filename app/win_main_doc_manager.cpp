// The documents manager of a project: adding, removing, renaming and
// reordering the documents shown as tabs.
#include "app/win_main.h"

void win_main::project_documents_manager()
{
    end_tool_operation();
}
