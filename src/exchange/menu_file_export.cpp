// File > Export: the current prescription as a text table, into a new or existing lens export
// file, or into an existing lens & glass data file other than the linked one.
#include "exchange/menu_file_export.h"

#include <QDir>
#include <QFileInfo>

#include "app/app_state.h"
#include "app/db_messages.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "exchange/exchange_state.h"
#include "exchange/export_names.h"
#include "exchange/import_sources.h"
#include "exchange/lens_file_export.h"
#include "exchange/text_export.h"
#include "optics/working_copy.h"
#include "platform/services.h"

namespace vm::exchange {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The chosen name once it passes the checks, or "" when the dialog was cancelled. A refused
// name shows why and the dialog again, with no name in it.
QString ChooseExportPath(AppState& s, const QString& linked, const QString& proposal, bool smallLayout) {
  Dialogs& dialogs = *s.dialogs;
  const QString dir = s.exchange.LastFileDir.isEmpty() ? QDir::currentPath() : s.exchange.LastFileDir;
  QString name = proposal;
  int filterIndex = 1;
  for (;;) {
    const QString chosen =
        dialogs.saveFileFiltered(QStringLiteral("Export"), exchange::kExportFilter, dir, name, filterIndex);
    name.clear();
    if (chosen.isEmpty()) return {};
    const QString path = exchange::WithExportExtension(chosen, filterIndex);
    // The program's own files are refused by the name chosen as well as by the name written.
    auto names = [&](const QStringList& files) {
      return exchange::IsOneOfFiles(chosen, files) || exchange::IsOneOfFiles(path, files);
    };
    if (names({linked, s.app.DbFile})) {
      dialogs.msgBox(QStringLiteral("You cannot export to the database bound to this application!"), vbInformation);
      continue;
    }
    if (names({s.app.DataPath + QLatin1Char('/') + app::kStructureFileName})) {
      dialogs.msgBox(QStringLiteral("Enter a new file name as the destination export file!"), vbInformation);
      continue;
    }
    // Only a lens & glass data file that exists can take the prescription.
    if (exchange::ExportTargetOf(path) == exchange::ExportTarget::DataFile && !FileExists(path)) {
      if (!smallLayout)
        dialogs.msgBox(QStringLiteral("You must select an existing Velmora Lens and Glass") + kCrLf +
                       QStringLiteral("Data (.LGF) file as the target for this export action."));
      continue;
    }
    return path;
  }
}

}  // namespace

void ExportCurrentRx(AppState& s, const app::MainGrids& grids, const app::ObjectBoxes& boxes, bool smallLayout) {
  Dialogs& dialogs = *s.dialogs;
  // A new prescription's stored row is a placeholder until its first save.
  if (s.catalogue.NewRxMode == -1) {
    dialogs.msgBox(QStringLiteral("Please save the new Rx before exporting it."), vbInformation);
    return;
  }
  const QString linked = app::ResolveLinkPath(
      s.app.DataPath,
      app::DLookup(s, app::FieldName(app::DefaultsField::LinkFilePath), QStringLiteral("Program Defaults"), QString(), QString())
          .toString());
  // The prescription of the list's current row; the window's caption names it only once the
  // list's row has changed since the start.
  const QString rxName = grids.listing(RxField::RxName).value().toString();
  const QString path = ChooseExportPath(s, linked, exchange::ProposedExportName(rxName), smallLayout);
  if (path.isEmpty()) return;

  auto nameExists = [&] {
    app::SetMousePointer(s, app::vbArrow);
    dialogs.msgBox(
        QStringLiteral("An Rx with the same name as the current Rx already exists in the destination database.") +
        kCrLf + kCrLf + QStringLiteral("Export operation cancelled."));
  };
  try {
    app::SetMousePointer(s, app::vbHourglass);
    if (exchange::ExportTargetOf(path) == exchange::ExportTarget::TextTable) {
      exchange::WriteTextExport(
          path, exchange::TextExportContent(boxes.TextUnits.text(), *optics::ReadWorkingCopyAfresh(s)));
    } else {
      const exchange::ExportedRx rx = exchange::CurrentRxForExport(s, rxName);
      if (exchange::ExportTargetOf(path) == exchange::ExportTarget::ExportFile && !FileExists(path)) {
        const QString structure = s.app.DataPath + QLatin1Char('/') + app::kStructureFileName;
        if (!FileExists(structure)) {
          app::SetMousePointer(s, app::vbArrow);
          dialogs.msgBox(QStringLiteral("Unable to locate needed file, 'Velmora_Structure.lxf'"));
          return;
        }
        if (exchange::ExportToNewLensFile(path, structure, rx) == exchange::LensExportResult::NameExists)
          return nameExists();
      } else if (exchange::WriteRxToLensFile(path, rx) == exchange::LensExportResult::NameExists) {
        return nameExists();
      }
    }
  } catch (const RuntimeError& e) {
    app::SetMousePointer(s, app::vbArrow);
    dialogs.msgBox(QStringLiteral("An unspecified export error has occurred.") + kCrLf + kCrLf + app::MessageAndCause(e));
    return;
  }
  app::SetMousePointer(s, app::vbArrow);
  dialogs.msgBox(QStringLiteral("Export to ") + path + QStringLiteral(" Complete!"));
  s.exchange.LastFileDir = QFileInfo(path).absolutePath();
}

}  // namespace vm::exchange
