#pragma once
// Components are created by class identifier, as the platform creates its outside components
// ("Plotvane3D.ChartApplet", "TWImageServer.ImImageWriter") and the library's own. Each folder
// registers its components when it is loaded (ComponentRegistration), so that this one knows
// none of them.

#include <memory>
#include <string>

namespace pv {

class Component {
public:
    virtual ~Component() = default;
};

class ComponentFactory {
public:
    using Maker = std::shared_ptr<Component> (*)();

    // Throws DtcError when no component has that identifier (case does not matter).
    static std::shared_ptr<Component> Create(const std::string& classId);

    // Creates and checks that the component is of the expected kind.
    template <class T> static std::shared_ptr<T> CreateAs(const std::string& classId) {
        auto made = std::dynamic_pointer_cast<T>(Create(classId));
        if (!made) failWrongKind(classId);
        return made;
    }

private:
    [[noreturn]] static void failWrongKind(const std::string& classId);
};

// Registers a component at start-up: an object of this type at namespace scope in the folder
// that makes it, kept for the whole run (the libraries that register are never unloaded). It
// allocates nothing, so that registering costs a program's start next to nothing. A later
// registration of the same identifier wins.
class ComponentRegistration {
public:
    ComponentRegistration(const char* classId, ComponentFactory::Maker maker);
    ComponentRegistration(const ComponentRegistration&) = delete;
    ComponentRegistration& operator=(const ComponentRegistration&) = delete;

private:
    friend class ComponentFactory;
    const char* classId_;
    ComponentFactory::Maker maker_;
    const ComponentRegistration* next_;
};

} // namespace pv
