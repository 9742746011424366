#pragma once
// Every undo command of schematic and board documents, by group (the headers
// in edit/commands/). Every change to a schematic or board goes through one
// of them, pushed on the document's own undo stack inside a macro named after
// the user's operation.
//
// A command takes the document it changes and always acts on that document,
// whichever tab is current when it is undone or redone. It holds pointers to
// the objects, components and nodes it touches and never frees them: the
// document owns every record for its whole life (myDocument::create_object /
// create_node / create_component), so a record removed by an edit can always
// be brought back by undo. Records a command creates come from the same
// document. No command merges with another.
#include "edit/commands/clipboard.h"
#include "edit/commands/components.h"
#include "edit/commands/nodes.h"
#include "edit/commands/objects.h"
#include "edit/commands/properties.h"
#include "edit/commands/selection.h"
#include "edit/commands/steps.h"
