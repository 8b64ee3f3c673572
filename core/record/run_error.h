#pragma once

#include "message.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ferrolay {

// A generation run that failed, with the message for the user. what() is
// its text, for the edges that print it as it is.
class RunError : public std::runtime_error {
public:
    explicit RunError(Message m) : std::runtime_error(messageText(m)), message_(std::move(m)) {}
    explicit RunError(MessageId id, std::vector<Message> args = {})
        : RunError(Message(id, std::move(args)))
    {
    }
    const Message& message() const { return message_; }

private:
    Message message_;
};

} // namespace ferrolay
