/*
 * Edits the single [Program Defaults] row through a hidden, editable data control, with a second,
 * read-only data control that supplies the medium list from the glass catalogue. The constructor
 * lays out the boxes, binds them to their fields and connects their events. Form_Load then fills
 * the medium list, loads the defaults and starts the scaling, and each of those steps carries on
 * after a failure. Form_Unload is the only place values are stored: it validates, writes the
 * record, applies some settings at once and asks whether to close the program. The reason for a
 * failed store passes from the data control's Error handler or storeFields to Form_Unload through
 * storeErrorKind_ and storeErrorText_. exitRequested_ carries a Yes answer out to
 * ShowDefaultsDialog.
 */
#include "app/frm_defaults.h"

#include <cmath>

#include "app/app_state.h"
#include "app/db_messages.h"
#include "app/file_menu_items.h"
#include "app/form_host.h"
#include "app/main_window_form.h"
#include "app/master_password.h"
#include "app/settings_state.h"
#include "catalogue/glass_catalog.h"
#include "catalogue/object_fields.h"
#include "optics/engine/spectral_lines.h"
#include "optics/refractive_indices.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/password.h"
#include "platform/stored_number.h"
#include "platform/vb.h"

namespace vm::app {

namespace {
// Breaks the lines of the password note and separates the store-failure heading from its reason.
const QString kCRLF = QStringLiteral("\r\n");
// Key codes compared with KeyAscii: Enter submits the password box, and Esc closes the dialog.
constexpr int16_t kEnter = 13;
constexpr int16_t kEsc = 27;
}  // namespace

// Copies the start-up screen's size and twips-per-pixel into the form StartDialogScaling takes in
// Form_Load.
ScreenTwips DialogScreen(const AppState& st) {
  ScreenTwips s;
  s.widthTwips = st.app.screen.widthTwips;
  s.heightTwips = st.app.screen.heightTwips;
  s.twipsPerPixelX = st.app.screen.twipsPerPixelX;
  s.twipsPerPixelY = st.app.screen.twipsPerPixelY;
  return s;
}

QString DefaultsNumberNeeded(const QString& caption) {
  return QStringLiteral("Please enter a number for %1.").arg(caption);
}

// Val reads the leading number and CStr writes it back plainly. A number too large for a Double
// becomes "0", so the unload goes on instead of failing.
QString DesignNumberText(const QString& text) {
  double v = 0;
  try {
    v = Val(text);
  } catch (const VbError&) {
    v = 0;  // too large for a Double
  }
  return CStr(v);
}

FrmDefaults::FrmDefaults(AppState& st)
    : Form(QStringLiteral("frmDefaults")),
      DataDefaults(this, QStringLiteral("DataDefaults")),
      DataGlass(this, QStringLiteral("DataGlass")),
      LabelFormSize(this, QStringLiteral("LabelFormSize")),
      LabelFontName(this, QStringLiteral("LabelFontName")),
      LabelSpotPoints(this, QStringLiteral("LabelSpotPoints")),
      LabelFontSize(this, QStringLiteral("LabelFontSize")),
      ComboFormSize(this, QStringLiteral("ComboFormSize")),
      TextFontName(this, QStringLiteral("TextFontName")),
      ComboSpotPoints(this, QStringLiteral("ComboSpotPoints")),
      ComboFontSize(this, QStringLiteral("ComboFontSize")),
      CheckSuppressHints(this, QStringLiteral("CheckSuppressHints")),
      FrameNewRx(this, QStringLiteral("FrameNewRx")),
      LabelUnits(this, QStringLiteral("LabelUnits")),
      LabelDesignNM(this, QStringLiteral("LabelDesignNM")),
      LabelMedium(this, QStringLiteral("LabelMedium")),
      LabelObjDist(this, QStringLiteral("LabelObjDist")),
      LabelObjAngle(this, QStringLiteral("LabelObjAngle")),
      LabelObjHeight(this, QStringLiteral("LabelObjHeight")),
      LabelAuthor(this, QStringLiteral("LabelAuthor")),
      ComboUnits(this, QStringLiteral("ComboUnits")),
      ComboDesignNM(this, QStringLiteral("ComboDesignNM")),
      DBComboMedium(this, QStringLiteral("DBComboMedium")),
      TextObjectDistance(this, QStringLiteral("TextObjectDistance")),
      TextObjectAngle(this, QStringLiteral("TextObjectAngle")),
      TextObjectHeight(this, QStringLiteral("TextObjectHeight")),
      TextAuthor(this, QStringLiteral("TextAuthor")),
      CommandAuthor(this, QStringLiteral("CommandAuthor")),
      PW(this, QStringLiteral("PW")),
      LabelPW(this, QStringLiteral("LabelPW"), 7),
      CommandChangePW(this, QStringLiteral("CommandChangePW")),
      st_(st) {
  // Positions, captions and list items are set before the data controls, bindings and events.
  layout();

  DataDefaults.setConnect(QStringLiteral("Access 2000;"));
  DataDefaults.setRecordSource(QStringLiteral("[Program Defaults]"));
  DataGlass.setConnect(QStringLiteral("Access 2000;"));
  DataGlass.setRecordSource(QStringLiteral("[Glass Catalog Query]"));
  // This query only feeds DBComboMedium, so nothing is written through it.
  DataGlass.setReadOnly(true);
  // The field-name tables let bindTo and fieldIndex find columns by field rather than by position.
  DataDefaults.setFieldNames(kProgramDefaultsFields);
  DataGlass.setFieldNames(kGlassColumns);
  // Both data controls act only as record sources and are never shown.
  DataDefaults.setVisible(false);
  DataGlass.setVisible(false);

  // SuppressHints is not bound: the check box holds 1/0 while the field holds -1/0, so Form_Load
  // and storeFields convert it by hand.
  ComboFormSize.bindTo(&DataDefaults, DefaultsField::FormSize);
  TextFontName.bindTo(&DataDefaults, DefaultsField::FontName);
  ComboSpotPoints.bindTo(&DataDefaults, DefaultsField::SpotPts);
  ComboFontSize.bindTo(&DataDefaults, DefaultsField::FontSize);
  ComboUnits.bindTo(&DataDefaults, DefaultsField::NewRxUnits);
  ComboDesignNM.bindTo(&DataDefaults, DefaultsField::NewDesignNM);
  DBComboMedium.bindTo(&DataDefaults, DefaultsField::NewObjectMedium);
  TextObjectDistance.bindTo(&DataDefaults, DefaultsField::NewObjectDistance);
  TextObjectAngle.bindTo(&DataDefaults, DefaultsField::NewObjectAngle);
  TextObjectHeight.bindTo(&DataDefaults, DefaultsField::NewObjectHeight);
  TextAuthor.bindTo(&DataDefaults, DefaultsField::Author);

  Load.connect([this] { Form_Load(); });
  Resize.connect([this] { Form_Resize(); });
  Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
  // Nothing in the dialog closes it but the close box, which a desktop without a window manager
  // does not draw: Esc, which no box of the dialog uses, closes it the same way.
  KeyPress.connect([this](int16_t& k) {
    // Every key except Esc passes through unchanged to the box that has the focus.
    if (k != kEsc) return;
    // Swallowing the key first keeps Esc from reaching the box; unload still runs Form_Unload,
    // which can cancel the close.
    k = 0;
    unload();
  });
  CommandAuthor.Click.connect([this] { CommandAuthor_Click(); });
  CommandAuthor.LostFocus.connect([this] { CommandAuthor_LostFocus(); });
  PW.KeyPress.connect([this](int16_t& k) { PW_KeyPress(k); });
  TextAuthor.Change.connect([this] { TextAuthor_Change(); });
  CommandChangePW.Click.connect([this] { CommandChangePW_Click(); });
  TextObjectDistance.Change.connect([this] { TextObjectDistance_Change(); });
  DBComboMedium.DblClick.connect([this] { DBComboMedium_DblClick(); });
  TextObjectDistance.Validate.connect([this](int16_t& cancel) { TextObjectDistance_Validate(cancel); });
  ComboDesignNM.Validate.connect([this](int16_t& cancel) { ComboDesignNM_Validate(cancel); });
  // Failures of the defaults control are kept for Form_Unload's message. A response of 0
  // suppresses the control's own message.
  DataDefaults.Error.connect([this](int16_t, int16_t& response) {
    storeErrorKind_ = DataDefaults.lastErrorKind();
    storeErrorText_ = DataDefaults.lastError();
    response = 0;  // the dialog words the message itself
  });
}

// The design: 800 x 600 pixels basis (twips at 15 per pixel), scaled to the screen on load.
void FrmDefaults::layout() {
  setCaption(QStringLiteral("Reset Program Defaults"));
  // Centred on the main window as it stands on the screen when the dialog opens.
  setStartUpPosition(forms::vbStartUpOwner);
  move(0, 0, 9600, 5400);

  // Left, top, width and height, in twips.
  auto place = [](forms::Control& c, float l, float t, float w, float h) { c.move(l, t, w, h); };
  // Labels are right-aligned against their box, transparent, 255 twips high and set 45 twips below
  // the box top so the text sits beside a 315-twip box.
  auto label = [&](forms::Label& l, const QString& caption, float left, float top, float width) {
    l.setCaption(caption);
    l.setAlignment(forms::kAlignRight);
    l.setBackStyle(0);
    place(l, left, top + 45, width, 255);
  };
  // Style 2 is a drop-down list that takes no typing. The wavelength and medium combos use style 0
  // so that text can be typed in them.
  auto list = [](forms::ComboBox& c, std::initializer_list<const char*> items, int16_t style) {
    c.setStyle(style);
    for (const char* i : items) c.addItem(QString::fromLatin1(i));
  };

  label(LabelFormSize, QStringLiteral("Main Form Size"), 120, 360, 1920);
  place(ComboFormSize, 2160, 360, 2040, 315);
  list(ComboFormSize, {"Auto", "Small", "Medium", "Medium Wide", "Large"}, 2);
  label(LabelFontName, QStringLiteral("Printer Font Name"), 120, 840, 1920);
  place(TextFontName, 2160, 840, 2040, 315);
  label(LabelFontSize, QStringLiteral("Printer Font Size"), 120, 1320, 1920);
  place(ComboFontSize, 2160, 1320, 900, 315);
  list(ComboFontSize, {"8", "9", "10"}, 2);
  label(LabelSpotPoints, QStringLiteral("Spot Diagram Rays"), 120, 1800, 1920);
  place(ComboSpotPoints, 2160, 1800, 900, 315);
  list(ComboSpotPoints, {"300", "700", "1250", "2000"}, 2);
  CheckSuppressHints.setCaption(QStringLiteral("Suppress Hint Messages"));
  place(CheckSuppressHints, 840, 2340, 3360, 315);

  // The author lock's note, password box and button, beside the frame's author row.
  LabelPW.setCaption(QStringLiteral("Key-in password, ") + kCRLF + QStringLiteral("then press <Enter> ") + kCRLF +
                     QStringLiteral("to reset author.") + kCRLF);
  LabelPW.setWordWrap(true);
  LabelPW.setBackStyle(0);
  place(LabelPW, 840, 3060, 2400, 735);
  // The password note, the password box and the change button stay hidden until CommandAuthor is
  // clicked or the password is accepted.
  LabelPW.setVisible(false);
  place(PW, 840, 3900, 1800, 315);
  // Ten characters, the same upper limit CommandChangePW_Click enforces for a new password.
  PW.setMaxLength(10);
  PW.setPasswordChar(QStringLiteral("*"));
  PW.setVisible(false);
  CommandChangePW.setCaption(QStringLiteral("&Change Password"));
  place(CommandChangePW, 840, 4440, 2400, 375);
  CommandChangePW.setVisible(false);

  FrameNewRx.setCaption(QStringLiteral("New Rx Defaults"));
  place(FrameNewRx, 4560, 240, 4800, 4680);
  auto inFrame = [&](forms::Control& c) { c.setContainer(&FrameNewRx); };
  struct Row {
    forms::Label& label;
    const char* caption;
    forms::Control& box;
    float width;
  } rows[] = {
      {LabelUnits, "Units", ComboUnits, 900},
      {LabelDesignNM, "Wavelength (nm)", ComboDesignNM, 2520},
      {LabelMedium, "Obj Medium", DBComboMedium, 2520},
      {LabelObjDist, "Obj Distance", TextObjectDistance, 1440},
      {LabelObjAngle, "Obj Angle", TextObjectAngle, 1440},
      {LabelObjHeight, "Obj Height", TextObjectHeight, 1440},
      {LabelAuthor, "Author", TextAuthor, 2040},
  };
  // Rows step down by 540 twips from 420: Units at 420, Wavelength at 960, and Author at 420 + 6 ×
  // 540 = 3660.
  float top = 420;
  for (Row& r : rows) {
    label(r.label, QString::fromLatin1(r.caption), 120, top, 1560);
    place(r.box, 1800, top, r.width, 315);
    inFrame(r.label);
    inFrame(r.box);
    top += 540;
  }
  list(ComboUnits, {"mm", "in"}, 2);
  ComboDesignNM.setStyle(0);
  // Each spectral line's defaults caption becomes one list item. DesignNumberText later keeps only
  // its leading number.
  for (const engine::SpectralLine& line : engine::kSpectralLines)
    ComboDesignNM.addItem(QString::fromLatin1(line.defaultsCaption.data(), static_cast<qsizetype>(line.defaultsCaption.size())));
  DBComboMedium.setStyle(0);
  DBComboMedium.setToolTipText(QStringLiteral("Select from list or double-click to open and select from Glass Catalog"));
  TextAuthor.setMaxLength(15);
  // The author box stays locked until PW_KeyPress accepts a password.
  TextAuthor.setEnabled(false);
  CommandAuthor.setCaption(QString());
  // Sits on the Author row (top 3660), just right of TextAuthor, which ends at 1800 + 2040 = 3840.
  place(CommandAuthor, 3900, 420 + 6 * 540, 375, 315);
  inFrame(CommandAuthor);
}

// The list is cleared first and stays empty when the glass query has no recordset or no Medium
// column.
void FrmDefaults::fillMediumList() {
  DBComboMedium.clear();
  db::Recordset* rs = DataGlass.recordset();
  if (!rs) return;
  const int col = rs->fieldIndex(GlassField::Medium);
  if (col < 0) return;
  // One item per glass row, from the first record to the end of the recordset.
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) DBComboMedium.addItem(rs->value(col).toString());
}

