#pragma once
// The Layers dialog of a board: the layer table in its visibility form, where
// a click makes a layer current or shows or hides it, at once. However the
// dialog closes (Ok, Escape, the title bar), the tools then follow the
// current layer.
#include <QDialog>
#include <functional>

class My_Layers;
class QPushButton;
struct design_settings;
struct myDocument;

class win_edit_layers : public QDialog {
    Q_OBJECT
public:
    win_edit_layers(myDocument *doc, const design_settings &settings, QWidget *parent = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());

    My_Layers *table = nullptr;
    QPushButton *b_ok = nullptr;
    // The tool update on layer change, run when the dialog closes.
    std::function<void()> layer_change;

    void done(int result) override;
};
