#include "app/frm_splash.h"

#include <cmath>

#include "app/data_folder_lock.h"
#include "app/decimal_check.h"
#include "app/layout_choice.h"
#include "app/main_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/rx_listing.h"
#include "catalogue/unsaved_edits.h"
#include "optics/trace_state.h"
#include "platform/services.h"
#include "version.h"

namespace vm::app {

using namespace forms;

FrmSplash::FrmSplash(AppState& s, StartupOptions options)
    : Form(QStringLiteral("frmSplash")), state(s), options_(std::move(options)), logo_(248, 321) {
  // Twips, as designed; the window is centred on the screen when shown.
  const float w = 7665, h = 5070;
  move(static_cast<float>(s.app.screen.widthTwips - w) / 2, static_cast<float>(s.app.screen.heightTwips - h) / 2, w, h);
  // A start-up window: its size as designed, no title bar and no buttons to close, minimise or
  // maximise it.
  setBorderStyle(vbFixedDialog);
  setControlBox(false);
  setBackColor(vbWhite);
  setCaption(QString());
  Frame1.move(120, 0, 7545, 4995);
  Frame1.setBackColor(vbWhite);
  for (Control* c : std::initializer_list<Control*>{&imgLogo, &lblProductName, &lblVersion, &Line2, &TextFormCode,
                                                    &TextLName, &CommandStart})
    c->setContainer(&Frame1);
  imgLogo.move(120, 120, 3720, 4815);
  imgLogo.setBorderStyle(0);
  imgLogo.setCanvas(&logo_);
  lblProductName.move(4800, 1320, 2190, 585);
  lblProductName.setFont({QStringLiteral("MS Sans Serif"), 24, true});
  lblProductName.setAlignment(kAlignCenter);
  lblProductName.setBackColor(vbWhite);
  lblVersion.move(4560, 2040, 2670, 210);
  lblVersion.setFont({QStringLiteral("MS Sans Serif"), 8.25f, true});
  lblVersion.setAlignment(kAlignCenter);
  lblVersion.setBackColor(vbWhite);
  Line2.setEnds(4440, 3120, 7320, 3120);
  Line2.setBorderColor(vbInactiveTitleBar);
  TextFormCode.move(6960, 4560, 375, 285);
  TextFormCode.setEnabled(false);
  TextFormCode.setBorderStyle(0);
  TextFormCode.setAlignment(kAlignCenter);
  TextFormCode.setBackColor(vbButtonFace);
  TextLName.move(4440, 480, 2775, 195);
  TextLName.setBorderStyle(0);
  TextLName.setLocked(true);
  TextLName.setMultiLine(true);
  TextLName.setAlignment(kAlignCenter);
  TextLName.setBackColor(vbButtonFace);
  TextLName.setVisible(false);
  TextLName.setTabIndex(0);
  CommandStart.move(5160, 4440, 1335, 375);
  CommandStart.setCaption(QStringLiteral("Start"));
  CommandStart.setVisible(false);
  drawLogo();

  Load.connect([this] { Form_Load(); });
  TextLName.GotFocus.connect([this] { TextLName_GotFocus(); });
  CommandStart.Click.connect([this] { CommandStart_Click(); });
}

FrmSplash::~FrmSplash() { imgLogo.setCanvas(nullptr); }

// The logo: a biconvex lens bringing three rays to a focus.
void FrmSplash::drawLogo() {
  logo_.setBackColor(vbWhite);
  logo_.Cls();
  logo_.Scale(-10, 13, 10, -13);
  const OleColor glass = 0x00C08040, ray = 0x000000C0, axis = 0x00A0A0A0;
  logo_.setDrawWidth(1);
  logo_.Line(-9, 0, 9, 0, axis);
  // Two arcs of radius 12 meeting at the rim, 6 units above and below the axis.
  logo_.setDrawWidth(3);
  const double r = 12, rim = 6, sag = r - std::sqrt(r * r - rim * rim);
  for (int k = 0; k <= 40; ++k) {
    double y0 = -rim + 2 * rim * k / 40.0, y1 = -rim + 2 * rim * (k + 1) / 40.0;
    if (k == 40) break;
    auto x = [&](double y) { return r - std::sqrt(r * r - y * y) - sag; };
    logo_.Line(x(y0), y0, x(y1), y1, glass);
    logo_.Line(-x(y0), y0, -x(y1), y1, glass);
  }
  logo_.setDrawWidth(2);
  for (double h : {-4.0, 0.0, 4.0}) {
    logo_.Line(-9, h, 0, h, ray);
    logo_.Line(0, h, 7, 0, ray);
  }
}

void FrmSplash::Form_Load() {
  AppState& s = state;
  SetDataPaths(s);
  if (s.app.DataPath.isEmpty()) {
    s.dialogs->msgBox(kNoDataFolderMessage, vbOKOnly | vbExclamation);
    EndProgram(s);
    unload();
    return;
  }
  if (!LockDataFolder(s)) {
    EndProgram(s);
    unload();
    return;
  }
  // Nothing is written before the start is known to go on: the schema of an earlier version is
  // brought up to date at the second opening, after the checks.
  if (!openProgramDbOrEnd(false)) return;
  if (!DecimalSeparatorTest(*s.dialogs, options_.numberFormat)) {
    EndProgram(s);
    unload();
    return;
  }
  lblVersion.setCaption(QStringLiteral("Version %1.%2").arg(VELMORA_VERSION_MAJOR).arg(VELMORA_VERSION_MINOR));
  lblProductName.setCaption(kAppTitle);
  TextLName.setVisible(true);
  const QString tempDir = options_.tempDir.isEmpty() ? GetTempDir() : options_.tempDir;
  CompactOnRequest(s, tempDir, options_.compaction);
  SetMousePointer(s, vbArrow);
  CommandStart.setVisible(false);
  openProgramDbOrEnd(true);
}

// Opens the program database; when the engine refuses, shows its message and ends the program.
bool FrmSplash::openProgramDbOrEnd(bool upgrade) {
  try {
    OpenProgramDb(state, upgrade ? Upgrade::Yes : Upgrade::No);
    return true;
  } catch (const db::DbError& e) {
    state.dialogs->msgBox(e.message());
    EndProgram(state);
    unload();
    return false;
  }
}

void FrmSplash::TextLName_GotFocus() {
  // The name box shows no caret (read-only and borderless in the view).
  DoEvents(state);
  PauseFor(state, 1.0f);
  CommandStart_Click();
}

void FrmSplash::CommandStart_Click() {
  // Runs once per start, however often the name box takes the focus.
  if (started_ || state.app.Ended) return;
  started_ = true;
  AppState& s = state;
  CommandStart.setVisible(false);
  const ScreenPixels screen =
      screenPixels(s.app.screen.widthTwips, s.app.screen.heightTwips, s.app.screen.twipsPerPixelX,
                   s.app.screen.twipsPerPixelY);
  QString formSize;
  SkipFailedStep(s.skippedSteps, [&] {
    formSize = s.app.ProgramDb->scalar(QStringLiteral("SELECT [FormSize] FROM [Program Defaults]")).toString();
  });
  LayoutChoice choice = ChooseLayout(formSize, screen);
  if (!choice.message.isEmpty()) s.dialogs->msgBox(choice.message);
  if (choice.endProgram || !choice.size) {
    EndProgram(s);
    return;
  }
  const LayoutInfo& info = layoutInfo(*choice.size);
  s.app.mainFormOwner = std::make_unique<MainForm>(s, *choice.size);
  MainForm* form = s.app.mainFormOwner.get();
  s.app.mainForm = form;
  s.app.PlotAspect = info.plotAspect;
  s.app.plotCanvas = std::make_unique<Canvas>();
  s.app.plotCanvas->setSizeTwips(form->Plot.width(), form->Plot.height());
  s.app.plotCanvas->setBackColor(form->Plot.backColor());  // white: the editable lens view
  form->Plot.setCanvas(s.app.plotCanvas.get());
  if (s.app.makeView) s.app.makeView(*form);

  form->load();  // its Load runs now, before the pause
  if (s.app.Ended) return;
  // The setting a layout was chosen in place of goes back to Auto once the window has loaded:
  // a start that fails leaves it as it was.
  if (choice.resetToAuto) {
    SkipFailedStep(s.skippedSteps, [&] {
      RunSQL(s, QStringLiteral("UPDATE [Program Defaults] SET [FormSize] = 'Auto'"));
    });
  }
  TextFormCode.setText(QString::fromLatin1(info.code));
  SetMousePointer(s, vbHourglass);
  PauseFor(s, 3.0f);
  if (s.app.Ended) return;
  form->show();
  hide();
  DoEvents(s);
  form->GridListing.setFocus();
  DoEvents(s);
  SetMousePointer(s, vbArrow);
  s.trace.MultipleUoRays = 3;
  ShowCurrentPrescription(s, *form);
}

// The load leaves the list on the prescription of the working copy without its row change:
// bring the object boxes, the design-wavelength box and the drawing in line with it once the
// window is up, as choosing that prescription in the list does.
void ShowCurrentPrescription(AppState& s, MainForm& form) {
  SkipFailedStep(s.skippedSteps, [&] {
    if (!s.catalogue.CurRxName.isEmpty() && form.DataListing.recordCount() > 0 &&
        form.listing(RxField::RxName).value().toString().compare(s.catalogue.CurRxName, Qt::CaseInsensitive) == 0) {
      // What the list shows of the prescription is what is stored: kept, as a load keeps it.
      catalogue::KeepStoredListing(form);
      // Edits the last run did not store are shown as what they are: not saved.
      catalogue::MarkUnsavedWorkingCopy(form.state, form);
      catalogue::LoadRxDetail(s);
    }
  });
}

void Main(AppState& s, StartupOptions options) {
  s.app.splash = std::make_unique<FrmSplash>(s, std::move(options));
  auto* splash = static_cast<FrmSplash*>(s.app.splash.get());
  if (s.app.makeView) s.app.makeView(*splash);
  splash->show();
  if (s.app.Ended) return;
  // Shown: the name box comes first in the tab order and takes the focus, which starts the
  // program; the start logic has shown the main window when this returns.
  splash->TextLName.setFocus();
  DoEvents(s);
  splash->unload();
  DoEvents(s);
}

}  // namespace vm::app
