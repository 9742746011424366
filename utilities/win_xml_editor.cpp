/*
 * Lets the user edit the XML text held in a container file, with highlighting limited to the lines
 * in view. Opening reads the container into the text area, and saving writes the whole text back.
 * The document's modified flag drives the Save action and the window's modified mark, which
 * maybe_save() consults before another file is opened or the editor closes. A paint event of the
 * text area first passes through eventFilter(), which has the highlighter format the visible lines
 * that carry no mark yet.
 */
#include "utilities/win_xml_editor.h"
#include "io/file_format.h"
#include "model/globals.h"
#include "model/report.h"
#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include "utilities/win_find_text.h"

// ---------------------------------------------------------------------------
// Highlighter

namespace {
// Tells a highlighted line from one that changed since.
class highlighted_mark : public QTextBlockUserData {};
}

// The list is built once, at the first call. Its order matters, because line_rules() lets a later
// rule overwrite an earlier one; the quoted values therefore come last.
const QVector<Highlighter::rule> &Highlighter::rules()
{
    static const QVector<rule> list = [] {
        QVector<rule> out;
        QTextCharFormat keyword;
        keyword.setForeground(QColor(0, 0, 128));
        keyword.setFontWeight(QFont::Bold);
        static const char *const words[] = {
            "power", "document", "value", "ident", "ellipse", "rectangle", "text", "polygon",
            "polyline", "wire", "via", "pad", "port", "pin", "partpin", "node", "footprint", "symbol",
            "object", "molvexpcbsymbol", "molvexschsymbol", "molvexproject"};
        // The word boundaries keep "pin" from matching inside "partpin", so the order among the
        // keywords has no effect.
        for (const char *w : words)
            out.append({QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(w))), keyword});
        QTextCharFormat quoted;
        quoted.setForeground(QColor(0, 128, 0));
        quoted.setFontWeight(QFont::Normal);
        // A quoted value holding any other character, such as an underscore or a slash, does not
        // match and gets no green.
        out.append({QRegularExpression(QStringLiteral("\"[A-Za-z0-9 ,\\-.]*\"")), quoted});
        return out;
    }();
    return list;
}

// Each rule paints its index over the characters it matches. In <pin ident="pad 1"> the word pin
// gets 13 and ident gets 3; pad first gets 11, then the quoted rule sets the whole value, quotes
// included, to 22. The brackets, the space between the words and the equals sign stay -1.
QVector<int> Highlighter::line_rules(const QString &line)
{
    QVector<int> out(line.size(), -1);
    const QVector<rule> &list = rules();
    for (int i = 0; i < list.size(); ++i) {
        QRegularExpressionMatchIterator it = list[i].pattern.globalMatch(line);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            for (int c = m.capturedStart(); c < m.capturedEnd(); ++c)
                out[c] = i;
        }
    }
    return out;
}

Highlighter::Highlighter(QTextDocument *document) : QSyntaxHighlighter(document) {}

// rehighlightBlock() calls highlightBlock() before it returns, so active_ is set exactly while the
// requested lines are formatted. Lines with user data already have their formats and are skipped.
void Highlighter::highlight_lines(int first, int last)
{
    QTextDocument *doc = document();
    if (!doc)
        return;
    active_ = true;
    for (QTextBlock b = doc->findBlockByNumber(qMax(0, first)); b.isValid() && b.blockNumber() <= last; b = b.next())
        if (!b.userData())
            rehighlightBlock(b);
    active_ = false;
}

