#pragma once
// Taking records out of a document's list and putting them back where they
// stood, so that undoing a removal gives back the list exactly as it was
// (the file written afterwards is the same). Many records go out or come
// back in one pass over the list.
#include <QHash>
#include <QList>
#include <QPair>
#include <QVector>
#include <algorithm>
#include <climits>

// Takes every item of `items` out of `list`, the rest keeping their order,
// and returns the index each had (parallel to items; -1 when not listed).
template <class T>
QVector<int> take_items(QList<T *> &list, const QList<T *> &items)
{
    QVector<int> where(items.size(), -1);
    if (items.isEmpty())
        return where;
    QHash<const T *, int> wanted;
    wanted.reserve(items.size());
    for (int k = 0; k < items.size(); ++k)
        wanted.insert(items.at(k), k);
    QList<T *> kept;
    kept.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        auto it = wanted.find(list.at(i));
        if (it != wanted.end() && it.value() >= 0) {
            where[it.value()] = i;
            it.value() = -1;   // a record listed twice goes out once
            continue;
        }
        kept.append(list.at(i));
    }
    list = kept;
    return where;
}

// Merges (index, item) pairs into list so that each item ends at its index
// (items whose index is past the end go last, in order): the inverse of
// taking them out of the list they stood in. back is sorted here.
template <class List, class T>
void merge_back(List &list, QVector<QPair<int, T *>> &back)
{
    if (back.isEmpty())
        return;
    std::stable_sort(back.begin(), back.end(),
                     [](const QPair<int, T *> &x, const QPair<int, T *> &y) { return x.first < y.first; });
    List merged;
    merged.reserve(list.size() + back.size());
    int next = 0;
    for (T *t : list) {
        while (next < back.size() && back.at(next).first <= merged.size())
            merged.append(back.at(next++).second);
        merged.append(t);
    }
    while (next < back.size())
        merged.append(back.at(next++).second);
    list = merged;
}

// Puts items back at the indices take_items gave (parallel lists): the list
// is then as it was. An item that was not listed stays out; one whose index
// no longer fits goes to the end.
template <class T>
void put_back_items(QList<T *> &list, const QList<T *> &items, const QVector<int> &where)
{
    QVector<QPair<int, T *>> back;
    back.reserve(items.size());
    for (int k = 0; k < items.size() && k < where.size(); ++k)
        if (items.at(k) && where.at(k) >= 0)
            back.append(qMakePair(where.at(k), items.at(k)));
    merge_back(list, back);
}