// The order matters: the defaults row must be loaded before SuppressHints is read and before the
// distance rule runs on the loaded text. SkipFailedStep records a failure in skippedSteps and goes
// on.
void FrmDefaults::Form_Load() {
  // Each step carries on after a failure.
  db::Database* db = st_.app.ProgramDb.get();
  SkipFailedStep(st_.skippedSteps, [&] {
    DataGlass.setDatabase(db);
    DataGlass.setDatabaseName(st_.app.DbFile);
    DataGlass.refresh();
    fillMediumList();
  });
  SkipFailedStep(st_.skippedSteps, [&] {
    DataDefaults.setDatabase(db);
    DataDefaults.setDatabaseName(st_.app.DbFile);
    DataDefaults.refresh();
  });
  SkipFailedStep(st_.skippedSteps, [&] {
    // Any non-zero field value checks the box, so the -1 that storeFields writes reads back as
    // checked.
    CheckSuppressHints.setValue(DataDefaults.field(DefaultsField::SuppressHints).toDouble() != 0 ? 1 : 0);
  });
  // Enables the angle or height box to match the loaded distance; this handler catches its own
  // errors.
  TextObjectDistance_Change();
  PW.setText(QString());
  SkipFailedStep(st_.skippedSteps, [&] {
    // Started last, once the controls hold their loaded state, and using this dialog's own resize
    // state.
    StartDialogScaling(scaling_, *this, DialogScreen(st_));
  });
}

