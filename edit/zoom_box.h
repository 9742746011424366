#pragma once
// The zoom box of the status bar: shows the current view's scale as a
// percentage of the 100 % scale (the screen's physical resolution), takes a
// typed percentage, and offers the fits and fixed steps as list entries.
#include <QComboBox>
#include <functional>

class myGraphicsView;
struct myDocument;

class Zoom : public QComboBox {
    Q_OBJECT
public:
    // Item data of the list entries (0: an entry the user typed).
    enum item_code {
        all_objects = 100,
        selected_objects = 101,
        page = 102,
        page_width = 103,
        page_height = 104,
        board = 105,
        board_width = 106,
        board_height = 107,
        percent_10 = 108,
        percent_25 = 109,
        percent_50 = 110,
        percent_75 = 111,
        percent_100 = 112,
        percent_200 = 113,
        percent_400 = 114,
    };

    explicit Zoom(QWidget *parent = nullptr);
    ~Zoom() override;

    // The box the views report their scale to: the most recently built one
    // still alive, nullptr when there is none.
    static Zoom *instance();

    // Pixels per document unit shown as "100%": the widget's physical
    // horizontal resolution (dots per inch) over 25400.
    double base() const { return base_; }

    // The view the entries act on. Set by the main window to its current
    // document; without it the box acts on nothing.
    std::function<myGraphicsView *()> current_view;

    // The 100 % scale for a physical horizontal resolution in dots per
    // inch; a resolution the platform does not know (0, or nonsense) counts
    // as 96.
    static double base_for_dpi(double dpi);
    // The percentage text of a scale: "150%".
    static QString percent_text(double scale, double base);
    // Writes the view's percentage into the box (when the view is the one
    // the box serves) and gives the view the keyboard focus.
    void refresh(myGraphicsView *view);
    // Rebuilds the list with the entries that apply to doc (page entries for
    // a schematic page of a project, board entries for its board), keeping
    // the text shown.
    void rebuild_items(const myDocument *doc);

public slots:
    // Performs the action of the entry at index (its code, or a typed text).
    void zoom_change(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void typed_zoom(myGraphicsView *view);
    double base_;
};

// The 100 % scale of the process: the zoom box's base, or the primary
// screen's physical resolution while no box exists.
double zoom_base_scale();
