#pragma once
// Net names of a board's copper for the outputs that name nets (Gerber
// object attributes, the test netlist): the schematic's name of a net where
// it has one (a port or power symbol), else "N$" and the net number.
#include <QHash>
#include <QString>

struct myObject;

struct board_net_names {
    QHash<int, QString> names;   // net number -> schematic name

    // The net an object carries: a pad's or via's node, else its net_key.
    // 0 (or less) is no net.
    static int net_of(const myObject &o);
    // The name of a net; empty for no net (0 or less).
    QString name_of(int net) const;
};
