#pragma once
// The character input dialog behind the keyboard buttons of text fields: a
// grid of the special characters the vector font draws, in two sets
// ("Electronic": Omega, mu; "Others": copyright, registered, squared, cubed).
// Double-clicking a character inserts it at the cursor of the target field,
// which is highlighted yellow while the dialog is open and gets its own
// palette back when the dialog is destroyed.
#include <QDialog>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>

#include <QLineEdit>
class QRadioButton;

class CharacterWidget : public QWidget {
    Q_OBJECT
public:
    explicit CharacterWidget(QWidget *parent = nullptr);

    static constexpr int columns = 10;
    static constexpr int square_size = 24;

    // The code points of a set ('E' electronic, 'A' others), in cell order.
    static QVector<uint> characters(char set);

    // Shows a set; count follows it (2 for 'E', 4 for 'A').
    void set_set(char set);
    char current_set() const { return set_; }
    int count() const { return count_; }

    void set_target(QLineEdit *target) { target_ = target; }
    QLineEdit *target() const { return target_; }

    // The cell under a point of the widget (it may hold no character).
    int cell_at(const QPoint &point) const;
    // The character of a cell, 0 when the cell is empty.
    uint character_at(int cell) const;
    // The tooltip of a cell, empty for an empty cell.
    QString tooltip_text(int cell) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QFont font_;
    char set_ = 'E';
    int count_ = 2;
    QPointer<QLineEdit> target_;
};

class win_unicode_input : public QDialog {
    Q_OBJECT
public:
    // position: where the dialog goes (a text field's bottom-left corner in
    // global coordinates).
    win_unicode_input(QWidget *parent, Qt::WindowFlags flags, const QPoint &position);
    // Gives the target its palette back, if it still exists.
    ~win_unicode_input() override;

    CharacterWidget *character_widget() const { return characters_; }
    QRadioButton *electronic_button() const { return electronic_; }
    QRadioButton *others_button() const { return others_; }

public slots:
    void set_electronic(bool inutile);
    void set_accented(bool inutile);
    // The field that receives the characters: highlighted yellow and focused.
    void set_lineedit(QLineEdit *le);

private:
    void restore_palette();

    CharacterWidget *characters_ = nullptr;
    QRadioButton *electronic_ = nullptr;
    QRadioButton *others_ = nullptr;
    QPointer<QLineEdit> target_;
    QPalette saved_palette_;
};

// What a keyboard button next to a text field does: runs the dialog
// modally just below the field (at its point (0, height)) (parent: the field's dialog) and destroys it
// right after, so the field gets its palette back.
// run: runs the dialog (a test's script); unset: exec().
void run_unicode_input(QWidget *parent, QLineEdit *field,
                       const std::function<int(QDialog &)> &run = std::function<int(QDialog &)>());
