#pragma once
// molvex-cli commands. Each command file registers itself with a static
// cli_registration; main() dispatches on the first argument.
#include <QStringList>

struct cli_command {
    const char *name;
    const char *usage;      // arguments, for --help
    const char *summary;    // one line, for --help
    int (*run)(const QStringList &args);   // args after the command name; returns the exit code
};

struct cli_registration {
    explicit cli_registration(const cli_command &c);
};

// Prints a failure on stderr and returns exit code 1.
int cli_fail(const QString &message);
// Prints a line on stdout.
void cli_out(const QString &line);
