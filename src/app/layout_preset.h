#pragma once
// The four layouts of the main window (Small, Medium, Medium Wide, Large): window size,
// places of the controls, fonts, the captions that differ, and the constants that handlers
// read from the active layout (drawing aspect, centring, maximising, grid sizes).
#include <QString>
#include <array>
#include <vector>

#include "app/layout_choice.h"
#include "platform/forms/control.h"

namespace vm::app {

// A control's place in twips; index -1 outside a control array.
struct ControlPlace {
  const char* name;
  int index;
  float left, top, width, height;
};

struct LayoutPreset {
  app::LayoutSize size;
  QString formSize;       // [Program Defaults].[FormSize]: "Small", "Medium", ...
  QString windowName;     // "StartFormSmall", ...
  QString layoutCode;     // "S", "M", "MW", "L"
  QString designCaption;  // "Velmora by Tolvane Labs - Form S", ...
  float designWidth, designHeight;  // twips

  // Constants the handlers read.
  float PlotAspect;
  float centringDivisor;          // Top := screen height / 2 - window height / divisor
  bool alwaysMaximised;           // Medium Wide and Large
  float maximisedBelowWidthPx;    // otherwise maximised when the screen is narrower than
  float maximisedBelowHeightPx;   // this and lower than that (both must hold)
  float listingTopCollapsed;      // GridListing when the surface grid is collapsed; also the
  float listingHeightCollapsed;   // list top offset of the expand button
  int detailRowsExpanded;         // GridDetail expanded: most rows shown, row height
  float detailRowHeightExpanded;
  int detailRowsTrace;            // GridDetail on the trace display
  float detailRowHeightTrace;
  // The data controls were read-only at design in Medium Wide only. The window does not apply
  // it: the handlers write through both data controls in every layout.
  bool dataReadOnlyAtDesign;

  // Places: the regions and the read-out block, all in twips.
  std::vector<ControlPlace> places;

  // Fonts by group of controls.
  forms::Font objectBoxFont;      // TextObjectMedium ... TextThisY (not TextUnits)
  forms::Font unitsFont;          // TextUnits, ComboDesignNM
  forms::Font objectCaptionFont;  // LabelObjectMedium ... LabelYVal
  forms::Font readoutFont;        // TextD, LabelD
  forms::Font legendFont;         // legends, axis boxes, LabelHeader
  forms::Font expandFont;         // CommandExpand
  forms::Font plotFont;           // Plot
  forms::Font formFont;           // the window

  // Captions that differ.
  QString labelObjectMedium, labelObjDist, labelObjAng, labelObjHt, labelCurSurf;
  int16_t labelObjectMediumAlignment;
  int16_t labelXYAlignment;       // LabelXVal, LabelYVal
  QString listingHead3, listingHead7;
  // The column heads of the read-outs: each word and the left edge of its column, and the left
  // edge of the band that shows them (ReadOutHeadsCaption spaces them), in twips.
  struct ColumnHead {
    const char* word;
    float left;
  };
  std::array<ColumnHead, 6> readOutHeads;
  float readOutHeadsLeft;

  // GridDetail column widths, columns 0 to 13; 0 marks a hidden column.
  std::array<float, 14> detailColumnWidths;

  // Whether the window opens maximised on a screen of this many pixels.
  bool maximisedAtLoad(float screenWidthPx, float screenHeightPx) const;
  // The place of a control, or null when the layout table has none.
  const ControlPlace* place(const QString& name, int index = -1) const;
};

const LayoutPreset& layoutPreset(app::LayoutSize size);

// The caption of the band over the read-outs: the words of `readOutHeads`, each started by blanks
// over its column as the band's font draws them on the screen. Needs a QGuiApplication.
QString ReadOutHeadsCaption(const LayoutPreset& p);

}  // namespace vm::app