void FrmDefaults::Form_Resize() {
  SkipFailedStep(st_.skippedSteps, [&] {
    // A failed rescale is recorded and does not stop the resize event.
    RescaleDialog(scaling_, *this);
  });
}

void FrmDefaults::DBComboMedium_DblClick() {
  // The glass catalogue as a picker: the medium chosen there becomes the new-Rx object medium.
  catalogue::PickGlassMedium(st_, this, DBComboMedium.text(),
                             [this](const QString& medium) { DBComboMedium.setText(medium); });
}

// Any "-I" marks an infinite object: "-i" becomes "-I" and then "-INF", the angle box is enabled
// and the height is set to 0 and disabled. A finite distance does the reverse: the height is
// enabled and the angle is set to 0 and disabled.
void FrmDefaults::TextObjectDistance_Change() {
  try {
    const QString upper = TextObjectDistance.text().toUpper();
    if (upper != TextObjectDistance.text()) TextObjectDistance.setText(upper);
    if (upper.contains(QStringLiteral("-I"))) {
      TextObjectDistance.setText(QStringLiteral("-INF"));
      TextObjectAngle.setEnabled(true);
      TextObjectHeight.setText(QStringLiteral("0"));
      TextObjectHeight.setEnabled(false);
    } else {
      TextObjectHeight.setEnabled(true);
      TextObjectAngle.setText(QStringLiteral("0"));
      TextObjectAngle.setEnabled(false);
    }
  } catch (const RuntimeError& e) {
    // After recording the error, the boxes fall back to the infinite-object state.
    st_.skippedSteps.record(e);
    TextObjectDistance.setText(QStringLiteral("-INF"));
    TextObjectAngle.setEnabled(true);
    TextObjectAngle.setText(QStringLiteral("0"));
    TextObjectHeight.setText(QStringLiteral("0"));
    TextObjectHeight.setEnabled(false);
  }
}