// Reached in two ways: from Qt when a line changes or is loaded, and from highlight_lines(). Only
// active_ tells them apart. Returning without setFormat() leaves the line plain, and dropping the
// mark makes highlight_lines() pick it up again.
void Highlighter::highlightBlock(const QString &text)
{
    if (!active_) {
        // Changed (or just loaded): plain until it is shown again.
        setCurrentBlockUserData(nullptr);
        return;
    }
    const QVector<int> which = line_rules(text);
    const QVector<rule> &list = rules();
    // Neighbouring characters with the same rule are joined into one run, so setFormat() is called
    // once per run and not per character.
    for (int start = 0; start < which.size();) {
        int end = start + 1;
        while (end < which.size() && which[end] == which[start])
            ++end;
        if (which[start] >= 0)
            setFormat(start, end - start, list[which[start]].format);
        start = end;
    }
    // The text block takes ownership of the mark and deletes it when it is replaced or the block
    // goes.
    if (!currentBlockUserData())
        setCurrentBlockUserData(new highlighted_mark);
}

// ---------------------------------------------------------------------------
// The editor

win_xml_editor::win_xml_editor(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("XML Editor"));
    const QSize screen = (parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())->size();
    // Four fifths of the screen each way: 1920 x 1080 gives a minimum of 1536 x 864.
    setMinimumSize(screen.width() * 4 / 5, screen.height() * 4 / 5);
    setSizeGripEnabled(true);
    setModal(true);

    auto *bar = new QMenuBar;
    QMenu *file = bar->addMenu(tr("&File"));
    a_open_prj = file->addAction(QIcon(QStringLiteral(":/Resources/folder_page_white.png")), tr("Open Project"));
    a_open_ssf = file->addAction(tr("Open Schematic Symbol"));
    a_open_pff = file->addAction(tr("Open PCB Footprint"));
    file->addSeparator();
    a_save = file->addAction(QIcon(QStringLiteral(":/Resources/disk.png")), tr("Save"));
    a_save_as = file->addAction(tr("Save &As..."));
    file->addSeparator();
    a_exit = file->addAction(tr("Exit"));
    a_save->setEnabled(false);
    a_save_as->setEnabled(false);

    QMenu *edit = bar->addMenu(tr("&Edit"));
    a_undo = edit->addAction(QIcon(QStringLiteral(":/Resources/arrow_undo.png")), tr("Undo"));
    a_redo = edit->addAction(QIcon(QStringLiteral(":/Resources/arrow_redo.png")), tr("Redo"));
    edit->addSeparator();
    a_cut = edit->addAction(QIcon(QStringLiteral(":/Resources/cut.png")), tr("Cut"));
    a_copy = edit->addAction(QIcon(QStringLiteral(":/Resources/page_copy.png")), tr("Copy"));
    a_paste = edit->addAction(QIcon(QStringLiteral(":/Resources/page_paste.png")), tr("Paste"));
    edit->addSeparator();
    a_find = edit->addAction(QIcon(QStringLiteral(":/Resources/find.png")), tr("Find"));
    for (QAction *a : {a_undo, a_redo, a_cut, a_copy})
        a->setEnabled(false);

    text_ = new QPlainTextEdit;
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = text_->document()->defaultFont();
    font.setPointSize(12);
    text_->setFont(font);
    // The text area stays disabled until open_path() succeeds; menu_edit_open() takes its enabled
    // state as the sign that a file is loaded.
    text_->setEnabled(false);
    highlighter_ = new Highlighter(text_->document());
    // The filter sits on the viewport because a scroll area's contents are painted there, not on
    // the QPlainTextEdit itself.
    text_->viewport()->installEventFilter(this);

    status_ = new QStatusBar;
    const int label_width = 4 * status_->sizeHint().height();
    for (QLabel **label : {&row_label_, &column_label_}) {
        *label = new QLabel;
        (*label)->setFixedWidth(label_width);
        (*label)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        (*label)->setMargin(0);
        status_->addPermanentWidget(*label);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(text_);
    layout->addWidget(status_);

    connect(a_open_prj, &QAction::triggered, this, &win_xml_editor::file_open_prj);
    connect(a_open_ssf, &QAction::triggered, this, &win_xml_editor::file_open_ssf);
    connect(a_open_pff, &QAction::triggered, this, &win_xml_editor::file_open_pff);
    connect(a_save, &QAction::triggered, this, &win_xml_editor::file_save);
    connect(a_save_as, &QAction::triggered, this, &win_xml_editor::file_save_as);
    connect(a_exit, &QAction::triggered, this, &QWidget::close);
    connect(a_undo, &QAction::triggered, text_, &QPlainTextEdit::undo);
    connect(a_redo, &QAction::triggered, text_, &QPlainTextEdit::redo);
    connect(a_cut, &QAction::triggered, text_, &QPlainTextEdit::cut);
    connect(a_copy, &QAction::triggered, text_, &QPlainTextEdit::copy);
    connect(a_paste, &QAction::triggered, text_, &QPlainTextEdit::paste);
    connect(a_find, &QAction::triggered, this, &win_xml_editor::edit_find);
    connect(edit, &QMenu::aboutToShow, this, &win_xml_editor::menu_edit_open);

    connect(text_, &QPlainTextEdit::cursorPositionChanged, this, &win_xml_editor::changed_cursor_pos);
    // The one place where the document's modified flag reaches the window. Loading and saving only
    // need to reset the flag; Save and the title mark then follow.
    connect(text_->document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
        a_save->setEnabled(changed);
        setWindowModified(changed);
    });
    connect(text_, &QPlainTextEdit::undoAvailable, a_undo, &QAction::setEnabled);
    connect(text_, &QPlainTextEdit::redoAvailable, a_redo, &QAction::setEnabled);
    connect(text_, &QPlainTextEdit::copyAvailable, a_cut, &QAction::setEnabled);
    connect(text_, &QPlainTextEdit::copyAvailable, a_copy, &QAction::setEnabled);
}

