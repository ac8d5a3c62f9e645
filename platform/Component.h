#pragma once
// Components are created by class identifier, as the platform creates its outside components
// ("Plotvane3D.ChartApplet", "TWImageServer.ImImageWriter") and the library's own. Each folder
// registers its components when it is loaded (ComponentRegistration), so that this one knows
// none of them.

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace pv {

class Component {
public:
    virtual ~Component() = default;
};

class ComponentFactory {
public:
    using Maker = std::function<std::shared_ptr<Component>()>;

    // Throws DtcError when no component has that identifier (case does not matter).
    static std::shared_ptr<Component> Create(const std::string& classId);
    // A later registration of the same identifier replaces the earlier one.
    static void Register(const std::string& classId, Maker maker);

    // Creates and checks that the component is of the expected kind.
    template <class T> static std::shared_ptr<T> CreateAs(const std::string& classId) {
        auto made = std::dynamic_pointer_cast<T>(Create(classId));
        if (!made) failWrongKind(classId);
        return made;
    }

private:
    [[noreturn]] static void failWrongKind(const std::string& classId);
};

// Registers at start-up: a namespace-scope object of this type in the folder that makes the
// component.
struct ComponentRegistration {
    ComponentRegistration(const std::string& classId, ComponentFactory::Maker maker) {
        ComponentFactory::Register(classId, std::move(maker));
    }
};

} // namespace pv
