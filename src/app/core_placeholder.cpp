namespace vm { int core_placeholder() { return 0; } }
