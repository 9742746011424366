// The window's component commands as a user meets them: Properties on a
// placed 74HC00 gate (all gates follow, a footprint that does not fit is
// refused, ungated pins edited, each change one step), the devices of a
// symbol file, Find Component after the tabs were reordered, and the folder
// buttons of Library Info handing their URLs to the desktop services.
#include "app/settings_sandbox.h"
#include "app/win_main.h"
#include "edit/mouse_tools.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "library/win_add_component.h"
#include "library/win_component_editors.h"
#include "library/win_component_prop.h"
#include "library/win_find_comp.h"
#include "library/win_library_info.h"
#include "dialogs/win_object_prop.h"
#include "model/document.h"
#include "model/globals.h"
#include "support/test_support.h"
#include "tools/placing_tool.h"
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUrl>
#include <QtTest>
#include <memory>

namespace {

using step = std::function<int(QDialog &)>;

struct fixture {
    test_state state;
    std::unique_ptr<win_main> w;
    QList<step> script;
    QStringList seen;

    fixture()
    {
        settings_sandbox::clear();
        set_directories(source_path(QStringLiteral("data")));
        w = std::make_unique<win_main>();
        w->resize(1000, 700);
        w->show();
        w->run_dialog = [this](QDialog &d) {
            seen << d.windowTitle();
            return script.isEmpty() ? int(QDialog::Rejected) : script.takeFirst()(d);
        };
    }
    ~fixture()
    {
        globals().current_document = nullptr;
        w.reset();
    }
    myGraphicsView *view() const { return qobject_cast<myGraphicsView *>(w->current_view()); }
    myDocument *doc() const { return view()->document(); }
    QUndoStack *stack() const { return view()->undo_stack(); }
    QStringList idents(const myDocument *d) const
    {
        QStringList out;
        for (const myComponent *c : d->components)
            out << c->ident_text();
        return out;
    }
    QStringList warnings() const
    {
        QStringList out;
        for (const report_message &m : state.reporter.messages)
            out << m.text;
        return out;
    }
    // A project whose first sheet holds the four gates of a shipped 74HC00.
    bool place_74hc00()
    {
        w->file_new_prj();
        script << [](QDialog &d) {
            auto &b = dynamic_cast<win_add_component &>(d);
            const auto found = b.tree->findItems(QStringLiteral("74HC00N"), Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty())
                return int(QDialog::Rejected);
            b.tree->setCurrentItem(found.first());
            b.accept();
            return b.result();
        };
        w->actions_add();
        for (int i = 0; i < 4; ++i) {
            auto *t = dynamic_cast<placing_tool *>(view()->tool());
            if (!t)
                return false;
            t->place();
        }
        finish_operation(view());
        return doc()->components.size() == 4;
    }
};

// The component dialog: does what f does with it, then presses Ok.
step properties(std::function<void(win_component_prop &)> f)
{
    return [f](QDialog &d) {
        auto &p = dynamic_cast<win_component_prop &>(d);
        f(p);
        p.accept();
        return p.result();
    };
}

step device_editor(const QString &device, const QString &footprint)
{
    return [device, footprint](QDialog &d) {
        auto &e = dynamic_cast<win_devices_edit &>(d);
        e.device_edit->setText(device);
        e.footprint_edit->setText(footprint);
        e.accept();
        return e.result();
    };
}

class url_catcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class tst_component_commands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(sandbox_.ok()); }
    void rename_gate_all_follow();
    void symbol_file_devices_one_step_each();
    void find_after_reordering_tabs();
    void find_in_project_without_board();
    void library_info_folder_urls();
    void browser_opens_where_left();
    void cancelled_browser_shows_tool_in_effect_data();
    void cancelled_browser_shows_tool_in_effect();
    void double_click_opens_properties();

private:
    settings_sandbox sandbox_;
};