win_xml_editor::~win_xml_editor()
{
    // The text area is a child and is deleted only after this body has run, so the filter is taken
    // off while the editor is still whole.
    text_->viewport()->removeEventFilter(this);
    // The find window goes with the editor whose text it searches.
    if (win_find_text *f = win_find_text::instance())
        if (f->parentWidget() == this)
            win_find_text::destroy_instance();
}

bool win_xml_editor::eventFilter(QObject *watched, QEvent *event)
{
    // The formats are set before the paint event goes on to the text area, so the lines are drawn
    // with them at once. The event is passed on, not consumed.
    if (watched == text_->viewport() && event->type() == QEvent::Paint)
        highlight_shown_lines();
    return QDialog::eventFilter(watched, event);
}

void win_xml_editor::highlight_shown_lines()
{
    // Guards against a nested call, should the formatting lead to another paint while this one is
    // still at work.
    if (highlighting_)
        return;
    highlighting_ = true;
    const QWidget *port = text_->viewport();
    const int first = text_->cursorForPosition(QPoint(0, 0)).blockNumber();
    const int last = text_->cursorForPosition(QPoint(0, port->height())).blockNumber();
    highlighter_->highlight_lines(first, last);
    highlighting_ = false;
}

// ---- opening ----

bool win_xml_editor::open_path(const QString &path, int kind)
{
    // The file is read into a local buffer before anything in the editor is touched. Unsaved
    // changes are not asked about here; open_kind() does that, and a direct caller has to do it
    // first.
    QByteArray xml;
    if (!read_container(path, xml))
        return false;
    // The title first: loading the text passes through a modified state.
    setWindowTitle(QFileInfo(path).fileName() + tr("[*] - XML Editor"));
    text_->clear();
    text_->setPlainText(QString::fromUtf8(xml));
    // Without this the user could undo past the loaded text. Resetting the modified flag
    // afterwards also turns Save off again.
    text_->document()->clearUndoRedoStacks();
    text_->document()->setModified(false);
    path_ = path;
    // file_save_as() later picks its dialog texts, filter and file extension by this kind.
    kind_ = kind;
    text_->setEnabled(true);
    a_save_as->setEnabled(true);
    // Called directly because the position labels are blank before the first load, and a cursor
    // that is still at the start need not send a signal.
    changed_cursor_pos();
    return true;
}

