#pragma once

#include <stdexcept>
#include <string>

namespace ferrolay {

// A generation run that failed. The message is for the user, as is.
class RunError : public std::runtime_error {
public:
    explicit RunError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace ferrolay
