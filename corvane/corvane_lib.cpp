// The shared library corvane is the sum of its folders' static libraries; this file only
// gives the target a source of its own.
namespace corvane {
int corvane_abi_version() { return 1; }
}
