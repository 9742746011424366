/*
 * Runs encode_container and write_recovery on a worker thread, with started_ held from start()
 * until wait() has joined the thread and taken its result.
 */
#include "io/recovery_writer.h"
#include "io/file_format.h"
#include "io/recovery.h"
#include <utility>

// Destroying a std::thread that is still joinable ends the program, and the worker writes result_
// through this, so it must be joined first.
recovery_writer::~recovery_writer()
{
    wait();
}

bool recovery_writer::start(const QString &recovery, const QString &design, QByteArray xml,
                            std::function<void()> finished)
{
    if (started_)
        return false;
    started_ = true;
    result_ = recovery_write_result();
    // The thread owns its copies; the result is read only after join().
    worker_ = std::thread([this, recovery, design, text = std::move(xml), done = std::move(finished)]() mutable {
        recovery_write_result r;
        r.recovery = recovery;
        QByteArray packed = encode_container(text);
        text.clear();
        r.ok = write_recovery(recovery, design, packed, &r.error);
        // Stored before done() runs, so the result is in place when the news goes out.
        result_ = std::move(r);
        if (done)
            done();
    });
    return true;
}

recovery_write_result recovery_writer::wait()
{
    if (!started_)
        return recovery_write_result();
    if (worker_.joinable())
        worker_.join();
    started_ = false;
    return std::exchange(result_, recovery_write_result());
}
