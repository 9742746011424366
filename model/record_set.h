#pragma once
// Records that belong to no document: what the clipboard holds and what is
// being placed (the floating set). A set owns its records and frees them
// when it is emptied or goes away; nothing in it points into a document, so
// it stays sound whatever happens to the documents it was filled from.
#include "model/document.h"
#include <QList>
#include <memory>

struct record_lists {
    QList<myObject *> objects;          // free objects (no component)
    QList<myComponent *> components;    // each with its own objects
    QList<node_data *> nodes;           // the nodes the objects above end on
};

class record_set : public record_lists {
public:
    record_set();
    ~record_set();
    record_set(const record_set &) = delete;
    record_set &operator=(const record_set &) = delete;

    // Whether the set holds an object or a component (nodes alone count as nothing).
    bool holds_something() const { return !objects.isEmpty() || !components.isEmpty(); }
    // Frees every record of the set and empties the lists.
    void clear();

    // New records that belong to the set (freed by clear or with the set).
    myObject *create_object(unsigned char kind) { return arena_->create_object(kind); }
    node_data *create_node(int x, int y) { return arena_->create_node(x, y); }
    myComponent *create_component() { return arena_->create_component(); }
    // The owner of the set's records, for steps that make records through a
    // document (its lists are not the set's lists).
    myDocument &arena() { return *arena_; }

private:
    std::unique_ptr<myDocument> arena_;
};

// The internal clipboard of Cut, Copy and Paste: copies of what was cut or
// copied, with the kind of document and the type of file they came from.
struct clipboard_state {
    record_set records;
    bool schematic = true;              // filled on a schematic (else a board)
    int file_type = 0;                  // FILE_PROJECT, FILE_SYMBOL or FILE_FOOTPRINT
    // Grows by one at every fill, so that a step can tell whether the
    // clipboard still holds what it put there.
    unsigned long long serial = 0;

    bool holds_something() const { return records.holds_something(); }
    void clear() { records.clear(); }
};
