#include "platform/MessageBoxes.h"

#include <cstdio>

namespace pv {

namespace {
std::shared_ptr<MessageBoxes>& current() {
    static std::shared_ptr<MessageBoxes> boxes = std::make_shared<ConsoleMessageBoxes>();
    return boxes;
}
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
    return MsgAnswer::OK;
}

MsgAnswer ConsoleMessageBoxes::show(const std::string& title, const std::string& text, MsgIcon icon,
                                    MsgButtons buttons) {
    if (icon == MsgIcon::Critical) ++critical_;
    std::string line = title.empty() ? text : title + ": " + text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return FirstAnswer(buttons);
}

MessageBoxes& messageBoxes() { return *current(); }

std::shared_ptr<MessageBoxes> setMessageBoxes(std::shared_ptr<MessageBoxes> boxes) {
    auto previous = current();
    current() = boxes ? std::move(boxes) : std::make_shared<ConsoleMessageBoxes>();
    return previous;
}

} // namespace pv
