#pragma once
// The documents manager of a project: the list of its documents in tab
// order, with commands to add, remove, rename and reorder them. The window
// behind follows the row chosen here.
#include <QDialog>

class tool_window;
#include <functional>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;

class win_doc_manager : public QDialog {
    Q_OBJECT
public:
    // window: the main window the dialog belongs to (its parent unless
    // another is given); the documents are the window's, reached through the
    // editor surface (edit/tool_window.h). nullptr: no documents to work on.
    explicit win_doc_manager(QWidget *window, QWidget *parent = nullptr);

    // One row per tab: icon of its kind and plain name; the current tab's row is current.
    void fill_document_list();
    // Move Up is offered except on the first row, Move Down except on the last.
    void update_moves();

    // Asks for the new name of a document; false when cancelled.
    std::function<bool(const QString &initial, QString &name)> ask_name;
    // Runs the add-document dialog; true when a document was added.
    std::function<bool()> run_add_dialog;

    QListWidget *list = nullptr;
    QPushButton *b_add = nullptr, *b_remove = nullptr, *b_rename = nullptr, *b_up = nullptr, *b_down = nullptr,
                *b_ok = nullptr;
    QMenu *context_menu = nullptr;
    QAction *m_add = nullptr, *m_remove = nullptr, *m_rename = nullptr, *m_up = nullptr, *m_down = nullptr;

public slots:
    void add();
    void remove_doc();
    void rename_doc();
    void up_doc();
    void down_doc();
    void changed_row(int row);
    void popup_menu(const QPoint &punto);

private:
    // The editor surface of the window, nullptr without a window.
    tool_window *window_;
};
