#pragma once
// Tools > Footprint Generator...: a package family, the form of its values
// (lengths in the current display unit, counts as numbers), the footprint
// they make painted live, its IPC-7351 name, and Save into a folder of the
// footprint library. The footprint itself comes from model/footprint_generator.
#include "model/footprint_generator.h"
#include <QDialog>
#include <QMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QVBoxLayout;
class layout_length;

// Paints one footprint document as the library browser's preview does.
class footprint_preview : public QWidget {
    Q_OBJECT
public:
    explicit footprint_preview(QWidget *parent = nullptr);
    void set_document(const myDocument *doc);
    const myDocument *document() const { return doc_; }
    QSize sizeHint() const override { return QSize(360, 320); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const myDocument *doc_ = nullptr;
};

class win_footprint_generator : public QDialog {
    Q_OBJECT
public:
    // library: the footprint library folder (Library/PCB); files are saved
    // into its sub-folder named in the dialog ("Mine" at first).
    explicit win_footprint_generator(const QString &library, QWidget *parent = nullptr);
    ~win_footprint_generator() override;

    // Chooses a family by its key (as the list does); false when unknown.
    bool set_family(const QString &key);
    const footprint_family *family() const { return family_; }
    // The input of a length or count option of the current family.
    layout_length *length_input(const QString &key) const { return lengths_.value(key); }
    QSpinBox *count_input(const QString &key) const { return counts_.value(key); }
    QLineEdit *folder_edit() const { return folder_; }
    // The footprint the form makes now (its error when it makes none).
    const generated_footprint &current() const { return current_; }
    // The IPC name shown, or the reason nothing is made.
    QString shown_name() const;
    footprint_preview *preview() const { return preview_; }
    // The values the form holds (millimetres for lengths).
    generator_values values() const;
    // Writes the footprint to library/folder/NAME.pff, asking through the
    // reporter before replacing a file. The path written, empty when nothing was.
    QString save();

signals:
    void saved(const QString &path);

private slots:
    void family_chosen(int row);
    void regenerate();

private:
    void build_form();

    QString library_;
    const footprint_family *family_ = nullptr;
    generated_footprint current_;
    QListWidget *list_ = nullptr;
    QWidget *form_ = nullptr;
    QVBoxLayout *form_layout_ = nullptr;
    QMap<QString, layout_length *> lengths_;
    QMap<QString, QSpinBox *> counts_;
    QLabel *name_ = nullptr;
    QLineEdit *folder_ = nullptr;
    footprint_preview *preview_ = nullptr;
};
