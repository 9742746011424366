/*
 * Clears the lists of plain pointers first, then frees their records by replacing the arena.
 */
#include "model/record_set.h"

record_set::record_set() : arena_(std::make_unique<myDocument>()) {}

record_set::~record_set() = default;

void record_set::clear()
{
    objects.clear();
    components.clear();
    nodes.clear();
    arena_ = std::make_unique<myDocument>();
}
