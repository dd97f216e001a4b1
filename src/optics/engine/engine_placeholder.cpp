namespace vm::engine { int placeholder() { return 0; } }
