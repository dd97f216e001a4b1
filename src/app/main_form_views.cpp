// The narrow views of the main window: each names the window's own controls, so a view and the
// window show the same boxes.
#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/help_menu_items.h"
#include "app/main_form.h"
#include "app/main_grids.h"
#include "app/main_window_form.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/plot_menu_items.h"
#include "app/popup_menu_items.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"

namespace vm::app {

// Binds each member to the control of the same name on f, so a text typed into the object boxes
// through this view is the one the main window shows.
ObjectBoxes::ObjectBoxes(MainForm& f)
    : TextObjectMedium(f.TextObjectMedium), TextObjectDistance(f.TextObjectDistance),
      TextObjectAngle(f.TextObjectAngle), TextObjectHeight(f.TextObjectHeight), TextUnits(f.TextUnits),
      ComboDesignNM(f.ComboDesignNM), TextZone(f.TextZone), TextSurf(f.TextSurf), TextThisX(f.TextThisX),
      TextThisY(f.TextThisY) {}

// Binds the drawing area, every axis box, the three encircled-energy legends and the common dialog
// from f; PlacePlotBox tells these boxes apart by address, so they must stay bound to the window's
// own controls.
PlotBoxes::PlotBoxes(MainForm& f)
    : Plot(f.Plot), YAxisLabel(f.YAxisLabel), HiYAxisLabel(f.HiYAxisLabel), LoYAxisLabel(f.LoYAxisLabel),
      HiXAxisLabel(f.HiXAxisLabel), LoXAxisLabel(f.LoXAxisLabel), XAxisLabel(f.XAxisLabel),
      LegendParaxial(f.LegendParaxial), LegendDLC(f.LegendDLC), LegendMidPoint(f.LegendMidPoint),
      CommonDialog1(f.CommonDialog1) {}

// Takes the application state as well as the grids, because the header binds state as an AppState
// reference. Code that fills or reads the list and the grid can then reach the state without the
// whole window. Every member refers into f, so f must outlive this view.
MainGrids::MainGrids(MainForm& f)
    : state(f.state), DataDetail(f.DataDetail), DataListing(f.DataListing), GridDetail(f.GridDetail),
      GridListing(f.GridListing), CommandExpand(f.CommandExpand) {}

// Only the two fixed read-out controls and the header label are bound as fields; the read-out
// boxes chosen by ReadOut are reached through form_ on each call instead.
ReadOutBoxes::ReadOutBoxes(MainForm& f)
    : LabelD(f.LabelD), TextD(f.TextD), LabelHeader(f.LabelHeader), form_(f) {}
// Forwards to the window's own lookup, so this view and MainForm always return the same box for
// the same ReadOut value.
forms::TextBox& ReadOutBoxes::readOutBox(ReadOut r) const { return form_.readOutBox(r); }
// Like readOutBox, passes the request to the window and returns the caption label that the window
// picks for r.
forms::Label& ReadOutBoxes::readOutCaption(ReadOut r) const { return form_.readOutCaption(r); }

// Binds the File menu's title item and each of its items from f, in the order of the view's
// members.
FileMenuItems::FileMenuItems(MainForm& f)
    : MenuFile(f.MenuFile), MenuFileNewRx(f.MenuFileNewRx), MenuFileSave(f.MenuFileSave),
      MenuFileCopy(f.MenuFileCopy), MenuFileFind(f.MenuFileFind), MenuFileDelete(f.MenuFileDelete),
      MenuFileOpenGlassCat(f.MenuFileOpenGlassCat), MenuFilePrint(f.MenuFilePrint),
      MenuFileImport(f.MenuFileImport), MenuFileLink(f.MenuFileLink),
      MenuFileExport(f.MenuFileExport), MenuFileUnlockLibrary(f.MenuFileUnlockLibrary),
      MenuFileMaintain(f.MenuFileMaintain), MenuFileExit(f.MenuFileExit) {}

// Binds the Edit menu and its submenus (Insert, Delete, Move, Flip, Rescale) together with the
// items under each, so edit code can enable or check any of them through this view.
EditMenuItems::EditMenuItems(MainForm& f)
    : MenuEdit(f.MenuEdit), MenuEditUndo(f.MenuEditUndo), MenuEditInsert(f.MenuEditInsert),
      MenuEditInsertSurface(f.MenuEditInsertSurface),
      MenuEditInsertLibrary(f.MenuEditInsertLibrary), MenuEditDelete(f.MenuEditDelete),
      MenuEditDeleteSurface(f.MenuEditDeleteSurface),
      MenuEditDeleteElement(f.MenuEditDeleteElement), MenuEditDeleteTrain(f.MenuEditDeleteTrain),
      MenuEditMove(f.MenuEditMove), MenuEditMoveSurface(f.MenuEditMoveSurface),
      MenuEditMoveElement(f.MenuEditMoveElement), MenuEditMoveTrain(f.MenuEditMoveTrain),
      MenuEditMoveRx(f.MenuEditMoveRx), MenuEditMoveVertex(f.MenuEditMoveVertex),
      MenuEditMoveCursor(f.MenuEditMoveCursor), MenuEditFlip(f.MenuEditFlip),
      MenuEditFlipSurface(f.MenuEditFlipSurface), MenuEditFlipElement(f.MenuEditFlipElement),
      MenuEditFlipRx(f.MenuEditFlipRx), MenuEditRescale(f.MenuEditRescale),
      MenuEditRescaleDiameter(f.MenuEditRescaleDiameter), MenuEditRescaleFL(f.MenuEditRescaleFL),
      MenuEditRescaleBoth(f.MenuEditRescaleBoth) {}

// Binds the View menu with its Filter and Sort submenus; the sort items here are the ones named by
// each sort field.
ViewMenuItems::ViewMenuItems(MainForm& f)
    : MenuView(f.MenuView), MenuViewvlView(f.MenuViewvlView), MenuViewRefresh(f.MenuViewRefresh),
      MenuViewMove(f.MenuViewMove), MenuViewZoomIn(f.MenuViewZoomIn),
      MenuViewZoomOut(f.MenuViewZoomOut), MenuViewOptionsReset(f.MenuViewOptionsReset),
      MenuViewFilter(f.MenuViewFilter), MenuViewFilterReset(f.MenuViewFilterReset),
      MenuViewFilterSelection(f.MenuViewFilterSelection),
      MenuViewFilterExclude(f.MenuViewFilterExclude), MenuViewSort(f.MenuViewSort),
      MenuViewSortRxName(f.MenuViewSortRxName), MenuViewSortDescrip(f.MenuViewSortDescrip),
      MenuViewSortMfg(f.MenuViewSortMfg), MenuViewSortFL(f.MenuViewSortFL),
      MenuViewSortDia(f.MenuViewSortDia), MenuViewSortDesc(f.MenuViewSortDesc) {}

// Besides the Trace items, this view also binds MenuViewOptions and the MenuViewOptions
// light-source items from f, so the code that works the Trace menu reaches those items through
// this view too.
TraceMenuItems::TraceMenuItems(MainForm& f)
    : MenuTrace(f.MenuTrace), MenuTraceAxialOblique(f.MenuTraceAxialOblique),
      MenuTraceSpot(f.MenuTraceSpot), MenuTraceSpotParaxial(f.MenuTraceSpotParaxial),
      MenuTraceSpotDLC(f.MenuTraceSpotDLC), MenuTraceSpotMidpoint(f.MenuTraceSpotMidpoint),
      MenuTraceSpotOther(f.MenuTraceSpotOther), MenuTraceSpotArcsec(f.MenuTraceSpotArcsec),
      MenuTraceSpotEncircled(f.MenuTraceSpotEncircled), MenuTraceSpotDouble(f.MenuTraceSpotDouble),
      MenuTraceSpotNumber(f.MenuTraceSpotNumber),
      MenuTraceSpotNumber2000(f.MenuTraceSpotNumber2000),
      MenuTraceSpotNumber1250(f.MenuTraceSpotNumber1250),
      MenuTraceSpotNumber700(f.MenuTraceSpotNumber700),
      MenuTraceSpotNumber300(f.MenuTraceSpotNumber300), MenuTraceSpotPoly(f.MenuTraceSpotPoly),
      MenuTraceSpotAiry(f.MenuTraceSpotAiry), MenuTraceSpotAutoscale(f.MenuTraceSpotAutoscale),
      MenuTraceExtended(f.MenuTraceExtended), MenuViewOptions(f.MenuViewOptions),
      MenuTraceDraw(f.MenuTraceDraw), MenuTraceDrawMarginal(f.MenuTraceDrawMarginal),
      MenuTraceDrawZonal(f.MenuTraceDrawZonal), MenuTraceDrawChromatic(f.MenuTraceDrawChromatic),
      MenuTraceDrawOblique(f.MenuTraceDrawOblique), MenuTraceDrawFan(f.MenuTraceDrawFan),
      MenuTraceDrawMultiple(f.MenuTraceDrawMultiple),
      MenuViewOptionsCadmium(f.MenuViewOptionsCadmium),
      MenuViewOptionsCadmiumBlue(f.MenuViewOptionsCadmiumBlue),
      MenuViewOptionsHydrogen(f.MenuViewOptionsHydrogen),
      MenuViewOptionsHydrogenRed(f.MenuViewOptionsHydrogenRed),
      MenuTraceDrawParaxial(f.MenuTraceDrawParaxial),
      MenuTraceWhiteBackground(f.MenuTraceWhiteBackground) {}

// Binds the Plot menu with its Y, X and Range submenus and the items that act on the current plot,
// so plot code sets their checks and states through this view.
PlotMenuItems::PlotMenuItems(MainForm& f)
    : MenuPlot(f.MenuPlot), MenuPlotY(f.MenuPlotY), MenuPlotYLAPrime(f.MenuPlotYLAPrime),
      MenuPlotYDst(f.MenuPlotYDst), MenuPlotYL(f.MenuPlotYL), MenuPlotYScale(f.MenuPlotYScale),
      MenuPlotX(f.MenuPlotX), MenuPlotXR(f.MenuPlotXR), MenuPlotXEcc(f.MenuPlotXEcc),
      MenuPlotXB(f.MenuPlotXB), MenuPlotXC(f.MenuPlotXC), MenuPlotXD(f.MenuPlotXD),
      MenuPlotXThick(f.MenuPlotXThick), MenuPlotXIndex(f.MenuPlotXIndex),
      MenuPlotXObject(f.MenuPlotXObject), MenuPlotXZone(f.MenuPlotXZone),
      MenuPlotXScale(f.MenuPlotXScale), MenuPlotRange(f.MenuPlotRange),
      MenuPlotRange1(f.MenuPlotRange1), MenuPlotRange2(f.MenuPlotRange2),
      MenuPlotRange5(f.MenuPlotRange5), MenuPlotRange10(f.MenuPlotRange10),
      MenuPlotRange25(f.MenuPlotRange25), MenuPlotRange50(f.MenuPlotRange50),
      MenuPlotRangeMinMax(f.MenuPlotRangeMinMax), MenuPlotPlot(f.MenuPlotPlot),
      MenuPlotNextY(f.MenuPlotNextY), MenuPlotResetX(f.MenuPlotResetX),
      MenuPlotShowTol(f.MenuPlotShowTol), MenuPlotHTanU(f.MenuPlotHTanU), MenuPlotHL(f.MenuPlotHL) {
}

// Binds the Help menu title and its four items from f.
HelpMenuItems::HelpMenuItems(MainForm& f)
    : MenuHelp(f.MenuHelp), MenuHelpAbout(f.MenuHelpAbout), MenuHelpPrimer(f.MenuHelpPrimer),
      MenuHelpTutorial(f.MenuHelpTutorial), MenuHelpDocumentation(f.MenuHelpDocumentation) {}

// Binds the filter popup's items, including the Hyperlink submenu and its two items, from f; this
// popup is not one of the window's menu-bar menus.
PopupMenuItems::PopupMenuItems(MainForm& f)
    : MenuPopupFilter(f.MenuPopupFilter), MenuPopupFilterSelection(f.MenuPopupFilterSelection),
      MenuPopupFilterExclude(f.MenuPopupFilterExclude),
      MenuPopupFilterDelete(f.MenuPopupFilterDelete), MenuPopupFilterReset(f.MenuPopupFilterReset),
      MenuPopupFilterHyperlink(f.MenuPopupFilterHyperlink),
      MenuPopupFilterHyperlinkGoTo(f.MenuPopupFilterHyperlinkGoTo),
      MenuPopupFilterHyperlinkEdit(f.MenuPopupFilterHyperlinkEdit),
      MenuPopupFilterCancel(f.MenuPopupFilterCancel) {}

// Hands back the main window as its forms::Form base, for code that needs only the generic window
// and not MainForm's own controls.
forms::Form& WindowOf(MainForm& f) { return f; }

}  // namespace vm::app
