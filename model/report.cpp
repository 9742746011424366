/*
 * Sends messages, questions and progress to whichever reporter is active. The report_ functions
 * keep no state: each looks up current_reporter at the moment of the call and goes through its
 * virtual methods, so installing another reporter redirects the calls that follow. While none is
 * installed, a static stderr_reporter serves them. Progress objects are made by the reporter in
 * use when the work starts and stay with that work, even if another reporter is installed
 * meanwhile.
 */
#include "model/report.h"
#include <QElapsedTimer>
#include <cstdio>

namespace {
// Work whose progress nobody watches.
class silent_progress : public progress {
public:
    bool advance(qint64, qint64) override { return true; }
};

// "label: N%" on stderr, at most a line per whole percent and per half second.
class printed_progress : public progress {
public:
    explicit printed_progress(const QString &label) : label_(label.toLocal8Bit()) { clock_.start(); }
    ~printed_progress() override
    {
        // The throttle in advance may have held back the last steps, so the series is closed here.
        // With last_ still at -1 no line was printed, and none is added.
        if (last_ >= 0 && last_ < 100)
            std::fprintf(stderr, "%s: 100%%\n", label_.constData());
    }
    bool advance(qint64 done, qint64 total) override
    {
        // Multiplying before dividing keeps the fraction: 1 of 3 gives 33. A total of zero counts
        // as 0%, and 7 of 5 is held at 100.
        const int percent = total > 0 ? int(qBound<qint64>(0, done * 100 / total, 100)) : 0;
        // The first call and 100% print at once. In between, after a line for 10%, 11% that comes
        // 200 ms later is dropped and 14% after 600 ms is printed.
        if (percent > last_ && (last_ < 0 || percent == 100 || clock_.elapsed() >= 500)) {
            std::fprintf(stderr, "%s: %d%%\n", label_.constData(), percent);
            last_ = percent;
            clock_.restart();
        }
        return true;
    }
private:
    QByteArray label_;
    QElapsedTimer clock_;
    int last_ = -1;
};

// Counts advances for a test and stops where the test says.
class scripted_progress : public progress {
public:
    // Keeps a reference, so the scripted_reporter must outlive the progress it handed out.
    explicit scripted_progress(scripted_reporter &owner) : owner_(owner) {}
    bool advance(qint64, qint64) override
    {
        ++owner_.advances;
        // With cancel_after at 2, the first two advances answer true and the third false. The
        // count lives in the reporter, so it carries over to the next piece of work until clear
        // resets it.
        return owner_.cancel_after < 0 || owner_.advances <= owner_.cancel_after;
    }
private:
    scripted_reporter &owner_;
};

stderr_reporter default_reporter;
reporter *active = nullptr;
reporter *active_or_default() { return active ? active : &default_reporter; }
}

reporter &current_reporter() { return *active_or_default(); }
void set_reporter(reporter *r) { active = r; }

// previous_ is read before the body overwrites active. Nested guards must therefore end in reverse
// order, or an older reporter is put back too early.
reporter_guard::reporter_guard(reporter *r) : previous_(active) { active = r; }
reporter_guard::~reporter_guard() { active = previous_; }

std::unique_ptr<progress> reporter::start_progress(const QString &)
{
    return std::make_unique<silent_progress>();
}

std::unique_ptr<progress> report_progress(const QString &label) { return current_reporter().start_progress(label); }

std::unique_ptr<progress> stderr_reporter::start_progress(const QString &label)
{
    if (print_progress)
        return std::make_unique<printed_progress>(label);
    return reporter::start_progress(label);
}

std::unique_ptr<progress> scripted_reporter::start_progress(const QString &label)
{
    progress_labels << label;
    return std::make_unique<scripted_progress>(*this);
}

void report_error(const QString &text, const QString &title) { current_reporter().show(report_kind::critical, title, text); }
void report_warning(const QString &text, const QString &title) { current_reporter().show(report_kind::warning, title, text); }
void report_info(const QString &text, const QString &title) { current_reporter().show(report_kind::information, title, text); }
void report_critical(const QString &text, const QString &title) { current_reporter().show(report_kind::critical, title, text); }

bool report_yes_no(const QString &text, const QString &title, bool default_yes)
{
    // No is also the escape button, so closing the box counts as No whatever the default is.
    return current_reporter().ask(report_kind::question, title, text,
                                  {QStringLiteral("Yes"), QStringLiteral("No")},
                                  default_yes ? 0 : 1, 1) == 0;
}

int report_ask(const QString &text, const QStringList &buttons, int default_button, int escape_button,
               const QString &title, report_kind kind)
{
    return current_reporter().ask(kind, title, text, buttons, default_button, escape_button);
}

void stderr_reporter::show(report_kind, const QString &, const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

int stderr_reporter::ask(report_kind, const QString &, const QString &text,
                         const QStringList &buttons, int default_button, int)
{
    // value() gives an empty string for an index outside the list, so printing works even then.
    const QString chosen = buttons.value(default_button);
    std::fprintf(stderr, "%s [%s]\n", text.toLocal8Bit().constData(), chosen.toLocal8Bit().constData());
    return default_button;
}

void scripted_reporter::show(report_kind kind, const QString &title, const QString &text)
{
    messages.append({kind, title, text, {}, -1});
}

int scripted_reporter::ask(report_kind kind, const QString &title, const QString &text,
                           const QStringList &buttons, int, int escape_button)
{
    int answer = -2;
    if (!answers.isEmpty()) {
        // The answer is used up even when it matches no button, so the next question gets the one
        // after it.
        const QString want = answers.takeFirst();
        for (int i = 0; i < buttons.size(); ++i) {
            QString b = buttons[i];
            // Drops the shortcut mark, so the answer "Yes" finds a button written "&Yes".
            b.remove(QLatin1Char('&'));
            if (b == want || buttons[i] == want) { answer = i; break; }
        }
        // Button texts win over indexes: with buttons "1" and "2", the answer "1" picks index 0.
        // An index out of range leaves the -2.
        if (answer < 0) {
            bool ok = false;
            const int idx = want.toInt(&ok);
            if (ok && idx >= 0 && idx < buttons.size()) answer = idx;
        }
    }
    messages.append({kind, title, text, buttons, answer});
    return answer >= 0 ? answer : escape_button;
}
