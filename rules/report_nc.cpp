#include "rules/report_nc.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include <QHash>
#include <QObject>
#include <algorithm>

QList<int> tested_pin_numbers(const myComponent &c)
{
    const bool gated = c.part_count > 1;
    QList<int> out;
    for (const myObject *o : c.objects) {
        if (!o || o->number < 0)
            continue;
        if (o->kind == OBJ_PIN || (o->kind == OBJ_PARTPIN && (!gated || o->drill == c.part)))
            out.append(o->number);
    }
    // The ungated pins as the netlist reads them: empty items dropped, the
    // number at every even position.
    const QStringList u = c.ungated_pins.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < u.size(); i += 2) {
        const int n = u[i].toInt();
        if (n >= 0)
            out.append(n);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

namespace {

// One pin of the design: the part (the first component seen with its
// idstamp, or the component itself without one) and the number.
struct pin_key {
    const myComponent *part = nullptr;
    int number = 0;
    bool operator==(const pin_key &o) const { return part == o.part && number == o.number; }
};

// The netlist indexed once: the net of each (component, number), and per net
// up to two different pins on it (two are enough to tell whether a pin has
// company).
class nc_index {
public:
    explicit nc_index(const netlist &list)
    {
        for (const netlist_entry &e : list) {
            if (!e.component)
                continue;
            net_of_.insert(qMakePair(e.component, e.pin), e.net);
            const pin_key k{part_of(e.component), e.pin};
            on_net &slot = nets_[e.net];
            if (slot.count == 0 || (slot.count == 1 && !(slot.pins[0] == k)))
                slot.pins[slot.count++] = k;
        }
    }

    bool connected(const myComponent *c, int number) const
    {
        const auto net = net_of_.constFind(qMakePair(c, number));
        if (net == net_of_.constEnd())
            return false;
        const auto slot = nets_.constFind(net.value());
        if (slot == nets_.constEnd())
            return false;
        const pin_key mine{part_of(c), number};
        for (int i = 0; i < slot->count; ++i)
            if (!(slot->pins[i] == mine))
                return true;
        return false;
    }

private:
    struct on_net {
        pin_key pins[2];
        int count = 0;
    };
    const myComponent *part_of(const myComponent *c) const
    {
        if (c->idstamp == 0)
            return c;
        auto it = parts_.constFind(c->idstamp);
        if (it == parts_.constEnd())
            it = parts_.insert(c->idstamp, c);
        return it.value();
    }
    QHash<QPair<const myComponent *, int>, int> net_of_;   // the last entry wins
    QHash<int, on_net> nets_;
    mutable QHash<int, const myComponent *> parts_;
};

} // namespace

QStringList not_connected_lines(const myDocument &sheet, const netlist &list)
{
    const nc_index index(list);
    QStringList lines;
    for (const myComponent *c : sheet.components) {
        QString numbers;
        for (int n : tested_pin_numbers(*c)) {
            if (index.connected(c, n))
                continue;
            if (!numbers.isEmpty())
                numbers += QLatin1Char(',');
            numbers += QString::number(n);
        }
        if (!numbers.isEmpty())
            lines.append(c->ident + QLatin1String(" (") + numbers + QLatin1String(")\n"));
    }
    return lines;
}

QString not_connected_text(QStringList lines)
{
    if (lines.isEmpty())
        return QObject::tr("All pins connected.");
    lines.sort();
    return QObject::tr("Not connected pins:") + QLatin1Char('\n') + lines.join(QString());
}

QString report_not_connected(myProject &project, const myDocument &sheet)
{
    const netlist list = build_netlist(project);
    return not_connected_text(not_connected_lines(sheet, list));
}