void FrmDefaults::TextObjectDistance_Validate(int16_t& Cancel) {
  const QString t = TextObjectDistance.text();
  // Only the exact text "0" or "-INF" in any case passes here. "0.0" reads as the number 0, so it
  // is refused below.
  bool ok = t == QStringLiteral("0") || t.toUpper() == QStringLiteral("-INF");
  if (!ok) {
    double v = 0;
    const NumberEntry entry = ReadNumberEntry(t, &v);
    // A distance must be a non-zero number: "abc" and "0.0" are refused.
    ok = entry == NumberEntry::Number && v != 0;
    // A number a new prescription could not store is told; other text is refused silently.
    if (entry == NumberEntry::TooLarge || entry == NumberEntry::TooSmall) {
      if (st_.dialogs) st_.dialogs->msgBox(NumberOutOfRange(QStringLiteral("Obj Distance")), vbOKOnly | vbExclamation);
    }
  }
  if (ok) {
    TextObjectDistance.setText(t.toUpper());
  } else {
    // Cancel keeps the focus in the box. Accepted text is stored in upper case, so "-inf" becomes
    // "-INF".
    Cancel = -1;
  }
}

// A typed wavelength obeys the rule of the main window's design-wavelength box, with its message.
void FrmDefaults::ComboDesignNM_Validate(int16_t& Cancel) {
  // Any list item is accepted; -1 means the text was typed.
  if (ComboDesignNM.listIndex() != -1) return;
  const QString replacement = optics::CustomWavelengthReplacement(ComboDesignNM.text());
  // An empty replacement means the typed wavelength is acceptable as it stands.
  if (replacement.isEmpty()) return;
  if (st_.dialogs) st_.dialogs->msgBox(optics::kCustomRangeMessage, vbOKOnly);
  // The focus and the corrected text are set before cancelling, so the box shows the replacement.
  ComboDesignNM.setFocus();
  ComboDesignNM.setText(replacement);
  Cancel = -1;
}

