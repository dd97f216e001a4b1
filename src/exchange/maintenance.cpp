// File > vl Maintenance: asks for a compaction of both database files at the next start.
#include "exchange/maintenance.h"

#include <QFile>
#include <QTextStream>

#include "app/app_state.h"
#include "app/program_db.h"
#include "app/table_columns.h"
#include "platform/services.h"

namespace vm::exchange {

void RequestCompaction(AppState& state) {
  const QString lb = QStringLiteral("\r\n");
  const QString prompt = QStringLiteral("This procedure will compact the data and application") + lb +
                         QStringLiteral("databases when they can next be opened for exclusive use.") + lb + lb +
                         QStringLiteral("This can occur when you restart the application") + lb +
                         QStringLiteral("and no other network users have the application open.");
  if (state.dialogs->msgBox(prompt, vbOKCancel) != vbOK) return;
  // The request names the linked data file by its full path; the start-up compacts that file
  // even when another is linked by then, but only a Velmora lens & glass data file.
  Value link = app::DLookup(state, app::FieldName(app::DefaultsField::LinkFilePath), QStringLiteral("Program Defaults"), QString(),
                            QString());
  QFile request(GetTempDir() + QStringLiteral("compact.tmp"));
  if (!request.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
  QTextStream out(&request);
  out << app::ResolveLinkPath(state.app.DataPath, link.toString()) << '\n';
}

}  // namespace vm::exchange
