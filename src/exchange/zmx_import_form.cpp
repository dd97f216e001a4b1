// The Zemax route's two public operations of the main window: a .zmx file converted into the
// scratch lens export file, and the check of the media written there.
//
// Choices made on purpose:
// - The reader (zmx_import.h) finds the catalogue glasses itself, before the apertures that need
//   their indices are filled; zmxFindMedia then checks what was written against the catalogue.
// - What the file holds that could not be imported as written is shown to the user, by surface;
//   a file the reader refuses writes nothing and says why.
// - The file is read whole, up to a size no lens file comes near.
#include <QFile>
#include <QFileInfo>

#include "app/main_form.h"
#include "exchange/import_sources.h"
#include "exchange/zmx_import.h"
#include "exchange/zmx_scratch_file.h"

namespace vm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kImportError = QStringLiteral("An unspecified import error has occurred.");
// Every refusal of the file ends with this: the import says nothing more.
const QString kCancelled = kCrLf + kCrLf + QStringLiteral("Import operation cancelled.");
constexpr qint64 kMaxZmxBytes = 16LL << 20;

QString ScratchPath(const AppState& s) { return s.app.DataPath + QStringLiteral("/") + exchange::kScratchFileName; }

QString Report(const exchange::ZmxImport& r) { return QString::fromStdString(exchange::FormatZmxReport(r.report)); }

bool NeedsCatalogue(const exchange::ZmxGlass& g) {
  return g.kind == exchange::ZmxGlass::Kind::Named || g.kind == exchange::ZmxGlass::Kind::Model;
}

}  // namespace

int16_t MainForm::zmxImport(const QString& path) {
  AppState& s = state;
  const QString fileName = QFileInfo(path).fileName();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    s.dialogs->msgBox(kImportError + kCrLf + kCrLf + QStringLiteral("'%1' cannot be read: %2").arg(path, file.errorString()) +
                      kCancelled);
    return 2;
  }
  if (file.size() > kMaxZmxBytes) {
    s.dialogs->msgBox(QStringLiteral("'%1' is too large to be a lens file.").arg(fileName) + kCancelled);
    return 2;
  }
  const QByteArray bytes = file.read(kMaxZmxBytes + 1);

  exchange::ZmxImport r;
  try {
    const exchange::GlassCatalogue catalogue = exchange::ReadGlassCatalogue(*s.app.ProgramDb);
    r = exchange::ReadZmx(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                          QFileInfo(path).completeBaseName().toStdString(), catalogue);
    if (r.outcome == exchange::ZmxOutcome::Refused) {
      s.dialogs->msgBox(QStringLiteral("'%1' cannot be imported:").arg(fileName) + kCrLf + kCrLf + Report(r) + kCancelled,
                        vbOKOnly | vbExclamation);
      return 2;
    }
    if (r.outcome == exchange::ZmxOutcome::NoSurface) return 1;
    exchange::WriteZmxPrescription(ScratchPath(s), r);
  } catch (const RuntimeError& e) {
    s.dialogs->msgBox(kImportError + kCrLf + kCrLf + e.message() + kCancelled);
    return 2;
  }

  if (!r.report.empty())
    s.dialogs->msgBox(QStringLiteral("Not everything in '%1' could be imported as written:").arg(fileName) + kCrLf +
                          kCrLf + Report(r),
                      vbOKOnly | vbExclamation);
  bool catalogueMedia = NeedsCatalogue(r.rx.objectGlass);
  for (const exchange::ZmxRow& row : r.rows) catalogueMedia = catalogueMedia || NeedsCatalogue(row.glass);
  return catalogueMedia ? exchange::ZmxWavelengthCode(r.rx.designNm) : int16_t{-1};
}

bool MainForm::zmxFindMedia(double /*code*/) {
  // The media were found by the reader; what is left to report is a medium the catalogue lacks.
  try {
    return !exchange::MediaMissingFromCatalogue(ScratchPath(state), *state.app.ProgramDb).isEmpty();
  } catch (const RuntimeError& e) {
    state.skippedSteps.record(e);
    return true;
  }
}

}  // namespace vm
