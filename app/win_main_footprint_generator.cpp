// Tools > Footprint Generator...: the generator's dialog over the program's
// footprint library; what it saves is there for the library browser and for
// File > Open > PCB Footprint.
#include "app/win_main.h"
#include "dialogs/win_footprint_generator.h"
#include "model/globals.h"

void win_main::tools_footprint_generator()
{
    end_tool_operation();
    win_footprint_generator dialog(globals().footprint_library_dir, this);
    dialog.exec();
}
