#pragma once
// "Find Text": the one find window of the process. It searches a text
// widget (an information page or the XML editor's text) for a typed text,
// forwards or backwards, with or without regard to letter case. Both the
// window and the widget it searches are held as guarded pointers: when
// either is destroyed the pointer empties, so a later Find makes a new
// window and Find Next without a widget does nothing.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class win_find_text : public QDialog {
    Q_OBJECT
public:
    win_find_text(QWidget *parent, QWidget *target);

    // The widget searched (a QTextEdit or a QPlainTextEdit); nullptr once it
    // was destroyed.
    QWidget *target() const { return target_; }
    void set_target(QWidget *target) { target_ = target; }

    QLineEdit *text_edit = nullptr;
    QCheckBox *case_box = nullptr;
    QRadioButton *up_button = nullptr;
    QRadioButton *down_button = nullptr;

    // The find window, nullptr while none exists.
    static win_find_text *instance();
    // Shows the find window for target, raised and active. The existing
    // window is kept (and keeps its text and options) when it belongs to
    // parent; otherwise it is replaced by a new one owned by parent, so a
    // window made for the main window never sits behind a modal editor.
    static win_find_text *show_for(QWidget *parent, QWidget *target);
    // Destroys the find window if there is one.
    static void destroy_instance();

public slots:
    // Searches the target from its cursor; a match becomes its selection,
    // no match changes nothing and shows nothing.
    void find();

private:
    QPointer<QWidget> target_;
};
