/*
 * Owns the single app_state, created on first use; a reset replaces the object, so references
 * obtained earlier from globals() must not be kept across it.
 */
#include "model/globals.h"

namespace {
std::unique_ptr<app_state> state;
}

app_state &globals()
{
    if (!state)
        state = std::make_unique<app_state>();
    return *state;
}

void reset_globals()
{
    state = std::make_unique<app_state>();
}

void set_directories(const QString &base)
{
    app_state &g = globals();
    g.symbol_library_dir = base + QStringLiteral("/Library/SDT");
    g.footprint_library_dir = base + QStringLiteral("/Library/PCB");
    g.vector_font_dir = base + QStringLiteral("/Internal_Vector_Font");
}