// Renaming gate C renames all four gates in one step; the 8-pad footprint is
// refused; editing an ungated pin's net is one more step; Ok without a change
// records nothing; undo takes each back whole.
void tst_component_commands::rename_gate_all_follow()
{
    fixture f;
    QVERIFY(f.place_74hc00());
    const int before = f.stack()->count();
    myDocument *doc = f.doc();
    deselect_all(doc);
    set_component_selected(doc, doc->components[2], true);

    f.script << properties([&f](win_component_prop &p) {
        QVERIFY(!p.value_edit->text().isEmpty());
        p.ident_edit->setText(QStringLiteral("U7"));
        f.script << [](QDialog &d) {
            auto &b = dynamic_cast<win_add_component &>(d);
            for (QTreeWidgetItem *i : b.items)
                if (i->text(win_add_component::col_path).endsWith(QStringLiteral("Q8.pff")))
                    b.tree->setCurrentItem(i);
            b.accept();
            return b.result();
        };
        const QString link = p.footprint_edit->text();
        p.browse();
        QCOMPARE(p.footprint_edit->text(), link);
    });
    f.w->edit_properties();
    QCOMPARE(f.warnings(), QStringList{"Wrong footprint: pad numbers incompatible."});
    QCOMPARE(f.idents(doc), (QStringList{"U7A", "U7B", "U7C", "U7D"}));
    QCOMPARE(f.stack()->count(), before + 1);
    QCOMPARE(f.stack()->undoText(), QStringLiteral("Change Component Properties"));

    // The net of ungated pin 14; the pin number cannot change in a project.
    f.script << properties([&f](win_component_prop &p) {
        QCOMPARE(win_component_prop::table_pairs(p.ungated_table).size(), 2);
        p.ungated_table->setCurrentCell(0, 0);
        QCOMPARE(p.ungated_table->item(0, 0)->text(), QStringLiteral("14"));
        f.script << [](QDialog &d) {
            auto &e = dynamic_cast<win_ungated_pins_edit &>(d);
            if (e.pin_edit->isEnabled())
                return int(QDialog::Rejected);
            e.net_edit->setText(QStringLiteral("VDD"));
            e.accept();
            return e.result();
        };
        p.ungated_pins_edit();
    });
    f.w->edit_properties();
    QCOMPARE(f.stack()->count(), before + 2);
    for (const myComponent *c : doc->components)
        QCOMPARE(c->ungated_pins, QStringLiteral("14;VDD;7;GND"));

    f.script << properties([](win_component_prop &) {});
    f.w->edit_properties();
    QCOMPARE(f.stack()->count(), before + 2);

    f.stack()->undo();
    for (const myComponent *c : doc->components)
        QCOMPARE(c->ungated_pins, QStringLiteral("7;GND;14;VCC"));
    f.stack()->undo();
    QCOMPARE(f.idents(doc), (QStringList{"U1A", "U1B", "U1C", "U1D"}));
    f.stack()->redo();
    QCOMPARE(f.idents(doc), (QStringList{"U7A", "U7B", "U7C", "U7D"}));
}

// In a symbol file, adding, editing and removing a device are one step each.
void tst_component_commands::symbol_file_devices_one_step_each()
{
    fixture f;
    QVERIFY(f.w->open_file(source_path(QStringLiteral("data/Library/SDT/Logic/74HC00.ssf"))));
    myComponent *c = f.doc()->edited_component;
    const QString original = c->devices;
    const QString dip = QStringLiteral("DIP/DIP762W52P254L1905H508Q14.pff");

    f.script << properties([&f, dip](win_component_prop &p) {
        f.script << device_editor(QStringLiteral("74HC00X"), dip);
        p.devices_add();
    });
    f.w->documents_component_properties();
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(text_pairs(c->devices).size(), 3);
    QVERIFY(c->devices.contains(QStringLiteral("74HC00X;") + dip));

    f.script << properties([&f, dip](win_component_prop &p) {
        const auto rows = win_component_prop::table_pairs(p.devices_table);
        p.devices_table->setCurrentCell(rows.indexOf({QStringLiteral("74HC00X"), dip}), 0);
        f.script << device_editor(QStringLiteral("74HC00Y"), dip);
        p.devices_edit();
    });
    f.w->documents_component_properties();
    QCOMPARE(f.stack()->count(), 2);
    QVERIFY(c->devices.contains(QStringLiteral("74HC00Y;") + dip));

    f.script << properties([&f](win_component_prop &p) {
        p.devices_table->setCurrentCell(p.devices_table->rowCount() - 1, 0);
        f.state.reporter.answers << QStringLiteral("&Yes");
        p.devices_remove();
    });
    f.w->documents_component_properties();
    QCOMPARE(f.stack()->count(), 3);
    QCOMPARE(text_pairs(c->devices).size(), 2);

    for (int i = 0; i < 3; ++i)
        f.stack()->undo();
    QCOMPARE(c->devices, original);
}

