// File > Link (another lens & glass data file becomes the linked one) and File > Unlock Library
// (the edit lock of a library data file lifted until the main window's load runs again); and the
// handlers of File > Export and File > vl Maintenance, which hand over to their procedures.
#include <QDir>
#include <QFileInfo>

#include "app/frm_splash.h"
#include "app/main_form.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/rx_listing.h"
#include "exchange/maintenance.h"
#include "exchange/menu_file_export.h"
#include "platform/services.h"

namespace vm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

void MainForm::MenuFileLink_Click() {
  AppState& s = state;
  Dialogs& dialogs = *s.dialogs;
  // The load that links the new file replaces the working copy's state; unsaved edits are offered
  // for saving first, as every command that leaves the current prescription does.
  if (!catalogue::OfferToSaveEdits(*this)) return;
  const QString current = app::ResolveLinkPath(
      s.app.DataPath,
      app::DLookup(s, app::FieldName(app::DefaultsField::LinkFilePath), QStringLiteral("Program Defaults"), QString(), QString())
          .toString());
  if (dialogs.msgBox(QStringLiteral("This Application is currently linked to the following Velmora Lens & Glass Data "
                                    "File: ") +
                         kCrLf + kCrLf + current + kCrLf + kCrLf +
                         QStringLiteral("Click 'OK' to locate and link to an alternate Lens & Glass Data File."),
                     vbOKCancel, QStringLiteral("Linked File Information")) != vbOK)
    return;

  const QString path = dialogs.openFile(QStringLiteral("Link"), QStringLiteral("Velmora Lens & Glass Data Files (*.lgf)|*.lgf|"),
                                        QDir::currentPath());
  if (path.isEmpty() || !FileExists(path)) return;
  // A data file is known by its extension and by what it holds, not by a name part of its path.
  if (QFileInfo(path).suffix().compare(QStringLiteral("lgf"), Qt::CaseInsensitive) != 0) {
    dialogs.msgBox(QStringLiteral("You may link only to a Velmora Lens & Glass Data File!"));
    return;
  }
  if (const QString problem = app::DataFileProblem(path, s.app.ProgramDb.get()); !problem.isEmpty()) {
    dialogs.msgBox(QStringLiteral("The lens and glass data file '%1' cannot be linked: %2.").arg(path, problem),
                   vbOKOnly | vbExclamation);
    return;
  }

  app::SetMousePointer(s, app::vbHourglass);
  SkipFailedStep(s.skippedSteps, [&] {
    app::RunSQL(s, QStringLiteral("UPDATE [Program Defaults] SET [LinkFilePath] = ?"),
                {app::LinkPathToStore(s.app.DataPath, path)});
  });
  if (path.toUpper().contains(QLatin1String("LIBRARY")))
    dialogs.msgBox(QStringLiteral("IMPORTANT NOTE: The Rx data records in this linked 'Library' data file") + kCrLf +
                   QStringLiteral("may not be edited or deleted without first selecting 'Unlock Library' from the "
                                  "<File> Menu."));
  Form_Load();
  // The object boxes, the wavelengths and the drawing follow the prescription the load left in
  // the working copy, as at start.
  if (!s.app.Ended) app::ShowCurrentPrescription(s, *this);
  app::SetMousePointer(s, 0);
}

void MainForm::MenuFileUnlockLibrary_Click() {
  AppState& s = state;
  if (s.dialogs->msgBox(QStringLiteral("Click 'OK' to Unlock this Library File.") + kCrLf + kCrLf +
                            QStringLiteral("Relinking to this Library File will Reset the Lock."),
                        vbOKCancel) != vbOK)
    return;
  MenuEdit.setEnabled(true);
  MenuFileDelete.setEnabled(true);
  GridDetail.setEnabled(true);
  s.settings.LibraryLocked = 0;
  MenuFileUnlockLibrary.setEnabled(false);
}

void MainForm::MenuFileExport_Click() {
  exchange::ExportCurrentRx(state, *this, *this, preset.size == app::LayoutSize::Small);
}

void MainForm::MenuFileMaintain_Click() { exchange::RequestCompaction(state); }

}  // namespace vm
