/*
 * Construction empties the settings store, shows a window and loads the project, leaving the
 * outcome in ok for the test to check before it uses show() or current().
 */
#pragma once
// A shown main window with the example project open, for the tests of the
// window's commands.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QApplication>
#include <QTabWidget>
#include <QtTest>
#include <memory>

struct example_window {
    test_state state;
    std::unique_ptr<win_main> w;
    bool ok = false;

    example_window()
    {
        // Needs a living settings_sandbox: without one, this empties the user's real store.
        settings_sandbox::clear();
        set_directories(source_path(QStringLiteral("data")));
        w = std::make_unique<win_main>();
        w->showNormal();
        w->resize(1100, 800);
        // If the window is not exposed in time, && skips the open and ok stays false.
        ok = QTest::qWaitForWindowExposed(w.get())
             && w->open_file(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")));
        QApplication::processEvents();
    }
    ~example_window()
    {
        // Reset first, so the global holds no document while the window is destroyed.
        globals().current_document = nullptr;
        w.reset();
    }
    myGraphicsView *current() const { return qobject_cast<myGraphicsView *>(w->current_view()); }
    // Makes the first schematic (or the board) the current tab.
    myGraphicsView *show(bool schematic)
    {
        for (int i = 0; i < w->tabs->count(); ++i) {
            // Null for a tab of another widget type, which the test below then skips.
            auto *v = qobject_cast<myGraphicsView *>(w->tabs->widget(i));
            if (v && v->document()->is_schematic == schematic) {
                w->tabs->setCurrentIndex(i);
                QApplication::processEvents();
                return v;
            }
        }
        return nullptr;
    }
};
