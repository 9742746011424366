#pragma once
// A recovery file packed and written away from the interface thread.
//
// The caller builds the design's XML text where the design lives (it reads
// the live design) and hands the text over; packing it into the container
// and writing it (write_recovery) happen on a thread of their own, which
// touches nothing but the text and the two paths it was given. One write at
// a time: while one is in flight, start refuses another. The result is
// collected by wait(), on the caller's thread; the destructor waits too, so
// a write in flight when the program ends is finished, never cut short.
#include <QByteArray>
#include <QString>
#include <functional>
#include <thread>

struct recovery_write_result {
    QString recovery;   // the file written (empty: no write was collected)
    bool ok = false;
    QString error;      // why it failed, fit for "Cannot write file %1:\n%2."
};

class recovery_writer {
public:
    recovery_writer() = default;
    ~recovery_writer();
    recovery_writer(const recovery_writer &) = delete;
    recovery_writer &operator=(const recovery_writer &) = delete;

    // Starts writing xml, packed, to recovery (design: as write_recovery).
    // finished is called on the writing thread once the file is written or
    // has failed; it must only pass the news on (post an event), never touch
    // the design or a widget. False, and nothing started, while a write
    // started earlier has not been collected by wait().
    bool start(const QString &recovery, const QString &design, QByteArray xml,
               std::function<void()> finished = {});
    // A write was started and has not been collected yet.
    bool busy() const { return started_; }
    // Waits until the write in flight ends and collects its result; a result
    // with an empty recovery when there was none.
    recovery_write_result wait();

private:
    std::thread worker_;
    recovery_write_result result_;
    bool started_ = false;
};
