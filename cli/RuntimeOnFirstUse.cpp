// The statically linked command needs only a handful of functions from the GCC unwinder library
// (libgcc_s: throwing an exception) and the maths library (libm: fmod and the rounding mode the
// C++ run-time's number conversions check). Named as the command's dependencies, both would be
// mapped and relocated at every start, a tenth of what `plotvane --version` costs, though most
// commands throw nothing. So the command defines those functions itself, and each forwards to the
// real one, its library loaded at the first call.
//
// They are exported like the rest of the run-time: the libraries the command loads later (chart
// drawing, workbooks, the debugger's window) reach libgcc_s through them too, so the process has
// one unwinder, whoever throws.

#include <dlfcn.h>
#include <unwind.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void cannotLoad(const char* what) {
    std::fprintf(stderr, "plotvane: cannot load %s: %s\n", what, dlerror());
    std::abort();
}

void* libraryNamed(const char* soname) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) cannotLoad(soname);
    return library;
}

template <typename Function>
Function* entry(void* library, const char* name) {
    void* address = dlsym(library, name);
    if (!address) cannotLoad(name);
    return reinterpret_cast<Function*>(address);
}

struct Unwinder {
    decltype(_Unwind_RaiseException)* raiseException;
    decltype(_Unwind_Resume)* resume;
    decltype(_Unwind_Resume_or_Rethrow)* resumeOrRethrow;
    decltype(_Unwind_DeleteException)* deleteException;
    decltype(_Unwind_GetLanguageSpecificData)* getLanguageSpecificData;
    decltype(_Unwind_GetRegionStart)* getRegionStart;
    decltype(_Unwind_GetDataRelBase)* getDataRelBase;
    decltype(_Unwind_GetTextRelBase)* getTextRelBase;
    decltype(_Unwind_GetIPInfo)* getIPInfo;
    decltype(_Unwind_SetGR)* setGR;
    decltype(_Unwind_SetIP)* setIP;
};

// The function of that name in the library, as the declaration of that name types it.
#define PV_ENTRY(library, name) entry<decltype(name)>(library, #name)

const Unwinder& unwinder() {
    static const Unwinder functions = [] {
        void* library = libraryNamed("libgcc_s.so.1");
        return Unwinder{
            PV_ENTRY(library, _Unwind_RaiseException),
            PV_ENTRY(library, _Unwind_Resume),
            PV_ENTRY(library, _Unwind_Resume_or_Rethrow),
            PV_ENTRY(library, _Unwind_DeleteException),
            PV_ENTRY(library, _Unwind_GetLanguageSpecificData),
            PV_ENTRY(library, _Unwind_GetRegionStart),
            PV_ENTRY(library, _Unwind_GetDataRelBase),
            PV_ENTRY(library, _Unwind_GetTextRelBase),
            PV_ENTRY(library, _Unwind_GetIPInfo),
            PV_ENTRY(library, _Unwind_SetGR),
            PV_ENTRY(library, _Unwind_SetIP),
        };
    }();
    return functions;
}

struct Maths {
    double (*fmod)(double, double);
    int (*fegetround)();
    int (*fesetround)(int);
};

const Maths& maths() {
    static const Maths functions = [] {
        void* library = libraryNamed("libm.so.6");
        return Maths{
            entry<double(double, double)>(library, "fmod"),
            entry<int()>(library, "fegetround"),
            entry<int(int)>(library, "fesetround"),
        };
    }();
    return functions;
}

#undef PV_ENTRY

} // namespace

extern "C" {

_Unwind_Reason_Code _Unwind_RaiseException(_Unwind_Exception* exception) {
    return unwinder().raiseException(exception);
}
void _Unwind_Resume(_Unwind_Exception* exception) { unwinder().resume(exception); }
_Unwind_Reason_Code _Unwind_Resume_or_Rethrow(_Unwind_Exception* exception) {
    return unwinder().resumeOrRethrow(exception);
}
void _Unwind_DeleteException(_Unwind_Exception* exception) { unwinder().deleteException(exception); }
void* _Unwind_GetLanguageSpecificData(_Unwind_Context* context) {
    return unwinder().getLanguageSpecificData(context);
}
_Unwind_Ptr _Unwind_GetRegionStart(_Unwind_Context* context) { return unwinder().getRegionStart(context); }
_Unwind_Ptr _Unwind_GetDataRelBase(_Unwind_Context* context) { return unwinder().getDataRelBase(context); }
_Unwind_Ptr _Unwind_GetTextRelBase(_Unwind_Context* context) { return unwinder().getTextRelBase(context); }
_Unwind_Ptr _Unwind_GetIPInfo(_Unwind_Context* context, int* beforeInstruction) {
    return unwinder().getIPInfo(context, beforeInstruction);
}
void _Unwind_SetGR(_Unwind_Context* context, int index, _Unwind_Word value) {
    unwinder().setGR(context, index, value);
}
void _Unwind_SetIP(_Unwind_Context* context, _Unwind_Ptr value) { unwinder().setIP(context, value); }

double fmod(double x, double y) noexcept { return maths().fmod(x, y); }
int fegetround() noexcept { return maths().fegetround(); }
int fesetround(int mode) noexcept { return maths().fesetround(mode); }

} // extern "C"
