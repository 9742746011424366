/*
 * Keeps the records of a project's documents and the layer-ordered list of what each one shows.
 * object_list files objects in one bucket per layer, and take and put_back work as a pair so that
 * a removal can be undone in place. A myDocument owns its objects, nodes and components until it
 * is destroyed, while its other lists merely point at them. myProject owns the documents and
 * information pages through entries; schematics, views, infos and board refer to the same records
 * and must be kept in step. Changes to an object list bump a shared geometry stamp.
 */
#include "model/document.h"
#include "model/list_places.h"
#include <QSet>
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <algorithm>
#include <climits>
#include <QHash>

// There is no check for duplicates: an object added twice is listed and counted twice.
void object_list::add(myObject *o)
{
    bump_geometry_stamp();
    buckets_[bucket_of(o)].append(o);
    ++count_;
}

bool object_list::remove(myObject *o)
{
    bump_geometry_stamp();
    // The object may have changed layer since it was added: look in its own
    // bucket first, then everywhere.
    const int b = bucket_of(o);
    int i = buckets_[b].lastIndexOf(o);
    if (i >= 0) {
        buckets_[b].remove(i);
        --count_;
        return true;
    }
    for (auto &bucket : buckets_) {
        i = bucket.lastIndexOf(o);
        if (i >= 0) {
            bucket.remove(i);
            --count_;
            return true;
        }
    }
    return false;
}

QVector<object_list::place> object_list::take(const QList<myObject *> &objects)
{
    bump_geometry_stamp();
    // Every place starts as -1/-1, which remains for an object that is not listed and tells
    // put_back to leave it out.
    QVector<place> places(objects.size());
    if (objects.isEmpty())
        return places;
    // Where each one stands in the list as it is now.
    if (objects.size() < 64) {
        // For a few objects, a search from the end of the object's own bucket comes first. The
        // other buckets are tried only if that fails, as happens when the layer was changed after
        // adding. Nothing is removed yet, so all indices refer to the same state.
        for (int k = 0; k < objects.size(); ++k) {
            myObject *o = objects.at(k);
            const int own = bucket_of(o);
            int i = buckets_[own].lastIndexOf(o);
            if (i >= 0) {
                places[k] = {own, i};
                continue;
            }
            for (int b = 0; b < bucket_count && i < 0; ++b)
                if (b != own && (i = buckets_[b].lastIndexOf(o)) >= 0)
                    places[k] = {b, i};
        }
    } else {
        // For 64 objects or more, a single walk over all buckets with a hash lookup replaces a
        // separate search for each object. The hash value is the object's position in objects,
        // which keeps places parallel to it.
        QHash<const myObject *, int> wanted;
        wanted.reserve(objects.size());
        for (int k = 0; k < objects.size(); ++k)
            wanted.insert(objects.at(k), k);
        for (int b = 0; b < bucket_count; ++b) {
            const QVector<myObject *> &bucket = buckets_[b];
            for (int i = 0; i < bucket.size(); ++i) {
                auto it = wanted.constFind(bucket.at(i));
                if (it != wanted.constEnd())
                    places[it.value()] = {b, i};
            }
        }
    }
    // Out of each bucket in one pass, the rest in order.
    QVector<QVector<int>> gone(bucket_count);
    for (const place &p : places)
        if (p.bucket >= 0)
            gone[p.bucket].append(p.index);
    for (int b = 0; b < bucket_count; ++b) {
        QVector<int> &idx = gone[b];
        if (idx.isEmpty())
            continue;
        // The pass below compares only against the next index, so the indices must rise without
        // repeats. With 3, 3, 5 it would wait forever on the second 3 and keep the object at 5.
        std::sort(idx.begin(), idx.end());
        idx.erase(std::unique(idx.begin(), idx.end()), idx.end());
        QVector<myObject *> &bucket = buckets_[b];
        QVector<myObject *> kept;
        kept.reserve(bucket.size() - idx.size());
        int next = 0;
        // Taking indices 1 and 3 from A, B, C, D leaves A, C and lowers the count by 2.
        for (int i = 0; i < bucket.size(); ++i) {
            if (next < idx.size() && idx.at(next) == i) {
                ++next;
                continue;
            }
            kept.append(bucket.at(i));
        }
        count_ -= bucket.size() - kept.size();
        bucket = kept;
    }
    return places;
}

