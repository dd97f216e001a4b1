#pragma once
// The two types every subsystem meets in, declared for headers that only pass them on. They
// live in vm::app with the rest of src/app; vm names them too, because every subsystem's
// handlers and procedures take them.
namespace vm::app {
struct AppState;
class MainForm;
}  // namespace vm::app

namespace vm {
using app::AppState;
using app::MainForm;
}  // namespace vm
