// ICU's archives were compiled to be linked into programs: their host time zone code reads the C
// library's time zone variables directly, which a shared library cannot. The locale library
// formats in universal time only and never asks for the host's zone, so it gets copies of its
// own, seen by nothing else.

#define PV_HIDDEN __attribute__((visibility("hidden")))

extern "C" {
PV_HIDDEN long __timezone = 0;
PV_HIDDEN const char* __tzname[2] = {"UTC", "UTC"};
PV_HIDDEN const char* tzname[2] = {"UTC", "UTC"};
PV_HIDDEN int __daylight = 0;
PV_HIDDEN int daylight = 0;
PV_HIDDEN long timezone = 0;
}