void object_list::put_back(const QList<myObject *> &objects, const QVector<place> &places)
{
    bump_geometry_stamp();
    QVector<QVector<QPair<int, myObject *>>> back(bucket_count);
    for (int k = 0; k < objects.size() && k < places.size(); ++k) {
        myObject *o = objects.at(k);
        const place &p = places.at(k);
        if (!o || p.bucket < 0)
            continue;
        const int own = bucket_of(o);
        // An index is meaningful only in the bucket it came from. If the layer has changed since,
        // INT_MAX stands in for it, so the object sorts behind every real index of its new layer.
        back[own].append(qMakePair(p.bucket == own ? p.index : INT_MAX, o));
    }
    for (int b = 0; b < bucket_count; ++b) {
        count_ += back[b].size();
        merge_back(buckets_[b], back[b]);
    }
}

bool object_list::contains(const myObject *o) const
{
    // All buckets are searched, since the object's present layer may not be the one it was filed
    // under. The cast only satisfies the container's signature.
    for (const auto &bucket : buckets_)
        if (bucket.contains(const_cast<myObject *>(o)))
            return true;
    return false;
}

void object_list::clear()
{
    bump_geometry_stamp();
    for (auto &bucket : buckets_)
        bucket.clear();
    count_ = 0;
}

QList<myObject *> object_list::to_list() const
{
    QList<myObject *> out;
    out.reserve(count_);
    // The iterator starts at the highest bucket, so the list comes out with the highest layer
    // first.
    for (myObject *o : *this)
        out.append(o);
    return out;
}

myDocument::myDocument(bool schematic) : is_schematic(schematic)
{
    // A new document may take the place of a destroyed one in memory: the
    // stamp tells copies made of the old one apart.
    bump_geometry_stamp();
    // Every layer starts visible and printable, with Gerber output off.
    for (auto &l : layer_state) {
        l[0] = 1;
        l[1] = 1;
        l[2] = 0;
    }
    current_layer = schematic ? LAYER_NORMAL : LAYER_COPPER_TOP;
}

myDocument::~myDocument()
{
    // These lists hold borrowed pointers. The records themselves go after this body, when the
    // owning vectors are destroyed: components first, then nodes, then objects.
    bump_geometry_stamp();
    selection.clear();
    selected_components.clear();
    selected_nodes.clear();
    scene.clear();
}

myObject *myDocument::create_object(unsigned char kind)
{
    // The vector holds unique_ptrs, so the returned address stays valid when the vector grows. The
    // caller must add the object to scene or another list for it to be found there.
    owned_objects_.push_back(std::make_unique<myObject>(kind));
    return owned_objects_.back().get();
}

node_data *myDocument::create_node(int x, int y)
{
    owned_nodes_.push_back(std::make_unique<node_data>(x, y));
    return owned_nodes_.back().get();
}

myComponent *myDocument::create_component()
{
    owned_components_.push_back(std::make_unique<myComponent>());
    return owned_components_.back().get();
}

// Compares addresses only and never reads through c; a null c gives false.
bool myDocument::owns_component(const myComponent *c) const
{
    for (const auto &owned : owned_components_)
        if (owned.get() == c)
            return true;
    return false;
}

void myDocument::forget_partners_in(const myDocument &other)
{
    // Collecting the other document's addresses first makes this one pass over each document
    // instead of a search for every partner. Owned components missing from the visible list are
    // covered too.
    QSet<const myComponent *> theirs;
    theirs.reserve(int(other.owned_components_.size()));
    for (const auto &c : other.owned_components_)
        theirs.insert(c.get());
    for (const auto &c : owned_components_)
        if (c->partner && theirs.contains(c->partner))
            c->partner = nullptr;
}

