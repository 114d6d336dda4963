// The one source of the windows' suites' precompiled-header carrier (tests/CMakeLists.txt):
// a target needs a source to build its precompiled header with.
