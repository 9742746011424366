#pragma once
// Limits the size of the files the test process may write, as on a full disk.
#include <csignal>
#include <sys/resource.h>

// Writes to files stop beyond a few bytes while it lives: a save that has to
// write a whole project fails even for a user whom permissions do not stop.
class file_size_limit {
public:
    file_size_limit()
    {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ok_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
        if (ok_) {
            rlimit tight = old_;
            tight.rlim_cur = 64;
            ok_ = setrlimit(RLIMIT_FSIZE, &tight) == 0;
        }
    }
    ~file_size_limit()
    {
        if (ok_)
            setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    bool ok_ = false;
    void (*old_handler_)(int) = nullptr;
};