void myDocument::create_labelling()
{
    static const char *const texts[4] = {
        QT_TRANSLATE_NOOP("labelling", "Organization"), QT_TRANSLATE_NOOP("labelling", "Title"),
        QT_TRANSLATE_NOOP("labelling", "Doc. Num."), QT_TRANSLATE_NOOP("labelling", "Rev.")};
    // The fifth text, the date, gets no wording here; number_pages fills it in while it is empty.
    for (int i = 0; i < 5; ++i) {
        labelling[i] = create_object(OBJ_TEXT);
        set_text_defaults(*labelling[i]);
        if (i < 4)
            labelling[i]->text = QCoreApplication::translate("labelling", texts[i]);
    }
    page_label = create_object(OBJ_TEXT);
    set_text_defaults(*page_label);
}

myProject::~myProject()
{
    // An entry carries either a document or an information page; deleting the null one does
    // nothing. The other project lists only borrow these pointers.
    for (auto &e : entries) {
        delete e.doc;
        delete e.info;
    }
}

project_entry *myProject::add_document(int type, const QString &name)
{
    project_entry e{type, nullptr, nullptr};
    if (type == DOC_SCHEMATIC) {
        e.doc = new myDocument(true);
        e.doc->name = name;
        e.doc->create_labelling();
        schematics.append(e.doc);
        views.append(e.doc);
    } else if (type == DOC_BOARD) {
        // Refused before anything is allocated, so no list has changed when nullptr is returned.
        if (board)
            return nullptr;
        e.doc = new myDocument(false);
        e.doc->name = name;
        board = e.doc;
        views.append(e.doc);
    } else if (type == DOC_INFO) {
        e.info = new info_page{name, QString()};
        infos.append(e.info);
    } else {
        return nullptr;
    }
    entries.append(e);
    // Points into entries, so use it before that list is changed again.
    return &entries.last();
}

myDocument *myProject::add_library_document(bool schematic, const QString &name)
{
    project_entry *e = add_document(schematic ? DOC_SCHEMATIC : DOC_BOARD, name);
    if (!e)
        return nullptr;
    myComponent *c = e->doc->create_component();
    c->alias = QStringLiteral("U");
    c->ident = QStringLiteral("U***");
    c->value = QStringLiteral("Value");
    // The component is owned by the document and reached through edited_component; it is not put
    // in the components list here.
    e->doc->edited_component = c;
    return e->doc;
}

void myProject::remove_entry(int index)
{
    if (index < 0 || index >= entries.size())
        return;
    project_entry e = entries.takeAt(index);
    if (e.doc) {
        // Nothing may follow a link into the records about to go, not even
        // a component that the undo history may bring back.
        for (myDocument *other : views)
            if (other != e.doc)
                other->forget_partners_in(*e.doc);
        schematics.removeAll(e.doc);
        views.removeAll(e.doc);
        // Clearing board lets add_document accept a new one.
        if (board == e.doc)
            board = nullptr;
        delete e.doc;
    }
    if (e.info) {
        infos.removeAll(e.info);
        delete e.info;
    }
}

bool myProject::move_entry(int from, int to)
{
    if (from < 0 || from >= entries.size() || to < 0 || to >= entries.size())
        return false;
    // Only entries is reordered; page numbers follow schematics and so stay as they are.
    if (from != to)
        entries.move(from, to);
    return true;
}

void myProject::number_pages(const QString &today)
{
    const int n = schematics.size();
    for (int i = 0; i < n; ++i) {
        myDocument *d = schematics[i];
        // A sheet without labelling is skipped but still counts in n and keeps its number, so its
        // neighbours' labels leave a gap.
        if (!d->labelling[4] || !d->page_label)
            continue;
        // A date already present is kept, so repeated calls change only the page labels.
        if (d->labelling[4]->text.isEmpty())
            d->labelling[4]->text = today;
        d->page_label->text = QStringLiteral("Page %1/%2").arg(i + 1).arg(n);
        d->labelling[4]->refresh(d);
        d->page_label->refresh(d);
    }
}

QString labelling_date()
{
    // The C locale gives English month names whatever the user's language setting.
    return QLocale::c().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
}
