// File > Save: the working copy and the object fields go back to the stored prescription.
// This is the part of Save that the list's save prompt needs; the redraw and the custom-index
// refresh that complete it come with the rest of the File menu.
#include "app/main_form.h"
#include "app/program_db.h"
#include "app/table_columns.h"

namespace vm {

using namespace forms;

namespace {

// VB's Val: the number at the start of the text (" 587.6 Helium d" gives 587.6), 0 for none.
double leadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int end = 0;
  while (end < t.size() && (t[end].isDigit() || t[end] == QLatin1Char('.') ||
                            ((t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')) && end == 0) ||
                            ((t[end] == QLatin1Char('E') || t[end] == QLatin1Char('e')) && end > 0)))
    ++end;
  for (; end > 0; --end) {
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    if (ok) return v;
  }
  return 0;
}

}  // namespace

void MainForm::MenuFileSave_Click() {
  AppState& s = state;
  catalogue::CatalogueState& c = s.catalogue;
  c.CurSurfText = TextSurf.text();
  try {
    GridDetail.commitEdit();
    if (CommandExpand.caption() == QLatin1String("-")) CommandExpand_Click();

    const QString dist = TextObjectDistance.text() == QLatin1String("-INF")
                             ? QStringLiteral("-INF")
                             : Value(leadingNumber(TextObjectDistance.text())).toString();
    const double designNm = leadingNumber(ComboDesignNM.text());
    const QString cols = QStringLiteral("[") + app::kSurfaceColumns.join(QStringLiteral("], [")) + QStringLiteral("]");
    QStringList source = app::kSurfaceColumns;
    source[0] = QStringLiteral("?");  // every stored row carries the prescription's own name
    db::Database& db = *s.app.ProgramDb;
    {
      // The header fields and the surfaces are replaced together or not at all.
      db::Transaction t(db);
      db.execute(QStringLiteral("UPDATE [Rx] SET [Object Dist] = ?, [Object Medium] = ?, [Object Height] = ?, "
                                "[Object Angle] = ?, [Design nm] = ? WHERE RxName = ?"),
                 {dist, TextObjectMedium.text(), leadingNumber(TextObjectHeight.text()),
                  leadingNumber(TextObjectAngle.text()), designNm, c.CurRxName});
      db.execute(QStringLiteral("DELETE FROM [Rx Detail] WHERE RxName = ?"), {c.CurRxName});
      db.execute(QStringLiteral("DELETE FROM [Rx Detail Temp] WHERE [Type] = 'New'"));
      db.execute(QStringLiteral("INSERT INTO [Rx Detail] (%1) SELECT %2 FROM [Rx Detail Temp] ORDER BY Surf")
                     .arg(cols, source.join(QStringLiteral(", "))),
                 {c.CurRxName});
      const Value d = db.scalar(QStringLiteral("SELECT Diameter FROM [Rx Detail Temp] WHERE Surf = 1"));
      db.execute(QStringLiteral("UPDATE [Rx] SET [Dia(1)] = ? WHERE RxName = ?"),
                 {d.isNumber() ? d.number() : 2.0, c.CurRxName});
      t.commit();
    }

    DataDetail.refresh();
    // The list's copy of the row shows what was stored. Its bound boxes already hold these
    // values, so writing them leaves nothing pending either.
    if (DataListing.field(QStringLiteral("RxName")).toString().trimmed() == c.CurRxName ||
        DataListing.findFirst([&c](const db::Recordset& rs) {
          return rs.value(QStringLiteral("RxName")).toString().trimmed() == c.CurRxName;
        })) {
      DataListing.writeField(QStringLiteral("Object Dist"), dist);
      DataListing.writeField(QStringLiteral("Object Medium"), TextObjectMedium.text());
      DataListing.writeField(QStringLiteral("Object Height"), leadingNumber(TextObjectHeight.text()));
      DataListing.writeField(QStringLiteral("Object Angle"), leadingNumber(TextObjectAngle.text()));
      DataListing.writeField(QStringLiteral("Design nm"), designNm);
      DataListing.writeField(QStringLiteral("Dia(1)"),
                             db.scalar(QStringLiteral("SELECT [Dia(1)] FROM [Rx] WHERE RxName = ?"), {c.CurRxName}));
    }
    c.NewRxMode = 0;
  } catch (const RuntimeError&) {
    s.dialogs->msgBox(QStringLiteral("The save operation may not have been successfully completed."));
  }
  MenuFileSave.setEnabled(false);
  c.RxModified = 0;
  MenuEdit.setEnabled(s.settings.LibraryLocked != -1);
  MenuViewvlView.setEnabled(true);
  MenuViewMove.setEnabled(true);
  LockControls(0);
}

}  // namespace vm
