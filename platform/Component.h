#pragma once
// Components are created by class identifier, as the platform creates its outside components
// ("Plotvane3D.ChartApplet", "TWImageServer.ImImageWriter") and the library's own.

#include <functional>
#include <memory>
#include <string>

namespace pv {

class Component {
public:
    virtual ~Component() = default;
};

class ComponentFactory {
public:
    using Maker = std::function<std::shared_ptr<Component>()>;

    // Throws DtcError when no component has that identifier.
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

} // namespace pv
