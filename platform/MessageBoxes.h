#pragma once
// Message boxes: title, text, icon and buttons in, the author's answer out. The library asks
// the current implementation; the command line prints, tests record.

#include <memory>
#include <string>

namespace pv {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                           MsgButtons buttons) = 0;
};

// The first button of a set: what a box answers when nobody is there to choose.
MsgAnswer FirstAnswer(MsgButtons buttons);

// Prints "TITLE: TEXT" on standard error and answers with the first button.
class ConsoleMessageBoxes : public MessageBoxes {
public:
    MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                   MsgButtons buttons) override;
    int criticalCount() const { return critical_; }

private:
    int critical_ = 0;
};

// The implementation in use; a console one until another is installed.
MessageBoxes& messageBoxes();
std::shared_ptr<MessageBoxes> currentMessageBoxes();
// Installs an implementation and returns the one it replaces.
std::shared_ptr<MessageBoxes> setMessageBoxes(std::shared_ptr<MessageBoxes> boxes);
// Installs an implementation for the calling thread only, in front of the shared one (null
// removes it), and returns the thread's previous one.
std::shared_ptr<MessageBoxes> setThreadMessageBoxes(std::shared_ptr<MessageBoxes> boxes);

} // namespace pv
