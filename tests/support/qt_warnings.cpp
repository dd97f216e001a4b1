/*
 * A process-wide Qt message handler that turns misuse warnings into test failures, or into notes
 * on the innermost living QtWarnings. Every message is then passed on to the handler that was
 * installed before.
 */
#include "support/qt_warnings.h"

#include <gtest/gtest.h>

#include <QtGlobal>

namespace vm::test {
namespace {

QtMessageHandler qtHandler = nullptr;
// The innermost live recorder; recorders nest as a stack through outer_.
QtWarnings* recording = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && IsQtMisuseWarning(message)) {
    // A test that records them asserts on them itself.
    if (recording) {
      recording->note(message);
    } else {
      ADD_FAILURE() << "Qt: " << message.toStdString();
    }
  }
  // Every message, misuse or not, still reaches the previous handler.
  if (qtHandler) qtHandler(type, context, message);
}

}  // namespace

bool IsQtMisuseWarning(const QString& message) {
  return message.contains(QLatin1String("called with an editor that does not belong to this view"));
}

void FailOnQtMisuse() { qtHandler = qInstallMessageHandler(onMessage); }

// Each recorder restores its outer one, so recorders must end in the reverse order of their
// creation.
QtWarnings::QtWarnings() : outer_(recording) { recording = this; }
QtWarnings::~QtWarnings() { recording = outer_; }

}  // namespace vm::test
