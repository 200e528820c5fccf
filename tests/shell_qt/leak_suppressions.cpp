// The font library keeps a cache for the life of the process; that is not
// ours to free, so the leak checker is told to look away from it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
