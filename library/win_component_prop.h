#pragma once
// The component properties dialog: alias mode on the component of a symbol
// or footprint file, ident mode on a placed component of a project. Tabs
// "General" (alias or ident and value, the two pin flags, the footprint link
// or the devices) and, on a schematic, "Ungated pins". It never changes the
// component: accepted, it leaves its results for change_component_prop.
#include "edit/undo_commands.h"
#include "library/win_component_editors.h"
#include "model/component_lists.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class myProject;
struct myDocument;

// What the dialog works in.
struct component_dialog_context {
    myDocument *doc = nullptr;               // the document holding the component
    const myProject *project = nullptr;      // for the duplicate-ident rule
    bool in_project = true;                  // false: a symbol or footprint file
    library_folders folders;
    dialog_runner run_dialog;                // the editors, the browser and the character input
};

class win_component_prop : public QDialog {
    Q_OBJECT
public:
    win_component_prop(QWidget *parent, Qt::WindowFlags flags, myComponent *component, bool alias_mode,
                       const component_dialog_context &context);

    // The alias table of the combo box, and its cut: the text trimmed and
    // taken before its first space ("C   (Capacitor)" gives C).
    static const QStringList &alias_table();
    static QString alias_cut(const QString &text);

    // After acceptance: the values for change_component_prop.
    const component_properties &results() const { return results_; }
    // Whether a result differs from the component (alias in alias mode;
    // ident and value in ident mode; on a schematic also the two flags, the
    // ungated pins and the footprint link or the devices).
    bool changed() const;

    // The rows of a pair table, in their displayed order.
    static QList<text_pair> table_pairs(const QTableWidget *table);

    // Widgets (tests drive them). Those a mode or document does not show are nullptr.
    QTabWidget *tabs = nullptr;
    QGroupBox *component_group = nullptr;
    QComboBox *alias_combo = nullptr;
    QLineEdit *ident_edit = nullptr;
    QLineEdit *value_edit = nullptr;
    QToolButton *ident_keyboard = nullptr;
    QToolButton *value_keyboard = nullptr;
    QCheckBox *pin_number_box = nullptr;
    QCheckBox *pin_name_box = nullptr;
    QLineEdit *footprint_edit = nullptr;
    QToolButton *browse_button = nullptr;
    QTableWidget *devices_table = nullptr;
    QTableWidget *ungated_table = nullptr;
    QPushButton *ok_button = nullptr;

public slots:
    void alias_index_changed(int index);
    void browse();
    void unicode_input_ident_pressed();
    void unicode_input_value_pressed();
    void ungated_pins_add();
    void ungated_pins_remove();
    void ungated_pins_edit();
    void devices_add();
    void devices_remove();
    void devices_edit();
    void accept() override;

private:
    QTableWidget *pair_table(const QString &first, const QString &second, const QString &text);
    QHBoxLayout *table_buttons(void (win_component_prop::*add)(), void (win_component_prop::*remove)(),
                               void (win_component_prop::*edit)());
    // A symbol file with a device that names a footprint: the warning, true.
    bool footprint_devices_block();
    // The pin numbers (kind 8) an ungated pin may not take.
    QList<int> taken_pins() const;
    void run_devices_editor(int row);
    void unicode_input(QLineEdit *target);
    // The stored text when the table holds the same pairs, else the rows joined.
    static QString table_text(const QTableWidget *table, const QString &stored);
    // The stored text when the field still shows what it showed at first
    // (a field cannot show every text as it is: a line break, a text beyond
    // its length), else the text typed.
    static QString field_text(const QString &now, const QString &shown, const QString &stored);

    // What the alias, ident, value and footprint fields showed at first.
    QString shown_alias_, shown_ident_, shown_value_, shown_footprint_;
    myComponent *component_;
    bool alias_mode_;
    component_dialog_context context_;
    bool schematic_;
    component_properties results_;
};
