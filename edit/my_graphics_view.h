#pragma once
// The view of one schematic or board document and its scene. The document
// record (myDocument) belongs to the open project; the view shows it, keeps
// its undo stack and paints it.
#include <QGraphicsScene>
#include <QGraphicsView>

class QUndoStack;
struct myDocument;

// The scene of a document: no graphics items, so no item index; it spans the
// whole coordinate range of a document.
class myGraphicsScene : public QGraphicsScene {
    Q_OBJECT
public:
    static constexpr int extent = 2000000;
    explicit myGraphicsScene(myDocument *doc, QObject *parent = nullptr);
    myDocument *document() const { return doc_; }

private:
    myDocument *doc_;
};

class myGraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    // doc is not owned; it must outlive the view's use of it (the project
    // destroys its documents after the window has destroyed their views).
    explicit myGraphicsView(myDocument *doc, QWidget *parent = nullptr);
    ~myGraphicsView() override;

    myDocument *document() const { return doc_; }
    myGraphicsScene *graphics_scene() const { return scene_; }
    // The document's own undo stack (owned by the view).
    QUndoStack *undo_stack() const { return undo_stack_; }

    // Scales the view so the page (a board's page rectangle as well) fills
    // it; waits until the view is shown when it has no size yet.
    void fit_page();
    // The page rectangle, centred on the origin.
    QRectF page_rect() const;

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    myDocument *doc_;
    myGraphicsScene *scene_;
    QUndoStack *undo_stack_;
    bool fit_pending_ = false;
};