// Shows the note and the password box; the author box stays locked until Enter is pressed with a
// correct password.
void FrmDefaults::CommandAuthor_Click() {
  LabelPW.setVisible(true);
  PW.setVisible(true);
  PW.setFocus();
}

void FrmDefaults::CommandAuthor_LostFocus() {
  // Cuts the author name to 15 characters, the box's MaxLength.
  if (TextAuthor.text().size() > 15) TextAuthor.setText(TextAuthor.text().left(15));
}

void FrmDefaults::PW_KeyPress(int16_t& KeyAscii) {
  if (KeyAscii != kEnter) return;
  Dialogs* dlg = st_.dialogs;
  QString stored;
  // If the read fails, stored stays empty.
  SkipFailedStep(st_.skippedSteps, [&] {
    stored = st_.app.ProgramDb->scalar(QStringLiteral("SELECT Password FROM [Program Defaults]")).toString();
  });
  const QString entry = PW.text();
  const bool byStored = password::Verify(entry, stored);
  const QString master = ReadMasterPasswordHash(st_.app.DataPath);
  // The master password is tried only when the stored one failed and a master hash exists, so an
  // empty master hash never unlocks.
  const bool byMaster = !byStored && !master.isEmpty() && password::Verify(entry, master);
  if (byStored || byMaster) {
    // A password kept in plain text by an older program database is replaced by its hashed
    // form once it has been entered correctly.
    if (byStored && !stored.isEmpty() && !password::IsHashed(stored)) {
      SkipFailedStep(st_.skippedSteps, [&] {
        st_.app.ProgramDb->execute(QStringLiteral("UPDATE [Program Defaults] SET Password = ?"),
                                   {Value(password::Hash(entry))});
      });
    }
    if (dlg) dlg->msgBox(kAuthorUnlocked);
    TextAuthor.setEnabled(true);
    TextAuthor.setFocus();
    // TextAuthor_Change hides the change button again as soon as the name is edited.
    CommandChangePW.setVisible(true);
  } else {
    if (dlg) dlg->msgBox(kIncorrectEntry);
    // A wrong entry is cleared and the box keeps the focus for another try.
    PW.setText(QString());
    PW.setFocus();
  }
}

