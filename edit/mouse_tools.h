#pragma once
// How a mouse tool becomes current in a document view and how the operation
// under way is ended. The tool codes are model/tool_codes.h; the state
// shared across views (modes, remembered tools, the operation flag, the
// positions of the gesture) is globals().tools.
#include "edit/edit_steps.h"
#include <QPoint>

class myGraphicsView;

// Makes tool t current in the view: forgets node-edit and component-edit
// targets when entering or leaving those tools, ends the operation under way
// and applies the tool. Nothing happens when t is already current.
void set_tool(myGraphicsView *view, int t);
// Remembers the view's tool for its kind of document (schematic or board)
// and gives the view the drag mode and cursor of the tool.
void apply_tool(myGraphicsView *view);
// Makes the tool remembered for the view's kind current again and checks its
// action in the tool bar.
void restore_tool(myGraphicsView *view);
// Ends whatever the view's tool has under way: a select drag puts every
// moving mark back (and closes a move it had begun), node-edit and
// component-edit drags likewise, a placement gives the select tool back.
// Also clears the view's gate placement and the status bar's message.
void finish_operation(myGraphicsView *view);
// Sets or clears the moving marks of the view's document.
void set_moving_marks(myGraphicsView *view, moving_marks mode);

