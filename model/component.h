#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

struct myObject;
struct myDocument;

// One entry of a symbol's device list, kept by the component dialogs.
struct device_entry {
    QString name;
    QString footprint;
    QString value;
};

struct myComponent {
    QList<myObject *> objects;
    QString ungated_pins;          // number;name;number;name...
    QString devices;
    bool selected = false;
    QRect bounding_rect;
    QString alias;
    QString ident;
    QString value;
    QString footprint_link;
    QList<device_entry> device_entries;
    bool pin_number_visible = true;
    bool pin_name_visible = true;
    int idstamp = 0;
    myComponent *partner = nullptr;
    QPoint anchor;
    int part_count = 0;
    int part = 0;

    void add_object(myObject *o);
    void refresh_bounds();
    void translate(int dx, int dy);
    QString ident_text() const;
    int pin_count() const;
    int highest_pin_number() const;
    int pad_count() const;
    int highest_pad_number() const;
    myObject *find_pin(int n) const;
    myObject *find_pad(int n) const;
    bool fits(const myComponent &footprint) const;
    // Why this symbol does not fit footprint, the first reason found: the
    // counts, the highest numbers, a pin (or ungated pin) number without a
    // pad. Empty when it fits.
    QString fit_refusal(const myComponent &footprint) const;

    // True when at least one of its objects is visible in doc.
    bool visible_in(const myDocument *doc) const;
    // Selection flag: the component enters (or leaves) doc's selected
    // components, and every object takes the same flag.
    void set_selected(bool flag, myDocument *doc);
    // The pin numbers of the ungated pins (items 0, 2, 4, ... of ungated_pins
    // that read as integers).
    QList<int> ungated_pin_numbers() const;
};
