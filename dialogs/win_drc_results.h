#pragma once
// The results list of Insulation Check: a window that stays open beside the
// board, one row per finding (kind, the record as molvex-cli drc prints it,
// position), the count in its title, "No violations." when the board is
// clean, and Next / Previous. Choosing a row (click, Enter, Next, Previous)
// tells the window through `chosen`; what that does to the board is the
// window's business.
#include "rules/insulation.h"
#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

class win_drc_results : public QDialog {
    Q_OBJECT
public:
    explicit win_drc_results(QWidget *parent = nullptr);

    // Shows the findings of one run (positions in the given display unit);
    // cancelled says the run stopped early. No row is current: Next chooses
    // the first, Previous the last.
    void show_results(const std::vector<violation> &found, int unit, bool cancelled = false);
    // The findings shown now.
    const std::vector<violation> &results() const { return found_; }

    // The title for n findings: "Insulation Check: n Violation(s)".
    static QString title_for(int n, bool cancelled);
    // The name of a kind in the list's first column.
    static QString kind_text(violation::kind_code kind);

    QTreeWidget *list = nullptr;
    QLabel *l_clean = nullptr;       // "No violations."
    QPushButton *b_previous = nullptr;
    QPushButton *b_next = nullptr;
    QPushButton *b_close = nullptr;

public slots:
    // Moves to the next (previous) row, wrapping, and chooses it.
    void next();
    void previous();
    // Makes row i current and chooses it.
    void choose(int i);

signals:
    // The user chose the finding at this index of results().
    void chosen(int index);

private:
    void step(int by);
    std::vector<violation> found_;
};
