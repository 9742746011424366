#pragma once
// The two tools that create nothing: set origin (code 14) and the ruler (15).
#include "tools/mouse_tool.h"
#include <QPoint>
#include <QLabel>
#include <QPointer>
#include <QString>


// A left press puts the document's origin on P (snapped with the board's
// snap mode, nodes included, so it can sit on a pad or via centre). Not an
// undoable change, but a change of the file all the same: the window shows
// the file as modified and asks before it is closed unsaved.
class set_origin_tool : public mouse_tool {
public:
    using mouse_tool::mouse_tool;
    int code() const override;
    void press(const tool_event &e) override;
    bool snaps_to_nodes() const override { return true; }
    bool all_copper_layers() const override { return true; }
};

// A left press starts a measurement at P; each move shows the distance from
// there to C in a label beside the pointer, "Length = %1\n\nX = %2 \nY = %3"
// (Y positive upward when the y axis points up), flipped to the other side of
// the pointer near the right and bottom edges. A right press ends the
// measurement, as Escape or a tool change do.
class ruler_tool : public mouse_tool {
public:
    using mouse_tool::mouse_tool;
    ~ruler_tool() override;
    int code() const override;
    bool snaps_to_nodes() const override { return true; }
    bool all_copper_layers() const override { return true; }
    void press(const tool_event &e) override;
    void move(const tool_event &e) override;
    void right_press(const tool_event &e) override;
    void finish() override;
    void paint_feedback(QPainter &painter, const QTransform &m) override;

    // The label's text for the measurement from start to cursor.
    static QString label_text(const QPoint &start, const QPoint &cursor, bool y_axis_is_up, int unit);
    // Where the label of size (w, h) goes beside the pointer at viewport
    // point p in a view of size (view_w, view_h).
    static QPoint label_position(const QPoint &p, int w, int h, int view_w, int view_h);
    QLabel *label() const { return label_; }
    QPoint start() const { return start_; }

private:
    void hide_label();

    QPoint start_;
    QPointer<QLabel> label_;
};
