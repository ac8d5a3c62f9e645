#pragma once
// One replaceable implementation of a platform service for the whole library: a default until
// another is installed (by the command, a window or a test). The shared implementation is
// installed before any thread that uses it starts; a thread may put one of its own in front of
// it for a while (a page rendered among others catches its controls' messages that way).

#include <memory>

namespace pv {

template <class Interface, class Default> class ServiceSlot {
public:
    static Interface& get() {
        const auto& own = threadSlot();
        return own ? *own : *slot();
    }
    static std::shared_ptr<Interface> current() {
        const auto& own = threadSlot();
        return own ? own : slot();
    }
    // Installs an implementation for every thread (null restores the default) and returns the
    // one it replaces.
    static std::shared_ptr<Interface> set(std::shared_ptr<Interface> service) {
        auto previous = slot();
        slot() = service ? std::move(service) : std::make_shared<Default>();
        return previous;
    }
    // Installs an implementation for the calling thread only, in front of the shared one (null
    // removes it), and returns the thread's previous one (null when it had none).
    static std::shared_ptr<Interface> setForThread(std::shared_ptr<Interface> service) {
        auto previous = std::move(threadSlot());
        threadSlot() = std::move(service);
        return previous;
    }

private:
    static std::shared_ptr<Interface>& slot() {
        static std::shared_ptr<Interface> service = std::make_shared<Default>();
        return service;
    }
    static std::shared_ptr<Interface>& threadSlot() {
        thread_local std::shared_ptr<Interface> service;
        return service;
    }
};

} // namespace pv
