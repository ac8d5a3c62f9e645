/*
 * Prints message boxes to standard error and answers them without waiting for anyone. The free
 * functions pass through one ServiceSlot, which holds the implementation in use, with
 * ConsoleMessageBoxes as its default type.
 */
#include "platform/MessageBoxes.h"

#include "platform/ServiceSlot.h"

#include <cstdio>

namespace pv {

namespace {
using Slot = ServiceSlot<MessageBoxes, ConsoleMessageBoxes>;
} // namespace

MsgAnswer FirstAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OK:
    case MsgButtons::OKCancel: return MsgAnswer::OK;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    }
    // Reached only by a value outside the enumeration, since the switch covers its named values.
    return MsgAnswer::OK;
}

MsgAnswer ConsoleMessageBoxes::show(const std::string& title, const std::string& text, MsgIcon icon,
                                    MsgButtons buttons) {
    if (icon == MsgIcon::Critical) ++critical_;
    std::string line = title.empty() ? text : title + ": " + text;
    line += '\n';
    // Text and newline go out in one call, and by length, so that a zero byte in the text does not
    // cut the line short.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return FirstAnswer(buttons);
}

MessageBoxes& messageBoxes() { return Slot::get(); }

std::shared_ptr<MessageBoxes> currentMessageBoxes() { return Slot::current(); }

std::shared_ptr<MessageBoxes> setMessageBoxes(std::shared_ptr<MessageBoxes> boxes) {
    return Slot::set(std::move(boxes));
}

std::shared_ptr<MessageBoxes> setThreadMessageBoxes(std::shared_ptr<MessageBoxes> boxes) {
    return Slot::setForThread(std::move(boxes));
}

} // namespace pv
