/*
 * Finds the net an object belongs to and the text to print for it; an empty schematic name is
 * treated like a missing one, so net 7 becomes "N$7".
 */
#include "output/net_names.h"
#include "model/object.h"

int board_net_names::net_of(const myObject &o)
{
    if ((o.kind == OBJ_PAD || o.kind == OBJ_VIA) && o.node1)
        return o.node1->net;
    return o.net_key;
}

QString board_net_names::name_of(int net) const
{
    if (net <= 0)
        return QString();
    const auto it = names.constFind(net);
    if (it != names.constEnd() && !it->isEmpty())
        return *it;
    return QStringLiteral("N$") + QString::number(net);
}
