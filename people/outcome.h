// The result of a register operation: whether it worked, and why not in the user's words.
#pragma once

#include <QString>

namespace tormela::people {

// The reason is Russian, for the user, and empty on success.
struct Outcome {
    bool ok = true;
    QString reason;

    explicit operator bool() const { return ok; }
};

template <typename T> struct Result : Outcome { T value{}; };

} // namespace tormela::people
