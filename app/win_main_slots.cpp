// Slots of the main window whose commands are not built yet. Each one is
// connected to its action already and does nothing until its command lands;
// move a slot out of this file when you give it a body.
#include "app/win_main.h"



// ---- Routing and drawing ----

// ---- Electrical rules ----

// ---- Components and libraries ----

// ---- Outputs ----

// ---- Help ----
// The manual is not shipped: the action stays disabled.
void win_main::help_user_manual() {}
