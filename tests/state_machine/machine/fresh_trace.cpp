/*
 * Works out the read-outs a fresh program start gives for the window's current inputs, and keeps
 * the result so that unchanged inputs are not traced again. readOuts builds a text key from the
 * working-copy rows in [Rx Detail Temp], the current [Rx] row and the window's inputs. It calls
 * TraceAfresh only when that key changes, or when there is neither a result nor a reason from the
 * last attempt. TraceAfresh copies the data files to a temporary folder, points VELMORA_DATA_PATH
 * at it, loads a new MainForm, puts the inputs in and runs the trace. ShownReadOuts reads the live
 * window's boxes for comparison.
 */
#include "machine/fresh_trace.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "app/frm_splash.h"
#include "app/main_form.h"
#include "platform/db/recordset.h"
#include "catalogue/catalogue_state.h"
#include "optics/refractive_indices.h"
#include "optics/trace_state.h"
#include "platform/unscripted_dialogs.h"
#include "support/temp_folder.h"

namespace vm::test::machine {

namespace {

// The inputs of a trace that the window holds besides its files, as the user sees them.
struct Inputs {
  QString medium, distance, angle, height, units, designNm, zone;
  // Each stays -1 when no item from 0 to 12 is checked; if several are checked, the highest index
  // wins because the loop overwrites.
  int red = -1, blue = -1;  // the checked line items
};

Inputs InputsOf(MainForm& f) {
  Inputs in{f.TextObjectMedium.text(), f.TextObjectDistance.text(), f.TextObjectAngle.text(),
            f.TextObjectHeight.text(),  f.TextUnits.text(),          f.ComboDesignNM.text(),
            f.TextZone.text()};
  for (int k = 0; k <= 12; ++k) {
    if (f.MenuViewOptionsHydrogenRed[k].checked()) in.red = k;
    if (f.MenuViewOptionsCadmiumBlue[k].checked()) in.blue = k;
  }
  return in;
}

// A null field becomes "<null>" so that it never matches an empty string in the key.
QString Text(const Value& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

// Every row of a query, its fields joined, for the key.
QString Rows(db::Database& db, const QString& sql, const db::Params& params) {
  QStringList out;
  const auto rs = db.query(sql, params);
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    QStringList fields;
    for (int k = 0; k < rs->fieldCount(); ++k) fields << Text(rs->value(k));
    out << fields.join(QLatin1Char('|'));
  }
  return out.join(QLatin1Char('\n'));
}

// The files of a data folder a start reads.
const char* const kFiles[] = {"Velmora.tvl", "Velmora_data.lgf", "Velmora_structure.lxf"};

// VELMORA_DATA_PATH set while it lives.
class DataPathSet {
 public:
  // Keeps whatever the variable held before so that the destructor can put that value back when
  // the fresh start is over.
  explicit DataPathSet(const QString& path) : old_(qgetenv("VELMORA_DATA_PATH")) {
    qputenv("VELMORA_DATA_PATH", path.toUtf8());
  }
  ~DataPathSet() { qputenv("VELMORA_DATA_PATH", old_); }
  DataPathSet(const DataPathSet&) = delete;
  DataPathSet& operator=(const DataPathSet&) = delete;

