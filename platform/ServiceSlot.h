#pragma once
// One replaceable implementation of a platform service for the whole library: a default until
// another is installed (by the command, a window or a test). Single-threaded by design.

#include <memory>

namespace pv {

template <class Interface, class Default> class ServiceSlot {
public:
    static Interface& get() { return *slot(); }
    static std::shared_ptr<Interface> current() { return slot(); }
    // Installs an implementation (null restores the default) and returns the one it replaces.
    static std::shared_ptr<Interface> set(std::shared_ptr<Interface> service) {
        auto previous = slot();
        slot() = service ? std::move(service) : std::make_shared<Default>();
        return previous;
    }

private:
    static std::shared_ptr<Interface>& slot() {
        static std::shared_ptr<Interface> service = std::make_shared<Default>();
        return service;
    }
};

} // namespace pv