// R10 is found on the sheet that holds it, wherever its tab was moved; with
// the ident on two sheets, the later one in the project's list stays in view.
void tst_component_commands::find_after_reordering_tabs()
{
    fixture f;
    f.w->file_new_prj();
    QVERIFY(f.w->add_project_document(DOC_SCHEMATIC, QStringLiteral("Second")));
    myProject &p = *globals().project;
    myDocument *first = p.schematics[0], *second = p.schematics[1];
    auto add = [](myDocument *d, const char *ident, const QRect &r) {
        myComponent *c = d->create_component();
        c->ident = QLatin1String(ident);
        c->bounding_rect = r;
        d->components.append(c);
        return c;
    };
    add(first, "R2", QRect(0, 0, 1000, 1000));
    add(first, "U1", QRect(-50000, -50000, 10000, 8000));
    myComponent *r10 = add(second, "R10", QRect(200000, 100000, 20000, 8000));
    myComponent *u1 = add(second, "U1", QRect(-300000, 40000, 30000, 30000));
    add(p.board, "R10", QRect(0, 0, 5000, 5000));
    // Tabs: Second, Board 1, Schematic 1, Info 1.
    QVERIFY(f.w->move_document(3, 0));
    QVERIFY(f.w->move_document(2, 1));
    QCOMPARE(f.w->tabs->indexOf(f.w->view_of(second)), 0);
    f.w->tabs->setCurrentIndex(2);

    auto find = [&f](const QString &ident) {
        f.script << [ident](QDialog &d) {
            auto &fd = dynamic_cast<win_find_comp &>(d);
            fd.schematic_list->setCurrentIndex(fd.schematic_list->findText(ident));
            fd.find_sch_comp();
            return fd.result();
        };
        f.w->edit_find();
    };
    auto centred_on = [&f](const myComponent *c) {
        const QPointF centre = f.view()->mapToScene(f.view()->viewport()->rect().center());
        return c->bounding_rect.adjusted(-2, -2, 2, 2).contains(centre.toPoint());
    };
    find(QStringLiteral("R10"));
    QCOMPARE(f.seen.last(), QStringLiteral("Find Component"));
    QCOMPARE(f.doc(), second);
    QVERIFY(centred_on(r10));
    // The component fills the middle half of the view in its larger direction.
    const QRect shown = f.view()->mapToScene(f.view()->viewport()->rect()).boundingRect().toRect();
    QVERIFY(qAbs(shown.width() - 2 * r10->bounding_rect.width()) < r10->bounding_rect.width() / 10);

    f.w->tabs->setCurrentIndex(f.w->tabs->indexOf(f.w->view_of(first)));
    find(QStringLiteral("U1"));
    QCOMPARE(f.doc(), second);
    QVERIFY(centred_on(u1));
}

// Without a board the board list is empty and its button does nothing; the
// sheet list is in natural order.
void tst_component_commands::find_in_project_without_board()
{
    fixture f;
    f.w->file_new_prj();
    f.w->remove_document(f.w->tabs->indexOf(f.w->view_of(globals().project->board)));
    QVERIFY(!globals().project->board);
    f.w->tabs->setCurrentIndex(0);
    for (const char *ident : {"R1", "R10", "R2", "C3", "U1"}) {
        myComponent *c = f.doc()->create_component();
        c->ident = QLatin1String(ident);
        f.doc()->components.append(c);
    }
    QStringList listed;
    bool board_empty = false;
    f.script << [&](QDialog &d) {
        auto &fd = dynamic_cast<win_find_comp &>(d);
        for (int i = 0; i < fd.schematic_list->count(); ++i)
            listed << fd.schematic_list->itemText(i);
        board_empty = fd.board_list->count() == 0 && fd.board_list->currentText().isEmpty();
        fd.find_pcb_comp();
        return fd.result();
    };
    f.w->edit_find();
    QCOMPARE(listed, (QStringList{"C3", "R1", "R2", "R10", "U1"}));
    QVERIFY(board_empty);
}