void win_xml_editor::open_kind(int kind)
{
    // Asked before the file dialog appears: Cancel, or a save that fails, leaves the current text
    // in place.
    if (!maybe_save())
        return;
    // The leading :: is needed because the member file_kind() hides the free function of that
    // name.
    const file_kind_texts *k = ::file_kind(kind);
    const QString path = run_file_dialog(this, file_dialog, false, file_dialog_text(k->open_title),
                                         open_directory(kind), QLatin1String(k->filter));
    if (path.isEmpty())
        return;
    open_path(path, kind);
}

void win_xml_editor::file_open_prj() { open_kind(FILE_PROJECT); }
void win_xml_editor::file_open_ssf() { open_kind(FILE_SYMBOL); }
void win_xml_editor::file_open_pff() { open_kind(FILE_FOOTPRINT); }

// ---- saving ----

bool win_xml_editor::save_to(const QString &path)
{
    // Writing comes first, so a failure returns before the path, title or modified flag has
    // changed.
    if (!write_container(path, text_->toPlainText().toUtf8()))
        return false;
    path_ = path;
    setWindowTitle(QFileInfo(path).fileName() + tr("[*] - XML Editor"));
    // The history ends with the save, and the text counts as saved; the
    // cursor and the view stay where they are.
    text_->document()->clearUndoRedoStacks();
    text_->document()->setModified(false);
    return true;
}

bool win_xml_editor::file_save()
{
    if (path_.isEmpty())
        return false;
    return save_to(path_);
}

bool win_xml_editor::file_save_as()
{
    const file_kind_texts *k = ::file_kind(kind_);
    // Without texts for the current kind there is no dialog to show, so nothing is saved.
    if (!k)
        return false;
    const QString path = run_file_dialog(this, file_dialog, true, file_dialog_text(k->save_title), path_,
                                         QLatin1String(k->filter));
    if (path.isEmpty())
        return false;
    // The path adjusted for the kind, not the one typed, is written to and becomes the current
    // path.
    return save_to(path_with_extension(path, kind_));
}

bool win_xml_editor::maybe_save()
{
    if (!isWindowModified())
        return true;
    // The answer is the position of the button in the list: 0 saves, 1 goes on without saving, and
    // anything else stops the caller.
    const int answer = report_ask(tr("The file %1 has been modified. Do you want to save it now?")
                                      .arg(QFileInfo(path_).fileName()),
                                  {tr("&Yes"), tr("&No"), tr("&Cancel")}, 0, 1, QStringLiteral("Molvex"),
                                  report_kind::warning);
    if (answer == 0)
        return file_save();   // only a saved text lets the command go on
    return answer == 1;
}

// Exit and the window's close button both arrive here. The handler of QDialog is not called: it
// closes through reject(), which is empty in this class, and would then refuse the close because
// the window is still visible.
void win_xml_editor::closeEvent(QCloseEvent *event)
{
    if (maybe_save())
        event->accept();
    else
        event->ignore();
}

// ---- edit menu and status bar ----

void win_xml_editor::edit_find()
{
    // With the editor as parent, the find window can be used while this modal dialog is open, and
    // the destructor recognises it as its own.
    win_find_text::show_for(this, text_);
}

// Whether paste is possible depends on the clipboard, which no connection here follows, so it is
// checked each time the menu opens.
void win_xml_editor::menu_edit_open()
{
    const bool loaded = text_->isEnabled();
    a_paste->setEnabled(loaded && text_->canPaste());
    a_find->setEnabled(loaded);
}

void win_xml_editor::changed_cursor_pos()
{
    // Qt counts blocks and columns from 0, so the start of the text shows as Row 1, Column 1. With
    // wrapping off, a block is one visible line.
    const QTextCursor c = text_->textCursor();
    row_label_->setText(tr("Row") + QLatin1Char(' ') + QString::number(c.blockNumber() + 1));
    column_label_->setText(tr("Column") + QLatin1Char(' ') + QString::number(c.columnNumber() + 1));
}
