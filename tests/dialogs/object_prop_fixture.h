#pragma once
// A schematic or board document made current, with a file type, for the
// tests of the object properties dialog; objects of any kind with plain
// values.
#include "dialogs/win_object_prop.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/settings.h"
#include "support/test_support.h"

struct prop_fixture {
    test_state state;
    myDocument doc;

    explicit prop_fixture(bool schematic, int file_type = FILE_PROJECT) : doc(schematic)
    {
        globals().open_file_type = file_type;
        globals().current_document = &doc;
        globals().current_unit = 2;   // thou
    }
    ~prop_fixture() { globals().current_document = nullptr; }

    // An object of the kind, listed in the document.
    myObject *add(int kind)
    {
        myObject *o = doc.create_object(static_cast<unsigned char>(kind));
        o->pen_width = 1000;
        o->text = QStringLiteral("A1");
        o->text_height = 10;
        o->text_position = 'R';
        o->number = 1;
        o->shape = 1;
        o->width = 6000;
        o->height = 5000;
        o->drill = 3000;
        o->layer = doc.is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP;
        o->layer_to = doc.is_schematic ? LAYER_WIRE : LAYER_COPPER_BOTTOM;
        if (kind == OBJ_GROUNDPLANE) {
            o->width = 2500;
            o->pen_width = 800;
            o->shape = 0;
        }
        if (kind == OBJ_VIA)
            o->height = o->width;
        doc.scene.add(o);
        return o;
    }
};