 private:
  QByteArray old_;
};

// The program started on a copy of the files, with the inputs put in and the trace run.
std::optional<ReadOutTexts> TraceAfresh(const QString& folder, const QString& rxName, const Inputs& in, QString* why) {
  // A file missing from the source folder is skipped. Only a failed copy of a file that does exist
  // aborts the trace.
  TempFolder copy;
  for (const char* name : kFiles) {
    const QString from = folder + "/" + name;
    if (QFile::exists(from) && !QFile::copy(from, copy.file(name))) {
      *why = QStringLiteral("the data folder could not be copied");
      return std::nullopt;
    }
  }
  // The variable has to be set after the copy and before LoadMainForm, so the new program reads
  // the copy and not the test's own folder.
  DataPathSet path(copy.path());
  ShownDialogs dialogs;
  // Whatever the fresh start asks is left unanswered, as Cancel or No would.
  dialogs.answerBox = [](const QString&, int flags, const QString&) { return std::optional<int>(StoppingAnswer(flags)); };
  // Every input prompt gets an empty string as its answer.
  dialogs.answerInput = [](const QString&, const QString&, const QString&) { return std::optional<QString>(QString()); };
  AppState s{dialogs};
  Canvas plot;
  std::unique_ptr<MainForm> f = LoadMainForm(s, plot);
  // Detaches the data controls from the database and clears the application's pointer to the form.
  // Each return path after LoadMainForm calls it.
  const auto end = [&] {
    if (f) {
      f->DataDetail.setDatabase(nullptr);
      f->DataListing.setDatabase(nullptr);
    }
    s.app.mainForm = nullptr;
  };
  if (s.app.Ended) {
    *why = QStringLiteral("the fresh start ended: ") + dialogs.messages().join(QStringLiteral(" | "));
    end();
    return std::nullopt;
  }
  app::ShowCurrentPrescription(s, *f);
  // A start on another prescription gives no verdict rather than a wrong one.
  if (s.catalogue.CurRxName != rxName) {
    *why = QStringLiteral("the fresh start shows '%1', not '%2'").arg(s.catalogue.CurRxName, rxName);
    end();
    return std::nullopt;
  }
  // The inputs as the window shows them.
  for (auto [box, text] : {std::pair<forms::TextBox*, QString>{&f->TextObjectMedium, in.medium},
                           {&f->TextObjectDistance, in.distance},
                           {&f->TextObjectAngle, in.angle},
                           {&f->TextObjectHeight, in.height},
                           {&f->TextZone, in.zone}})
    if (box->text() != text) box->setText(text);
  // Units are not typed in like the other boxes, so a mismatch ends the attempt with a reason.
  if (f->TextUnits.text() != in.units) {
    *why = QStringLiteral("the fresh start has units '%1', the window '%2'").arg(f->TextUnits.text(), in.units);
    end();
    return std::nullopt;
  }
  // If the design wavelength is an entry of the list, that entry is selected, and the last
  // matching index wins. Otherwise the text is typed and the click handler fires, as a user's
  // entry would.
  if (f->ComboDesignNM.text() != in.designNm) {
    int entry = -1;
    for (int k = 0; k < f->ComboDesignNM.listCount(); ++k)
      if (f->ComboDesignNM.list(k) == in.designNm) entry = k;
    if (entry >= 0) {
      f->ComboDesignNM.setListIndex(entry);
    } else {
      f->ComboDesignNM.setText(in.designNm);
      f->ComboDesignNM_Click();
    }
  }
  // Exactly the saved item is checked in each menu, and none when the saved index is -1.
  for (int k = 0; k <= 12; ++k) {
    f->MenuViewOptionsHydrogenRed[k].setChecked(k == in.red);
    f->MenuViewOptionsCadmiumBlue[k].setChecked(k == in.blue);
  }
  // Indices are worked out before the trace, so it uses the new inputs. A failing index update is
  // recorded in skippedSteps and does not stop the trace.
  SkipFailedStep(s.skippedSteps, [&] { optics::UpdateRxIndices(s); });
  f->MenuTrace_Click();
  f->MenuTraceAxialOblique_Click();
  ReadOutTexts out;
  // The texts come from the trace state, not from widgets, because the fresh form is never shown.
  for (int k = 0; k < optics::kReadOutCount; ++k) out[static_cast<size_t>(k)] = s.trace.readOuts.text(static_cast<ReadOut>(k));
  end();
  return out;
}

}  // namespace

ReadOutTexts ShownReadOuts(MainWindowWidgets& w) {
  ReadOutTexts out;
  for (int k = 0; k < optics::kReadOutCount; ++k) {
    // A box that has no QLineEdit behind it reads as an empty string.
    auto* box = qobject_cast<QLineEdit*>(w.window->widgetFor(&w.form->readOutBox(static_cast<ReadOut>(k))));
    out[static_cast<size_t>(k)] = box ? box->text() : QString();
  }
  return out;
}

std::optional<ReadOutTexts> FreshTrace::readOuts(MainWindowWidgets& w, QString* why) {
  MainForm& f = *w.form;
  db::Database& db = *w.state.app.ProgramDb;
  const QString rxName = w.state.catalogue.CurRxName;
  const Inputs in = InputsOf(f);
  // The sections are joined with "\n--\n". The temp table is read whole, and the [Rx] row is read
  // only for the current name.
  const QString key =
      QStringList{Rows(db, QStringLiteral("SELECT RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, "
                                          "mAxis, XDist, YDist FROM [Rx Detail Temp] ORDER BY Surf"),
                       {}),
                  Rows(db, QStringLiteral("SELECT * FROM [Rx] WHERE RxName = ?"), {rxName}), rxName, in.medium,
                  in.distance, in.angle, in.height, in.units, in.designNm, in.zone, QString::number(in.red),
                  QString::number(in.blue)}
          .join(QStringLiteral("\n--\n"));
  // A failure that left a reason is reused until the key changes. A result of none with no reason
  // is tried again.
  if (key != key_ || (!last_ && lastWhy_.isEmpty())) {
    key_ = key;
    lastWhy_.clear();
    last_ = TraceAfresh(w.folder.path(), rxName, in, &lastWhy_);
  }
  // *why is written only when there is no result; on success the caller's string is left
  // untouched.
  if (!last_) *why = lastWhy_;
  return last_;
}

}  // namespace vm::test::machine
