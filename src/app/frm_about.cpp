#include "app/frm_about.h"

#include <cmath>

#include "app/app_state.h"
#include "platform/canvas.h"
#include "version.h"

namespace vm::app {

QString AboutVersionText() {
  return QStringLiteral("Velmora Version ") + QString::number(VELMORA_VERSION_MAJOR) + u'.' +
         QString::number(VELMORA_VERSION_MINOR);
}

FrmAbout::FrmAbout(AppState& st)
    : Form(QStringLiteral("frmAbout")),
      picIcon(this, QStringLiteral("picIcon")),
      lblVersion(this, QStringLiteral("lblVersion")),
      cmdOK(this, QStringLiteral("cmdOK")),
      st_(st),
      canvas_(std::make_unique<Canvas>(96, 96)) {
  setCaption(QStringLiteral("About Velmora"));
  setBorderStyle(forms::vbFixedDialog);
  setStartUpPosition(forms::vbStartUpOwner);
  move(0, 0, 5400, 2400);
  picIcon.move(240, 240, 1440, 1440);
  picIcon.setBorderStyle(0);
  picIcon.setAutoRedraw(true);
  picIcon.setCanvas(canvas_.get());
  lblVersion.move(1920, 600, 3240, 375);
  lblVersion.setAlignment(forms::kAlignCenter);
  forms::Font bold = lblVersion.font();
  bold.size = 9.75f;
  bold.bold = true;
  lblVersion.setFont(bold);
  cmdOK.setCaption(QStringLiteral("&OK"));
  cmdOK.move(3000, 1560, 1260, 375);
  cmdOK.setDefault(true);
  cmdOK.setCancel(true);

  Load.connect([this] { Form_Load(); });
  Resize.connect([this] { Form_Resize(); });
  KeyPress.connect([this](int16_t& k) { Form_KeyPress(k); });
  cmdOK.Click.connect([this] { cmdOK_Click(); });
}

FrmAbout::~FrmAbout() { picIcon.setCanvas(nullptr); }

void FrmAbout::Form_Load() {
  lblVersion.setCaption(AboutVersionText());
  drawPicture();
}

void FrmAbout::Form_Resize() {
  // Its own resize state (never another dialog's), so the resize raised when the box is
  // shown only arms it and never rescales by a size some other window recorded.
  RescaleDialog(scaling_, *this);
}

void FrmAbout::cmdOK_Click() { unload(); }

void FrmAbout::Form_KeyPress(int16_t& KeyAscii) {
  if (KeyAscii == 13 || KeyAscii == 27) {
    KeyAscii = 0;
    cmdOK.press();
  }
}

// The picture: a biconvex lens bringing three parallel rays to a focus.
void FrmAbout::drawPicture() {
  Canvas& c = *canvas_;
  c.setBackColor(0xFFFFFF);
  c.Cls();
  c.Scale(-1.2, 1.0, 1.2, -1.0);
  c.setDrawWidth(2);
  const double h = 0.6, sag = 0.18;
  c.setCurrentX(-sag * 0.2);
  c.setCurrentY(h);
  for (int i = 0; i <= 40; ++i) {  // two circular arcs through (0, +h) and (0, -h)
    const double y = h - 2 * h * i / 40.0;
    c.LineTo(-sag * (1 - (y * y) / (h * h)) - 0.02, y, 0x804000);
  }
  for (int i = 0; i <= 40; ++i) {
    const double y = -h + 2 * h * i / 40.0;
    c.LineTo(sag * (1 - (y * y) / (h * h)) + 0.02, y, 0x804000);
  }
  c.setDrawWidth(1);
  for (double y : {0.45, 0.0, -0.45}) {
    c.Line(-1.15, y, 0.0, y, 0x0000FF);
    c.Line(0.0, y, 0.95, 0.0, 0x0000FF);
  }
}

}  // namespace vm::app
