#pragma once
// The host's persistence service for one control: named text values, each read with a
// default and written with a default (a value equal to its default is not stored).

#include <string>

namespace pv {

class PropertyStore {
public:
    virtual ~PropertyStore() = default;
    virtual std::string ReadProperty(const std::string& name, const std::string& defaultValue) = 0;
    virtual void WriteProperty(const std::string& name, const std::string& value,
                               const std::string& defaultValue) = 0;
};

} // namespace pv
