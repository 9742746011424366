#pragma once
// The mouse tools of the program: the base (edit/mouse_tool_base.h) and the
// factory that makes each tool's object from its code. Adding a mouse tool is
// one class here in tools/ and one line in make_mouse_tool.
#include "edit/mouse_tool_base.h"

// The object of tool code t for view; nullptr for an unknown code.
std::unique_ptr<mouse_tool> make_mouse_tool(int t, myGraphicsView &view);
// Hands make_mouse_tool to the views (the program at start-up, test fixtures).
void install_mouse_tools();
