// Entry point of the interactive program.
#include "app/startup.h"

int main(int argc, char **argv)
{
    return run_program(argc, argv);
}
