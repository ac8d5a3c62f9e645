/*
 * Hands out the current Dialogs implementation and replaces it, both through the same ServiceSlot.
 */
#include "platform/Dialogs.h"

#include "platform/ServiceSlot.h"

namespace pv {

namespace {
using Slot = ServiceSlot<Dialogs, Dialogs>;
} // namespace

Dialogs& dialogs() { return Slot::get(); }

std::shared_ptr<Dialogs> setDialogs(std::shared_ptr<Dialogs> dialogs) { return Slot::set(std::move(dialogs)); }

} // namespace pv
