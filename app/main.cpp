// Entry point of the interactive program.
#include "app/startup.h"
#include "model/large_pages.h"

int main(int argc, char **argv)
{
    reserve_heap_in_large_pages();
    return run_program(argc, argv);
}
