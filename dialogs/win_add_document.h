#pragma once
// Adds a document to the project: a schematic, the board (while there is
// none) or an information page, each with a proposed free name.
#include <QDialog>

class tool_window;

class QLineEdit;
class QRadioButton;

class win_add_document : public QDialog {
    Q_OBJECT
public:
    // window: the main window the dialog belongs to (its parent unless
    // another is given); the documents are the window's, reached through the
    // editor surface (edit/tool_window.h). nullptr: no documents to work on.
    explicit win_add_document(QWidget *window, QWidget *parent = nullptr);

    // The kind whose radio button is checked (0 schematic, 1 board, 2 information page).
    int checked_kind() const;

    QRadioButton *r_type[3] = {nullptr, nullptr, nullptr};
    QLineEdit *e_name[3] = {nullptr, nullptr, nullptr};

public slots:
    void change_type(bool checked);
    // Adds the document when its name is free; otherwise the dialog stays open.
    void accept() override;

private:
    // The editor surface of the window, nullptr without a window.
    tool_window *window_;
};
