// The translation unit that compiles the tests' precompiled header (tests/support/CMakeLists.txt).
