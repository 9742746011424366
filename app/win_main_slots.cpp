// Slots of the main window whose commands are not built yet. Each one is
// connected to its action already and does nothing until its command lands;
// move a slot out of this file when you give it a body.
#include "app/win_main.h"



// ---- Edit commands and selection ----
void win_main::edit_properties() {}
void win_main::edit_component_pad() {}

// ---- Routing and drawing ----
void win_main::connection_finish_here() {}
void win_main::connection_finish_on_via() {}
void win_main::connection_exit() {}
void win_main::connection_add_segment() {}
void win_main::connection_check_junction(node_data *) {}
void win_main::line_exit() {}

// ---- Document settings dialogs ----
void win_main::documents_grid() {}
void win_main::documents_artistic_grid() {}
void win_main::documents_style() {}
void win_main::documents_colours() {}
void win_main::documents_workspace() {}
void win_main::editor_style() {}

// ---- Electrical rules ----
void win_main::documents_clean_up() {}
void win_main::documents_report() {}

// ---- Components and libraries ----
void win_main::documents_component_properties() {}
void win_main::edit_find() {}
void win_main::part_update_all(myComponent *) {}
void win_main::tools_library_info() {}

// ---- Outputs ----

// ---- Tools menu ----
void win_main::tools_options() {}
void win_main::tools_general_default_settings() {}

// ---- Help ----
// The manual is not shipped: the action stays disabled.
void win_main::help_user_manual() {}