// Any edit to the author name hides every control of the lock.
void FrmDefaults::TextAuthor_Change() {
  CommandChangePW.setVisible(false);
  PW.setVisible(false);
  LabelPW.setVisible(false);
}

void FrmDefaults::CommandChangePW_Click() {
  Dialogs* dlg = st_.dialogs;
  // Without dialogs the password cannot be asked for, so nothing changes.
  if (!dlg) return;
  for (;;) {
    const QString answer = dlg->passwordBox(kNewPasswordPrompt, kNewPasswordTitle);
    // An empty answer ends the loop with the old password kept.
    if (answer.isEmpty()) {
      dlg->msgBox(kPasswordNotChanged);
      return;
    }
    // "ab" or an 11-character answer gets the length message and the question again.
    if (answer.size() < 3 || answer.size() > 10) {
      dlg->msgBox(kPasswordLength);
      continue;
    }
    try {
      st_.app.ProgramDb->execute(QStringLiteral("UPDATE [Program Defaults] SET Password = ?"),
                                 {Value(password::Hash(answer))});
    } catch (const RuntimeError& e) {
      // A failed write keeps the old password and names the cause.
      dlg->msgBox(kPasswordNotStored + CauseLine(e), vbOKOnly | vbExclamation);
      return;
    }
    dlg->msgBox(kPasswordChanged);
    return;
  }
}

// The number boxes hold numbers a new prescription can store (the angle below 90 degrees in
// size, as the main window's angle box takes it), or the dialog says which box needs one and
// keeps it.
bool FrmDefaults::numbersToStore() {
  // Angle and height are checked in that order, and the first refusal ends the check. An angle of
  // 90 or -90 is refused, while 89.9 passes. The distance is left to its own Validate.
  const std::pair<forms::TextBox*, QString> boxes[] = {{&TextObjectAngle, QStringLiteral("Obj Angle")},
                                                       {&TextObjectHeight, QStringLiteral("Obj Height")}};
  for (const auto& [box, caption] : boxes) {
    double v = 0;
    QString refusal;
    switch (ReadNumberEntry(box->text(), &v)) {
      case NumberEntry::Number:
        if (box == &TextObjectAngle && std::fabs(v) >= 90) refusal = catalogue::kMsgAngleLimit;
        break;
      case NumberEntry::NotNumber: refusal = DefaultsNumberNeeded(caption); break;
      case NumberEntry::TooLarge:
      case NumberEntry::TooSmall: refusal = NumberOutOfRange(caption); break;
    }
    if (refusal.isEmpty()) continue;
    if (st_.dialogs) st_.dialogs->msgBox(refusal, vbOKOnly | vbExclamation);
    // A failed focus move is recorded, and the refusal still returns false.
    SkipFailedStep(st_.skippedSteps, [&] { box->setFocus(); });
    return false;
  }
  return true;
}