// Each folder button hands the folder's local-file URL to the desktop
// services, names with '#' and '%' included.
void tst_component_commands::library_info_folder_urls()
{
    fixture f;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    app_state &g = globals();
    g.symbol_library_dir = dir.filePath(QStringLiteral("Library #1/SDT"));
    g.footprint_library_dir = dir.filePath(QStringLiteral("Library 100%/PCB"));
    g.vector_font_dir = dir.filePath(QStringLiteral("Internal_Vector_Font"));
    url_catcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QStringList shown;
    f.script << [&shown](QDialog &d) {
        auto &info = dynamic_cast<win_library_info &>(d);
        for (int i = 0; i < 3; ++i) {
            shown << info.fields[i]->text();
            if (info.fields[i]->isEnabled())
                return int(QDialog::Rejected);
            info.buttons[i]->click();
        }
        return int(QDialog::Accepted);
    };
    f.w->tools_library_info();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(f.seen, QStringList{"Library Info"});
    QCOMPARE(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(g.symbol_library_dir),
                                        QUrl::fromLocalFile(g.footprint_library_dir),
                                        QUrl::fromLocalFile(g.vector_font_dir)}));
    QCOMPARE(catcher.urls.first().toLocalFile(), g.symbol_library_dir);
    QCOMPARE(shown.value(1), QDir::toNativeSeparators(g.footprint_library_dir));
}

// The library browser of Insert Component opens, for the rest of the
// session, on the item it was left on: chosen or not, symbols and footprints
// each on their own.
void tst_component_commands::browser_opens_where_left()
{
    fixture f;
    QVERIFY(f.place_74hc00());
    QStringList opened;
    auto look = [&opened](int answer) {
        return [&opened, answer](QDialog &d) {
            auto &b = dynamic_cast<win_add_component &>(d);
            opened << b.current_trail().join(QLatin1Char('/'));
            const QTreeWidgetItem *i = b.tree->currentItem();
            // The item is shown: its folders are open.
            for (const QTreeWidgetItem *a = i ? i->parent() : nullptr; a; a = a->parent())
                if (!a->isExpanded())
                    opened.last() += QStringLiteral(" (folder closed)");
            return answer;
        };
    };
    // Left on another part, without choosing it: the next browser opens there.
    f.script << [&opened](QDialog &d) {
        auto &b = dynamic_cast<win_add_component &>(d);
        opened << b.current_trail().join(QLatin1Char('/'));
        const auto found = b.tree->findItems(QStringLiteral("Resistor"), Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty())
            b.tree->setCurrentItem(found.first());
        return int(QDialog::Rejected);
    };
    f.w->actions_add();
    f.script << look(QDialog::Rejected);
    f.w->actions_add();
    QCOMPARE(opened, (QStringList{"Logic/74HC00/74HC00N", "Passive/Resistor"}));

    // The board's browser lists footprints: it keeps its own place.
    f.w->change_document(1);
    QVERIFY(!f.doc()->is_schematic);
    f.script << [&opened](QDialog &d) {
        auto &b = dynamic_cast<win_add_component &>(d);
        opened << b.current_trail().join(QLatin1Char('/'));
        b.open_at({QStringLiteral("Chip"), QStringLiteral("RESC1608X55N")});
        return int(QDialog::Rejected);
    };
    f.w->actions_add();
    f.script << look(QDialog::Rejected);
    f.w->actions_add();
    f.w->change_document(0);
    f.script << look(QDialog::Rejected);
    f.w->actions_add();
    QCOMPARE(opened.mid(2), (QStringList{"", "Chip/RESC1608X55N", "Passive/Resistor"}));
}

