#pragma once
// Documents (schematic sheets, boards, information pages), their layer-ordered
// object list, and the project that holds them. Plain records: the editor's
// views show them, the reader, rules and outputs use them without a window.
#include "model/clearances.h"
#include "model/component.h"
#include "model/object.h"
#include "model/settings.h"
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

// The layer-ordered list of every object shown in a document: highest layer
// first, equal layers in insertion order. Adding appends to the object's layer,
// so building a board of many objects costs time in proportion to its size.
class object_list {
public:
    static constexpr int bucket_count = 16;

    // Where an object stood: its layer's bucket and its index there; -1
    // when it was not listed.
    struct place {
        int bucket = -1;
        int index = -1;
    };

    void add(myObject *o);
    bool remove(myObject *o);
    // Takes the objects out, the rest keeping their order, and returns where
    // each stood (parallel to objects). Many are taken in one pass.
    QVector<place> take(const QList<myObject *> &objects);
    // Puts objects back at the places take gave them (parallel lists), so
    // that the list is as it was before they were taken; many in one pass
    // over each layer. An object that was not listed stays out; one whose
    // place no longer fits (its layer changed, the list is shorter) goes to
    // the end of its layer.
    void put_back(const QList<myObject *> &objects, const QVector<place> &places);
    bool contains(const myObject *o) const;
    void clear();
    int size() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    QList<myObject *> to_list() const;

    class const_iterator {
    public:
        const_iterator(const object_list *l, int bucket, int pos) : l_(l), b_(bucket), i_(pos) { settle(); }
        myObject *operator*() const { return l_->buckets_[b_][i_]; }
        const_iterator &operator++() { ++i_; settle(); return *this; }
        bool operator!=(const const_iterator &o) const { return b_ != o.b_ || i_ != o.i_; }
        bool operator==(const const_iterator &o) const { return !(*this != o); }
    private:
        void settle() {
            while (b_ >= 0 && i_ >= l_->buckets_[b_].size()) { --b_; i_ = 0; }
            if (b_ < 0) i_ = 0;
        }
        const object_list *l_;
        int b_;
        int i_;
    };
    const_iterator begin() const { return const_iterator(this, bucket_count - 1, 0); }
    const_iterator end() const { return const_iterator(this, -1, 0); }

private:
    static int bucket_of(const myObject *o) { return o->layer < bucket_count ? o->layer : bucket_count - 1; }
    QVector<myObject *> buckets_[bucket_count];
    int count_ = 0;
};

enum document_type { DOC_SCHEMATIC = 0, DOC_BOARD = 1, DOC_INFO = 2 };

struct myDocument {
    QString name;
    bool is_schematic = true;
    QPoint origin;
    int page_width = 1169289;
    int page_height = 826770;
    unsigned char layer_state[layer_count][3];   // visible, printable, Gerber output
    unsigned char current_layer = 0;
    bool groundplanes_unfilled = true;
    bool ratsnest_stale = false;
    bool selection_changed = false;
    bool selected_nodes_stale = false;
    // A board's clearances: what Realtime DRC sets, saved with the board
    // (the defaults when its file holds none).
    clearance_values rules;
    myComponent *edited_component = nullptr;     // symbol and footprint files
    QList<myComponent *> components;
    QList<node_data *> nodes;
    QList<myObject *> selection;
    QList<myComponent *> selected_components;
    QList<node_data *> selected_nodes;
    object_list scene;
    myObject *labelling[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};   // organization, title, doc. num., rev., date
    myObject *page_label = nullptr;
    // Whether the document has changed since it was last saved (or, never
    // saved, since it was opened or made): its undo history stands off the
    // step marked clean at the save. The editor connects it to the
    // document's undo stack; unset, the document counts as unchanged.
    std::function<bool()> can_undo;

    explicit myDocument(bool schematic = true);
    ~myDocument();
    myDocument(const myDocument &) = delete;
    myDocument &operator=(const myDocument &) = delete;

    // Records owned by the document for its whole life (the undo history may
    // bring removed ones back). They are not added to any list.
    myObject *create_object(unsigned char kind);
    node_data *create_node(int x, int y);
    myComponent *create_component();

    // Creates the six labelling texts of a schematic sheet.
    void create_labelling();
    // Changed since the last save (see can_undo).
    bool has_undo() const { return can_undo ? can_undo() : false; }
    bool layer_visible(int layer) const { return layer >= 0 && layer < layer_count && layer_state[layer][0]; }
    // Whether c is one of the components this document owns (in its list or
    // kept for the undo history).
    bool owns_component(const myComponent *c) const;
    // Every component the document owns forgets a partner owned by other.
    void forget_partners_in(const myDocument &other);

private:
    std::vector<std::unique_ptr<myObject>> owned_objects_;
    std::vector<std::unique_ptr<node_data>> owned_nodes_;
    std::vector<std::unique_ptr<myComponent>> owned_components_;
};

// An information page: rich text with a name.
struct info_page {
    QString name;
    QString html;
};

struct project_entry {
    int type;                 // document_type
    myDocument *doc;          // schematic or board
    info_page *info;          // information page
    QString name() const { return doc ? doc->name : info->name; }
};

// The open project, symbol file or footprint file.
class myProject {
public:
    myProject() = default;
    ~myProject();
    myProject(const myProject &) = delete;
    myProject &operator=(const myProject &) = delete;

    QList<project_entry> entries;       // project order (the tabs)
    QList<myDocument *> schematics;     // creation order
    QList<myDocument *> views;          // schematic and board documents
    QList<info_page *> infos;
    myDocument *board = nullptr;
    // Documents were added, removed, renamed or reordered since the project
    // was read or written: it counts as modified.
    bool documents_changed = false;
    // Design settings of the project were changed in a settings dialog
    // since it was read or written: it counts as modified.
    bool settings_changed = false;

    // Creates a document (type 0 schematic, 1 board, 2 info page) and appends
    // it. A second board is refused: nullptr.
    project_entry *add_document(int type, const QString &name);
    // Symbol file (schematic) or footprint file (board): the one document,
    // holding the edited component (alias "U", ident "U***", value "Value").
    myDocument *add_library_document(bool schematic, const QString &name);
    // Takes a document out and destroys it. Components of the other
    // documents that name one of its components as partner forget it.
    void remove_entry(int index);
    // Moves the document at from to position to (project order only).
    bool move_entry(int from, int to);
    // Page numbering of the schematic sheets: empty dates get today's date,
    // page labels read "Page i/n".
    void number_pages(const QString &today);
};

// Today's date in the labelling form "d MMMM yyyy".
QString labelling_date();
