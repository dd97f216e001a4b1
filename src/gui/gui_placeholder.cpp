// Qt Widgets binding of the form models.
namespace vm::gui { int placeholder() { return 0; } }
