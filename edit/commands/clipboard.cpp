/*
 * Undo clears the clipboard only if its serial still equals the one saved at construction.
 */
#include "edit/commands/clipboard.h"
#include "model/globals.h"

clipboard_clear::clipboard_clear() : serial_(globals().clipboard.serial) {}

void clipboard_clear::redo() {}

void clipboard_clear::undo()
{
    clipboard_state &clip = globals().clipboard;
    if (clip.serial == serial_)
        clip.clear();
}
