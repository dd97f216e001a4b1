// The narrow views of the main window: each names the window's own controls, so a view and the
// window show the same boxes.
#include "app/main_form.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/read_out_boxes.h"
#include "app/spot_menu_items.h"
#include "app/trace_draw_items.h"
#include "app/wavelength_items.h"

namespace vm::app {

ObjectBoxes::ObjectBoxes(MainForm& f)
    : TextObjectMedium(f.TextObjectMedium), TextObjectDistance(f.TextObjectDistance),
      TextObjectAngle(f.TextObjectAngle), TextObjectHeight(f.TextObjectHeight), TextUnits(f.TextUnits),
      ComboDesignNM(f.ComboDesignNM), TextZone(f.TextZone), TextSurf(f.TextSurf) {}

PlotBoxes::PlotBoxes(MainForm& f)
    : Plot(f.Plot), YAxisLabel(f.YAxisLabel), HiYAxisLabel(f.HiYAxisLabel), LoYAxisLabel(f.LoYAxisLabel),
      HiXAxisLabel(f.HiXAxisLabel), LoXAxisLabel(f.LoXAxisLabel), XAxisLabel(f.XAxisLabel),
      LegendParaxial(f.LegendParaxial), LegendDLC(f.LegendDLC), LegendMidPoint(f.LegendMidPoint) {}

MainGrids::MainGrids(MainForm& f)
    : state(f.state), DataDetail(f.DataDetail), DataListing(f.DataListing), GridDetail(f.GridDetail),
      GridListing(f.GridListing) {}

ReadOutBoxes::ReadOutBoxes(MainForm& f) : LabelD(f.LabelD), TextD(f.TextD), form_(f) {}
forms::TextBox& ReadOutBoxes::readOutBox(ReadOut r) const { return form_.readOutBox(r); }
forms::Label& ReadOutBoxes::readOutCaption(ReadOut r) const { return form_.readOutCaption(r); }

SpotMenuItems::SpotMenuItems(MainForm& f)
    : MenuTraceSpotParaxial(f.MenuTraceSpotParaxial), MenuTraceSpotDLC(f.MenuTraceSpotDLC),
      MenuTraceSpotMidpoint(f.MenuTraceSpotMidpoint), MenuTraceSpotOther(f.MenuTraceSpotOther),
      MenuTraceSpotArcsec(f.MenuTraceSpotArcsec), MenuTraceSpotEncircled(f.MenuTraceSpotEncircled),
      MenuTraceSpotDouble(f.MenuTraceSpotDouble), MenuTraceSpotNumber2000(f.MenuTraceSpotNumber2000),
      MenuTraceSpotNumber1250(f.MenuTraceSpotNumber1250), MenuTraceSpotNumber700(f.MenuTraceSpotNumber700),
      MenuTraceSpotNumber300(f.MenuTraceSpotNumber300), MenuTraceSpotPoly(f.MenuTraceSpotPoly),
      MenuTraceSpotAiry(f.MenuTraceSpotAiry), MenuTraceSpotAutoscale(f.MenuTraceSpotAutoscale),
      MenuTraceExtended(f.MenuTraceExtended), MenuFilePrint(f.MenuFilePrint) {}

TraceDrawItems::TraceDrawItems(MainForm& f)
    : MenuTraceDrawMarginal(f.MenuTraceDrawMarginal), MenuTraceDrawZonal(f.MenuTraceDrawZonal),
      MenuTraceDrawChromatic(f.MenuTraceDrawChromatic), MenuTraceDrawOblique(f.MenuTraceDrawOblique),
      MenuTraceDrawFan(f.MenuTraceDrawFan), MenuTraceDrawMultiple(f.MenuTraceDrawMultiple),
      MenuTraceDrawParaxial(f.MenuTraceDrawParaxial) {}

WavelengthItems::WavelengthItems(MainForm& f)
    : MenuViewOptionsCadmiumBlue(f.MenuViewOptionsCadmiumBlue),
      MenuViewOptionsHydrogenRed(f.MenuViewOptionsHydrogenRed) {}

}  // namespace vm::app
