/*
 * Holds the pointer to the installed tool window and falls back on one shared silent window that
 * does nothing and rejects the new-object dialog, so that callers need no null test.
 */
#include "edit/tool_window.h"
#include "edit/undo_commands.h"

namespace {

class silent_window : public tool_window {
public:
    void show_status(const QString &) override {}
    void clear_status() override {}
    void repaint_views() override {}
    std::optional<object_properties> edit_new_object(myObject &, const QString &) override { return std::nullopt; }
    void popup_route_menu(bool, const QPoint &) override {}
};

silent_window the_silent_window;
tool_window *installed = nullptr;

} // namespace

tool_window &current_tool_window()
{
    return installed ? *installed : the_silent_window;
}

void install_tool_window(tool_window *w)
{
    installed = w;
}
