// Feeds arbitrary bytes to the property store's reader, as a page's property data reaches it.
// Bytes it accepts are exactly the bytes the store writes back; bytes it refuses leave the store
// as it was.

#include "base/DtcError.h"
#include "platform/MemoryPropertyStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace pv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MemoryPropertyStore store;
    store.WriteProperty("Before", "kept", "");
    const std::string before = store.toBytes();
    try {
        store.fromBytes(bytes);
    } catch (const DtcError&) {
        if (store.toBytes() != before) std::abort();
        return 0;
    }
    if (store.toBytes() != bytes) std::abort();
    return 0;
}