bool FrmDefaults::storeFields() {
  // No current record means nothing was loaded, so the unload is not held up.
  if (!DataDefaults.hasCurrentRecord()) return true;  // nothing loaded, nothing to store
  // updateRecord writes the bound boxes. On failure, the Error handler has already recorded the
  // reason.
  if (!DataDefaults.updateRecord()) return false;
  try {
    // A checked box stores -1; any other value, including grayed, stores 0.
    DataDefaults.writeField(DefaultsField::SuppressHints,
                            Value(CheckSuppressHints.value() == 1 ? -1.0 : 0.0));
  } catch (const RuntimeError& e) {
    st_.skippedSteps.record(e);
    storeErrorKind_ = e.kind();
    storeErrorText_ = e.message();
    return false;
  }
  return true;
}

void FrmDefaults::Form_Unload(int16_t& Cancel) {
  Dialogs* dlg = st_.dialogs;
  // Values that cannot be stored keep the dialog open for a correction, with a message, and
  // lose none of the other settings.
  // The close box takes no focus: the box being typed into is checked first (a distance it
  // refuses keeps the cursor there, as leaving the box would).
  if (!validateActive()) {
    Cancel = -1;
    return;
  }
  int16_t refused = 0;
  // A local flag, so a refused wavelength cancels the unload below.
  ComboDesignNM_Validate(refused);
  if (refused != 0 || !numbersToStore()) {
    Cancel = -1;
    return;
  }
  // Turns "587.6 Helium d" into "587.6" before updateRecord writes the bound field.
  SkipFailedStep(st_.skippedSteps, [&] { ComboDesignNM.setText(DesignNumberText(ComboDesignNM.text())); });
  // Cleared first, so the message names only this store's failure.
  storeErrorKind_ = ErrorKind::Other;
  storeErrorText_.clear();
  if (!storeFields()) {
    // Without a sentence for the kind, the raw message is used with a capital and a full stop:
    // "disk full" becomes "Disk full.".
    QString reason = CauseSentence(storeErrorKind_);
    if (reason.isEmpty() && !storeErrorText_.isEmpty())
      reason = storeErrorText_.left(1).toUpper() + storeErrorText_.mid(1) + QLatin1Char('.');
    if (dlg) dlg->msgBox(kDefaultsNotStored + kCRLF + reason, vbOKOnly | vbExclamation);
    Cancel = -1;
    return;
  }
  // Settings the running program takes at once.
  st_.settings.SuppressHints = CheckSuppressHints.value() == 1 ? -1 : 0;
  SkipFailedStep(st_.skippedSteps, [&] {
    // A missing printer or a failed font setting is skipped; the settings are already stored.
    if (st_.app.printer) {
      st_.app.printer->setFontName(installedFontFamily(TextFontName.text()));
      st_.app.printer->setFontSize(Val(ComboFontSize.text()));
    }
  });
  // Without dialogs the dialog closes unasked, and exitRequested_ stays false.
  if (!dlg) return;
  const int answer = dlg->msgBox(kDefaultsCloseNow, vbYesNoCancel);
  // Cancel keeps the dialog open with the settings already stored. No closes it, and Yes closes it
  // and asks for the program's end.
  if (answer == vbCancel) {
    Cancel = -1;
  } else if (answer == vbYes) {
    exitRequested_ = true;
  }
}

void ShowDefaultsDialog(AppState& st, MainForm& window) {
  bool exit = false;
  {
    // The inner scope destroys the dialog before File > Exit runs; the exit flag is read before
    // that.
    FrmDefaults dlg(st);
    // Owned by the main window, which the dialog centres on.
    ShowModal(st, dlg, &WindowOf(window));
    exit = dlg.exitRequested();
  }
  // "Close Now?" answered Yes. Ending the program at once would drop a prescription that is
  // being edited, so the program ends the way File > Exit ends it: its question, the save of a
  // changed prescription, the clean-up of an unsaved new one, then the end.
  if (exit) {
    FileMenuItems(window).MenuFileExit.Click.raise();  // File > Exit's handler
  }
}

}  // namespace vm::app
