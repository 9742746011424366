#pragma once
// One small interface for every message box and question. The program shows
// them as message boxes, molvex-cli prints them on stderr, tests script them.
#include <QRect>
#include <QString>
#include <QStringList>
#include <QList>
#include <memory>

enum class report_kind { information, warning, critical, question };

struct report_message {
    report_kind kind;
    QString title;
    QString text;
    QStringList buttons;   // empty for plain messages
    int answer = -1;       // index of the chosen button for questions
};

// How far a long piece of work has come (ground-plane fill, insulation check,
// netlist update, outputs), and whether the user wants it stopped. Made by
// the reporter for one piece of work and dropped when the work ends.
class progress {
public:
    virtual ~progress() = default;
    // done of total steps are finished. Answers false once the user has
    // cancelled: the work then stops and leaves the design as it was.
    virtual bool advance(qint64 done, qint64 total) = 0;
};

class reporter {
public:
    virtual ~reporter() = default;
    // A message with one OK button.
    virtual void show(report_kind kind, const QString &title, const QString &text) = 0;
    // A question with the given button texts; returns the index of the button
    // chosen. default_button is where Enter goes, escape_button where Esc goes.
    virtual int ask(report_kind kind, const QString &title, const QString &text,
                    const QStringList &buttons, int default_button, int escape_button) = 0;
    // The same question asked again and again (a loop over many items): the
    // box stands where the previous one stood when it was closed. place
    // holds that geometry between calls (a null rectangle the first time:
    // the default placement). By default the question is asked as above.
    virtual int ask_placed(report_kind kind, const QString &title, const QString &text,
                           const QStringList &buttons, int default_button, int escape_button, QRect &place)
    {
        (void)place;
        return ask(kind, title, text, buttons, default_button, escape_button);
    }
    // Starts showing the progress of a long piece of work named label. By
    // default nothing is shown and nothing cancels.
    virtual std::unique_ptr<progress> start_progress(const QString &label);
};

// The reporter in use; a plain stderr reporter until the program or a test sets one.
reporter &current_reporter();
// Installs r (not owned); nullptr restores the stderr reporter.
void set_reporter(reporter *r);

// Short forms for the common boxes.
void report_error(const QString &text, const QString &title = QStringLiteral("Error"));
void report_warning(const QString &text, const QString &title = QStringLiteral("Warning"));
void report_info(const QString &text, const QString &title = QStringLiteral("Molvex"));
void report_critical(const QString &text, const QString &title = QStringLiteral("Molvex"));
// Yes/No question; true for Yes.
// Progress of a long piece of work through the reporter in use.
std::unique_ptr<progress> report_progress(const QString &label);
bool report_yes_no(const QString &text, const QString &title = QStringLiteral("Molvex"), bool default_yes = true);
int report_ask(const QString &text, const QStringList &buttons, int default_button, int escape_button,
               const QString &title = QStringLiteral("Molvex"), report_kind kind = report_kind::question);

// Prints messages on stderr and answers every question with its default.
// With print_progress set (molvex-cli --progress) long work prints
// "label: N%" lines on stderr as it goes; otherwise nothing extra.
class stderr_reporter : public reporter {
public:
    bool print_progress = false;
    std::unique_ptr<progress> start_progress(const QString &label) override;
    void show(report_kind kind, const QString &title, const QString &text) override;
    int ask(report_kind kind, const QString &title, const QString &text,
            const QStringList &buttons, int default_button, int escape_button) override;
};

// Records every message and answers questions from a queue of button texts or
// indexes (tests). An unanswered question fails loudly: it returns the escape
// button and is recorded with answer -2 so a test can see it.
class scripted_reporter : public reporter {
public:
    QList<report_message> messages;
    QStringList progress_labels;   // every piece of long work started, in order
    int cancel_after = -1;         // >= 0: the progress asks to stop after that many advances
    int advances = 0;              // advances seen over all pieces of work
    std::unique_ptr<progress> start_progress(const QString &label) override;
    QStringList answers;   // button texts to choose, in order ("Yes", "No", "Cancel", ...)
    void show(report_kind kind, const QString &title, const QString &text) override;
    int ask(report_kind kind, const QString &title, const QString &text,
            const QStringList &buttons, int default_button, int escape_button) override;
    QString last_text() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear()
    {
        messages.clear();
        answers.clear();
        progress_labels.clear();
        cancel_after = -1;
        advances = 0;
    }
};

// Installs a reporter for the lifetime of the guard.
class reporter_guard {
public:
    explicit reporter_guard(reporter *r);
    ~reporter_guard();
private:
    reporter *previous_;
};