// Insert Component checks its button at once; when the browser is closed
// without a part, the tool bar shows again the tool that stayed in effect.
void tst_component_commands::cancelled_browser_shows_tool_in_effect_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<QString>("tool");   // the tool action triggered before
    QTest::addColumn<int>("expected");   // the view's tool after the cancel
    QTest::newRow("schematic, Select") << true << "actions_select" << int(myGraphicsView::tool_select);
    QTest::newRow("schematic, Insert Wire") << true << "actions_connection" << int(myGraphicsView::tool_wire);
    QTest::newRow("board, Hand") << false << "actions_hand" << int(myGraphicsView::tool_hand);
}

void tst_component_commands::cancelled_browser_shows_tool_in_effect()
{
    QFETCH(bool, schematic);
    QFETCH(QString, tool);
    QFETCH(int, expected);
    fixture f;
    f.w->file_new_prj();
    if (!schematic)
        f.w->change_document(1);
    QVERIFY(f.view());
    QCOMPARE(f.doc()->is_schematic, schematic);
    QAction *before = f.w->findChild<QAction *>(tool, Qt::FindDirectChildrenOnly);
    QVERIFY(before);
    before->trigger();
    QCOMPARE(f.view()->current_tool, expected);

    f.seen.clear();
    f.script << [](QDialog &) { return int(QDialog::Rejected); };
    f.w->a_actions_add->trigger();
    QCOMPARE(f.seen, QStringList{f.w->a_actions_add->text()});   // the browser was shown
    QCOMPARE(f.view()->current_tool, expected);
    QVERIFY(!f.w->a_actions_add->isChecked());
    QVERIFY(before->isChecked());
    QCOMPARE(f.w->tools_group->checkedAction(), before);
}

// With the select tool a double click opens the properties of what it hits:
// the component dialog on a component, the object dialog on a free object,
// nothing on empty paper or with another tool.
void tst_component_commands::double_click_opens_properties()
{
    fixture f;
    QVERIFY(f.place_74hc00());
    myDocument *doc = f.doc();
    myObject *note = doc->create_object(OBJ_TEXT);
    note->layer = note->layer_to = LAYER_NORMAL;
    note->x1 = doc->components.first()->bounding_rect.left();
    note->y1 = doc->components.first()->bounding_rect.bottom() + 40000;
    note->text_height = 10;
    note->text_position = 'R';
    note->text = QStringLiteral("Note");
    doc->scene.add(note);
    note->refresh(doc);
    deselect_all(doc);

    QStringList opened;
    auto record = [&opened](QDialog &d) {
        opened << (dynamic_cast<win_component_prop *>(&d) ? QStringLiteral("component")
                   : dynamic_cast<win_object_prop *>(&d)  ? QStringLiteral("object")
                                                          : d.windowTitle());
        return int(QDialog::Rejected);
    };
    myGraphicsView *v = f.view();
    v->fit_rect_exact(doc->components.first()->bounding_rect.united(note->bounding_rect).adjusted(-20000, -20000, 20000, 20000));
    QCoreApplication::processEvents();
    const myComponent *gate = doc->components.first();
    QPoint pin_end;
    for (const myObject *o : gate->objects)
        if (o->kind == OBJ_PIN) {
            pin_end = QPoint(o->x1, o->y1);
            break;
        }
    auto double_click = [v](const QPoint &p) {
        const QPoint at = v->mapFromScene(QPointF(p));
        QTest::mouseMove(v->viewport(), at);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    f.w->a_actions_select->trigger();
    const int steps = f.stack()->count();
    f.w->run_dialog = record;
    double_click(pin_end);
    QCOMPARE(opened, QStringList{"component"});
    QCOMPARE(doc->selected_components.size(), 1);
    double_click(note->bounding_rect.center());
    QCOMPARE(opened, (QStringList{"component", "object"}));
    // Empty paper: nothing is selected, nothing opens.
    double_click(note->bounding_rect.bottomRight() + QPoint(12000, 12000));
    QCOMPARE(opened.size(), 2);
    // Another tool keeps its own meaning of the clicks.
    f.w->a_actions_zoom->trigger();
    double_click(pin_end);
    QCOMPARE(opened.size(), 2);
    // Nothing was changed or moved by the clicks.
    QCOMPARE(f.stack()->count(), steps);
}

QTEST_MAIN(tst_component_commands)
#include "tst_component_commands.moc"
