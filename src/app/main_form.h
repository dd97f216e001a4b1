/*
 * Declares the main window as one forms::Form subclass whose controls, menu items and control
 * arrays are data members, each built from the window pointer and its name. Because members are
 * built in declaration order, state and preset are bound before any control, and the controls are
 * torn down in reverse. The window holds references, not copies, to the shared AppState and its
 * LayoutPreset, so both must outlive it. Typed accessors turn field and read-out enums into grid
 * columns and TextD boxes. Handlers are plain public methods, so load code also calls them
 * directly, as with CommandExpand_Click and the spot-number items.
 */
#pragma once
// The main window: every control, control array and menu the program addresses by name, built
// from one of the four layouts, with its event handlers and public operations as methods.
// Handlers are defined in the folder of the subsystem they belong to (src/optics/,
// src/display/, ...); the window only wires each control's events to them.
#include <QString>
#include <span>

#include "app/app_state.h"
#include "app/layout_preset.h"
#include "app/table_columns.h"
#include "optics/read_outs.h"
#include "platform/forms/forms.h"
#include "platform/forms/menu_table.h"

namespace vm::app {

// Every handler is public, so code outside the class can run one directly: ReadSettings runs the
// spot-number Click handlers, and Form_Load runs CommandExpand_Click.
class MainForm : public forms::Form {
 public:
  // Members are initialized in declaration order, so state and preset are already bound when the
  // first control member, Plot, is built.
  MainForm(AppState& state, app::LayoutSize size);
  // Members are destroyed in reverse order of declaration: the menus and timer go first, the grids
  // before the data controls they are bound to, and Plot last.
  ~MainForm() override;

  // A reference, not an owned copy: each handler, wherever it is defined, reads and writes the
  // program's shared state through it, so the AppState must outlive the window.
  AppState& state;
  // Also a reference. PlaceWindow reads its centringDivisor and maximisedAtLoad, and ResetRunState
  // reads the collapsed listing's top and height from it.
  const LayoutPreset& preset;

  // The design-wavelength lines: captions of ComboDesignNM (item data 0 to 14); the blue
  // items carry lines 0 to 12, the red items lines 2 to 14.
  static const QStringList& wavelengthCaptions();

  // The menus, one row per item in menu order: caption, shortcut, menu, design state and the
  // handler its Click runs (app/main_form_menus.cpp). The wavelength arrays are not rows.
  static std::span<const forms::MenuRow<MainForm>> menuRows();

  // ---- the drawing and the boxes inside it ----
  forms::PictureBox Plot{this, "Plot"};
  forms::CommonDialog CommonDialog1{this, "CommonDialog1"};
  // The axis boxes and legends are declared after Plot, so each is built once the drawing it sits
  // in exists.
  forms::TextBox YAxisLabel{this, "YAxisLabel"};
  forms::TextBox HiYAxisLabel{this, "HiYAxisLabel"};
  forms::TextBox LoYAxisLabel{this, "LoYAxisLabel"};
  forms::TextBox HiXAxisLabel{this, "HiXAxisLabel"};
  forms::TextBox LoXAxisLabel{this, "LoXAxisLabel"};
  forms::TextBox XAxisLabel{this, "XAxisLabel"};
  forms::TextBox LegendParaxial{this, "LegendParaxial"};
  forms::TextBox LegendDLC{this, "LegendDLC"};
  forms::TextBox LegendMidPoint{this, "LegendMidPoint"};

  // ---- the data controls (declared before what is bound to them) ----
  forms::DataControl DataDetail{this, "DataDetail"};
  // Form_Load gives it ListingSQL, with the author passed as a bound parameter, and reads its
  // current row's fields by RxField, as for RxName and Dia1.
  forms::DataControl DataListing{this, "DataListing"};

  // ---- the object row ----
  forms::Label LabelTopHeader{this, "LabelTopHeader"};
  // Form_Load marks the grid expanded and then calls CommandExpand_Click once; LockControls(-1)
  // turns this button off with the other inputs.
  forms::CommandButton CommandExpand{this, "CommandExpand"};
  // ReopenReplacedDataFile saves the bound values and changed flags of the four object boxes and
  // TextUnits, refreshes the list, then puts them back. A value stays marked changed only if the
  // list returned to the same prescription.
  forms::TextBox TextObjectMedium{this, "TextObjectMedium"};
  forms::TextBox TextObjectDistance{this, "TextObjectDistance"};
  forms::TextBox TextObjectAngle{this, "TextObjectAngle"};
  forms::TextBox TextObjectHeight{this, "TextObjectHeight"};
  forms::ComboBox TextUnits{this, "TextUnits"};
  forms::ComboBox ComboDesignNM{this, "ComboDesignNM"};
  // Form_Load writes 0.707 here through the format "0.##0", so the box reads 0.707 at start.
  forms::TextBox TextZone{this, "TextZone"};
  forms::TextBox TextSurf{this, "TextSurf"};
  forms::TextBox TextThisX{this, "TextThisX"};
  forms::TextBox TextThisY{this, "TextThisY"};
  forms::Label LabelObjectMedium{this, "LabelObjectMedium"};
  forms::Label LabelObjDist{this, "LabelObjDist"};
  forms::Label LabelObjAng{this, "LabelObjAng"};
  forms::Label LabelObjHt{this, "LabelObjHt"};
  forms::Label LabelUnits{this, "LabelUnits"};
  forms::Label LabelDesignNM{this, "LabelDesignNM"};
  forms::Label LabelZone{this, "LabelZone"};
  forms::Label LabelCurSurf{this, "LabelCurSurf"};
  forms::Label LabelXVal{this, "LabelXVal"};
  forms::Label LabelYVal{this, "LabelYVal"};
  forms::Line Line3{this, "Line3"};
  forms::Line Line4{this, "Line4"};

  // ---- the grids ----
  forms::DataGrid GridDetail{this, "GridDetail"};
  // Form_Load moves it to the preset's collapsed top and height, and sets a tool tip with the
  // listing's record count, such as "12 Rx Record(s)" for twelve records.
  forms::DataGrid GridListing{this, "GridListing"};
  // The list's column of an [Rx] field and the surface grid's column of a surface field: code
  // reaches the grids' cells by the field's name, never by a column number.
  forms::GridColumn& listing(RxField f) const { return GridListing.column(Position(f)); }
  // GridPosition does for GridDetail what Position does for GridListing. Form_Load also uses
  // Position for the RelF and SFactor formats.
  forms::GridColumn& detail(SurfaceField f) const { return GridDetail.column(GridPosition(f)); }

  // ---- the read-outs ----
  forms::Label LabelHeader{this, "LabelHeader"};
  // The bounds are inclusive, as the wavelength arrays' count - 1 shows, so LabelD holds 18
  // labels, indices 0 to 17.
  forms::ControlArray<forms::Label> LabelD{this, "LabelD", 0, 17};
  // 24 boxes, indices 0 to 23. readOutBox indexes this array by the ReadOut's integer value, so
  // each ReadOut used must lie in that range.
  forms::ControlArray<forms::TextBox> TextD{this, "TextD", 0, 23};
  // The box that shows a read-out (optics::TraceState::readOuts holds what it shows), and the
  // caption over it; a tolerance stands beside its aberration, under the same caption.
  forms::TextBox& readOutBox(ReadOut r) const { return TextD(static_cast<int>(r)); }
  forms::Label& readOutCaption(ReadOut r) const;
  forms::Line Line1{this, "Line1"};
  forms::Line Line2{this, "Line2"};

  // Its Timer1_Timer handler is declared with the structural and mouse edits.
  forms::Timer Timer1{this, "Timer1"};

  // ---- the menus, in menu-bar order ----
  forms::MenuItem MenuFile{this, "MenuFile"};
  forms::MenuItem MenuFileNewRx{this, "MenuFileNewRx"};
  forms::MenuItem MenuFileSave{this, "MenuFileSave"};
  forms::MenuItem MenuFileCopy{this, "MenuFileCopy"};
  forms::MenuItem MenuFileFind{this, "MenuFileFind"};
  // Form_Load turns this item off whenever the linked file's path, upper-cased, contains LIBRARY,
  // as in lens_library.tvl; LockControls never turns it back on.
  forms::MenuItem MenuFileDelete{this, "MenuFileDelete"};
  forms::MenuItem MenuFileDiv1{this, "MenuFileDiv1"};
  forms::MenuItem MenuFileOpenGlassCat{this, "MenuFileOpenGlassCat"};
  forms::MenuItem MenuFileDiv2{this, "MenuFileDiv2"};
  forms::MenuItem MenuFilePrint{this, "MenuFilePrint"};
  forms::MenuItem MenuFileImport{this, "MenuFileImport"};
  forms::MenuItem MenuFileLink{this, "MenuFileLink"};
  forms::MenuItem MenuFileExport{this, "MenuFileExport"};
  // On in exactly the case that turns File > Delete off, so the two always change together at
  // load.
  forms::MenuItem MenuFileUnlockLibrary{this, "MenuFileUnlockLibrary"};
  forms::MenuItem MenuFileDiv3{this, "MenuFileDiv3"};
  forms::MenuItem MenuFileMaintain{this, "MenuFileMaintain"};
  forms::MenuItem MenuFileExit{this, "MenuFileExit"};
  // LockControls sets its state last: off while NewRxMode is -1, otherwise on only while
  // LibraryLocked is 0.
  forms::MenuItem MenuEdit{this, "MenuEdit"};
  forms::MenuItem MenuEditUndo{this, "MenuEditUndo"};
  forms::MenuItem MenuEditInsert{this, "MenuEditInsert"};
  forms::MenuItem MenuEditInsertSurface{this, "MenuEditInsertSurface"};
  forms::MenuItem MenuEditInsertLibrary{this, "MenuEditInsertLibrary"};
  forms::MenuItem MenuEditDelete{this, "MenuEditDelete"};
  forms::MenuItem MenuEditDeleteSurface{this, "MenuEditDeleteSurface"};
  forms::MenuItem MenuEditDeleteElement{this, "MenuEditDeleteElement"};
  forms::MenuItem MenuEditDeleteTrain{this, "MenuEditDeleteTrain"};
  forms::MenuItem MenuEditMove{this, "MenuEditMove"};
  forms::MenuItem MenuEditMoveSurface{this, "MenuEditMoveSurface"};
  forms::MenuItem MenuEditMoveElement{this, "MenuEditMoveElement"};
  forms::MenuItem MenuEditMoveTrain{this, "MenuEditMoveTrain"};
  forms::MenuItem MenuEditMoveRx{this, "MenuEditMoveRx"};
  forms::MenuItem MenuEditMoveSep22{this, "MenuEditMoveSep22"};
  forms::MenuItem MenuEditMoveVertex{this, "MenuEditMoveVertex"};
  forms::MenuItem MenuEditMoveCursor{this, "MenuEditMoveCursor"};
  forms::MenuItem MenuEditFlip{this, "MenuEditFlip"};
  forms::MenuItem MenuEditFlipSurface{this, "MenuEditFlipSurface"};
  forms::MenuItem MenuEditFlipElement{this, "MenuEditFlipElement"};
  forms::MenuItem MenuEditFlipRx{this, "MenuEditFlipRx"};
  forms::MenuItem MenuEditDiv1{this, "MenuEditDiv1"};
  forms::MenuItem MenuEditRescale{this, "MenuEditRescale"};
  forms::MenuItem MenuEditRescaleDiameter{this, "MenuEditRescaleDiameter"};
  forms::MenuItem MenuEditRescaleFL{this, "MenuEditRescaleFL"};
  forms::MenuItem MenuEditRescaleBoth{this, "MenuEditRescaleBoth"};
  forms::MenuItem MenuView{this, "MenuView"};
  // LockControls turns this item and MenuViewMove on only when NewRxMode is 0, and never turns
  // either off.
  forms::MenuItem MenuViewvlView{this, "MenuViewvlView"};
  forms::MenuItem MenuViewRefresh{this, "MenuViewRefresh"};
  forms::MenuItem MenuViewMove{this, "MenuViewMove"};
  forms::MenuItem MenuViewZoomIn{this, "MenuViewZoomIn"};
  forms::MenuItem MenuViewZoomOut{this, "MenuViewZoomOut"};
  // Its handler, defined in main_form_help.cpp, opens the defaults dialog with the shared state
  // and this window.
  forms::MenuItem MenuViewOptionsReset{this, "MenuViewOptionsReset"};
  forms::MenuItem MenuViewDiv2{this, "MenuViewDiv2"};
  forms::MenuItem MenuViewFilter{this, "MenuViewFilter"};
  forms::MenuItem MenuViewFilterReset{this, "MenuViewFilterReset"};
  forms::MenuItem MenuViewFilterSelection{this, "MenuViewFilterSelection"};
  forms::MenuItem MenuViewFilterExclude{this, "MenuViewFilterExclude"};
  forms::MenuItem MenuViewSort{this, "MenuViewSort"};
  forms::MenuItem MenuViewSortRxName{this, "MenuViewSortRxName"};
  forms::MenuItem MenuViewSortDescrip{this, "MenuViewSortDescrip"};
  forms::MenuItem MenuViewSortMfg{this, "MenuViewSortMfg"};
  forms::MenuItem MenuViewSortFL{this, "MenuViewSortFL"};
  forms::MenuItem MenuViewSortDia{this, "MenuViewSortDia"};
  forms::MenuItem MenuViewSortDivider{this, "MenuViewSortDivider"};
  forms::MenuItem MenuViewSortDesc{this, "MenuViewSortDesc"};
  forms::MenuItem MenuTrace{this, "MenuTrace"};
  forms::MenuItem MenuTraceAxialOblique{this, "MenuTraceAxialOblique"};
  forms::MenuItem MenuTraceSpot{this, "MenuTraceSpot"};
  forms::MenuItem MenuTraceSpotParaxial{this, "MenuTraceSpotParaxial"};
  forms::MenuItem MenuTraceSpotDLC{this, "MenuTraceSpotDLC"};
  forms::MenuItem MenuTraceSpotMidpoint{this, "MenuTraceSpotMidpoint"};
  forms::MenuItem MenuTraceSpotOther{this, "MenuTraceSpotOther"};
  forms::MenuItem MenuTraceSep3{this, "MenuTraceSep3"};
  forms::MenuItem MenuTraceSpotArcsec{this, "MenuTraceSpotArcsec"};
  forms::MenuItem MenuTraceSep3B{this, "MenuTraceSep3B"};
  forms::MenuItem MenuTraceSpotEncircled{this, "MenuTraceSpotEncircled"};
  forms::MenuItem MenuTraceSpotDouble{this, "MenuTraceSpotDouble"};
  forms::MenuItem MenuTraceSep15{this, "MenuTraceSep15"};
  forms::MenuItem MenuTraceSpotNumber{this, "MenuTraceSpotNumber"};
  // ReadSettings runs the matching Click handler only when the stored SpotPts is exactly 300, 700,
  // 1250 or 2000. Any other value, or a non-numeric one, leaves these four items as they were.
  forms::MenuItem MenuTraceSpotNumber2000{this, "MenuTraceSpotNumber2000"};
  forms::MenuItem MenuTraceSpotNumber1250{this, "MenuTraceSpotNumber1250"};
  forms::MenuItem MenuTraceSpotNumber700{this, "MenuTraceSpotNumber700"};
  forms::MenuItem MenuTraceSpotNumber300{this, "MenuTraceSpotNumber300"};
  forms::MenuItem MenuTraceSpotSep5{this, "MenuTraceSpotSep5"};
  forms::MenuItem MenuTraceSpotPoly{this, "MenuTraceSpotPoly"};
  forms::MenuItem MenuTraceSpotsep3{this, "MenuTraceSpotsep3"};
  forms::MenuItem MenuTraceSpotAiry{this, "MenuTraceSpotAiry"};
  forms::MenuItem MenuTraceSpotSep4{this, "MenuTraceSpotSep4"};
  forms::MenuItem MenuTraceSpotAutoscale{this, "MenuTraceSpotAutoscale"};
  forms::MenuItem MenuTraceExtended{this, "MenuTraceExtended"};
  forms::MenuItem MenuTraceSep1{this, "MenuTraceSep1"};
  forms::MenuItem MenuViewOptions{this, "MenuViewOptions"};
  forms::MenuItem MenuTraceDraw{this, "MenuTraceDraw"};
  forms::MenuItem MenuTraceDrawMarginal{this, "MenuTraceDrawMarginal"};
  forms::MenuItem MenuTraceDrawZonal{this, "MenuTraceDrawZonal"};
  forms::MenuItem MenuTraceDrawChromatic{this, "MenuTraceDrawChromatic"};
  forms::MenuItem MenuTraceDrawOblique{this, "MenuTraceDrawOblique"};
  forms::MenuItem MenuTraceDrawFan{this, "MenuTraceDrawFan"};
  forms::MenuItem MenuTraceDrawMultiple{this, "MenuTraceDrawMultiple"};
  forms::MenuItem MenuTraceDrawSep1{this, "MenuTraceDrawSep1"};
  forms::MenuItem MenuViewOptionsCadmium{this, "MenuViewOptionsCadmium"};
  // Index 0 is the first blue item and kBlueItemCount - 1 the last;
  // MenuViewOptionsCadmiumBlue_Click receives that index, just as the red array's handler receives
  // indices up to kRedItemCount - 1.
  forms::ControlArray<forms::MenuItem> MenuViewOptionsCadmiumBlue{this, "MenuViewOptionsCadmiumBlue", 0,
                                                                  engine::kBlueItemCount - 1};
  forms::MenuItem MenuViewOptionsHydrogen{this, "MenuViewOptionsHydrogen"};
  forms::ControlArray<forms::MenuItem> MenuViewOptionsHydrogenRed{this, "MenuViewOptionsHydrogenRed", 0,
                                                                  engine::kRedItemCount - 1};
  forms::MenuItem MenuTraceSep2{this, "MenuTraceSep2"};
  forms::MenuItem MenuTraceDrawParaxial{this, "MenuTraceDrawParaxial"};
  forms::MenuItem MenuTraceWhiteBackground{this, "MenuTraceWhiteBackground"};
  // Form_Load turns it off, and LockControls(-1) turns it off too, but unlocking leaves it as it
  // was.
  forms::MenuItem MenuPlot{this, "MenuPlot"};
  forms::MenuItem MenuPlotY{this, "MenuPlotY"};
  forms::MenuItem MenuPlotYLAPrime{this, "MenuPlotYLAPrime"};
  forms::MenuItem MenuPlotYDst{this, "MenuPlotYDst"};
  forms::MenuItem MenuPlotYL{this, "MenuPlotYL"};
  forms::MenuItem PlotYSeparator{this, "PlotYSeparator"};
  forms::MenuItem MenuPlotYScale{this, "MenuPlotYScale"};
  forms::MenuItem MenuPlotX{this, "MenuPlotX"};
  forms::MenuItem MenuPlotXR{this, "MenuPlotXR"};
  forms::MenuItem MenuPlotXEcc{this, "MenuPlotXEcc"};
  forms::MenuItem MenuPlotXB{this, "MenuPlotXB"};
  forms::MenuItem MenuPlotXC{this, "MenuPlotXC"};
  forms::MenuItem MenuPlotXD{this, "MenuPlotXD"};
  forms::MenuItem MenuPlotXThick{this, "MenuPlotXThick"};
  forms::MenuItem MenuPlotXIndex{this, "MenuPlotXIndex"};
  forms::MenuItem MenuPlotXObject{this, "MenuPlotXObject"};
  forms::MenuItem MenuPlotXZone{this, "MenuPlotXZone"};
  forms::MenuItem MenuPlotXSeparator{this, "MenuPlotXSeparator"};
  forms::MenuItem MenuPlotXScale{this, "MenuPlotXScale"};
  forms::MenuItem MenuPlotRange{this, "MenuPlotRange"};
  forms::MenuItem MenuPlotRange1{this, "MenuPlotRange1"};
  forms::MenuItem MenuPlotRange2{this, "MenuPlotRange2"};
  forms::MenuItem MenuPlotRange5{this, "MenuPlotRange5"};
  forms::MenuItem MenuPlotRange10{this, "MenuPlotRange10"};
  forms::MenuItem MenuPlotRange25{this, "MenuPlotRange25"};
  forms::MenuItem MenuPlotRange50{this, "MenuPlotRange50"};
  forms::MenuItem MenuPlotRangeSep{this, "MenuPlotRangeSep"};
  forms::MenuItem MenuPlotRangeMinMax{this, "MenuPlotRangeMinMax"};
  forms::MenuItem MenuPlotPlot{this, "MenuPlotPlot"};
  forms::MenuItem MenuPlotNextY{this, "MenuPlotNextY"};
  forms::MenuItem MenuPlotResetX{this, "MenuPlotResetX"};
  forms::MenuItem Break{this, "Break"};
  forms::MenuItem MenuPlotShowTol{this, "MenuPlotShowTol"};
  forms::MenuItem Break2{this, "Break2"};
  forms::MenuItem MenuPlotHTanU{this, "MenuPlotHTanU"};
  forms::MenuItem MenuPlotHL{this, "MenuPlotHL"};
  forms::MenuItem MenuHelp{this, "MenuHelp"};
  forms::MenuItem MenuHelpAbout{this, "MenuHelpAbout"};
  forms::MenuItem MenuHelpPrimer{this, "MenuHelpPrimer"};
  forms::MenuItem MenuHelpTutorial{this, "MenuHelpTutorial"};
  forms::MenuItem MenuHelpDocumentation{this, "MenuHelpDocumentation"};
  forms::MenuItem MenuPopupFilter{this, "MenuPopupFilter"};
  forms::MenuItem MenuPopupFilterSelection{this, "MenuPopupFilterSelection"};
  forms::MenuItem MenuPopupFilterExclude{this, "MenuPopupFilterExclude"};
  forms::MenuItem MenuPopupFilterDelete{this, "MenuPopupFilterDelete"};
  forms::MenuItem MenuPopupFilterReset{this, "MenuPopupFilterReset"};
  forms::MenuItem MenuPopupFilterHyperlink{this, "MenuPopupFilterHyperlink"};
  forms::MenuItem MenuPopupFilterHyperlinkGoTo{this, "MenuPopupFilterHyperlinkGoTo"};
  forms::MenuItem MenuPopupFilterHyperlinkEdit{this, "MenuPopupFilterHyperlinkEdit"};
  forms::MenuItem MenuPopupFilterCancel{this, "MenuPopupFilterCancel"};
  forms::MenuItem MenuImport{this, "MenuImport"};

  // ---- event handlers and public operations, by the subsystem that defines them ----
  // ---- application shell (src/app/) ----
  void Form_Load();
  // Cancel is set to -1 to keep the window open when the box being typed into fails validation, or
  // when MenuFileExit_Click returns with state.app.Ended still false.
  void Form_Unload(int16_t& Cancel);
  // A lock of -1 turns the listed inputs off; any other value turns them back on, choosing the
  // angle box or the height box by whether TextObjectDistance reads "-INF".
  void LockControls(int16_t lock);
  void MenuHelpAbout_Click();
  void MenuHelpPrimer_Click();
  void MenuHelpTutorial_Click();
  void MenuHelpDocumentation_Click();
  // ---- wavelength controls (src/optics/) ----
  void ComboDesignNM_Click();
  void ComboDesignNM_Validate(int16_t& Cancel);
  void MenuViewOptionsCadmiumBlue_Click(int16_t Index);
  void MenuViewOptionsHydrogenRed_Click(int16_t Index);
  // ---- drawing, trace display, view modes and printing (src/display/) ----
  void MenuFilePrint_Click();
  void MenuView_Click();
  void MenuViewvlView_Click();
  void MenuViewRefresh_Click();
  void MenuViewZoomIn_Click();
  void MenuViewZoomOut_Click();
  void MenuViewOptionsReset_Click();
  void MenuTrace_Click();
  void MenuTraceAxialOblique_Click();
  void MenuTraceExtended_Click();
  void MenuTraceDrawMarginal_Click();
  void MenuTraceDrawZonal_Click();
  void MenuTraceDrawChromatic_Click();
  void MenuTraceDrawOblique_Click();
  void MenuTraceDrawFan_Click();
  void MenuTraceDrawMultiple_Click();
  void MenuTraceDrawParaxial_Click();
  void MenuTraceWhiteBackground_Click();
  // The drawing driver: redraws the working copy with surface CurSurf current (0 for none)
  // (display/draw_rx.cpp).
  void DrawRx(int16_t CurSurf);
  // ---- prescription list, records, surface table and object boxes (src/catalogue/) ----
  void CommandExpand_Click();
  void GridDetail_DblClick();
  void GridDetail_HeadClick(int ColIndex);
  void GridDetail_RowColChange(int LastRow, int LastCol);
  void GridDetail_KeyDown(int16_t& KeyCode, int16_t Shift);
  void GridDetail_KeyPress(int16_t& KeyAscii);
  void GridDetail_Change();
  void GridDetail_BeforeColUpdate(int ColIndex, const Value& OldValue, int16_t& Cancel);
  void GridDetail_AfterColUpdate(int ColIndex);
  void GridDetail_Error(int16_t DataError, int16_t& Response);
  void GridListing_HeadClick(int ColIndex);
  void GridListing_RowColChange(int LastRow, int LastCol);
  void GridListing_BeforeColUpdate(int ColIndex, const Value& OldValue, int16_t& Cancel);
  void GridListing_AfterColUpdate(int ColIndex);
  void GridListing_Error(int16_t DataError, int16_t& Response);
  void DataListing_Error(int16_t DataErr, int16_t& Response);
  void DataListing_Moved(int LastBookmark, bool Reread);
  void GridListing_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void GridListing_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void TextObjectMedium_Change();
  void TextObjectMedium_KeyDown(int16_t& KeyCode, int16_t Shift);
  void TextObjectMedium_LostFocus();
  // The text "-INF" in this box is what LockControls reads as an object at infinity.
  void TextObjectDistance_Change();
  void TextObjectDistance_Validate(int16_t& Cancel);
  void TextObjectAngle_Change();
  void TextObjectAngle_Validate(int16_t& Cancel);
  void TextObjectHeight_Change();
  void TextObjectHeight_Validate(int16_t& Cancel);
  void TextUnits_Click();
  void TextUnits_Validate(int16_t& Cancel);
  void TextZone_Validate(int16_t& Cancel);
  void MenuFile_Click();
  void MenuFileNewRx_Click();
  void MenuFileSave_Click();
  void MenuFileCopy_Click();
  void MenuFileFind_Click();
  void MenuFileDelete_Click();
  void MenuFileOpenGlassCat_Click();
  void MenuFileExit_Click();
  void MenuViewFilter_Click();
  void MenuViewFilterReset_Click();
  void MenuViewFilterSelection_Click();
  void MenuViewFilterExclude_Click();
  void MenuViewSort_Click();
  void MenuViewSortRxName_Click();
  void MenuViewSortDescrip_Click();
  void MenuViewSortMfg_Click();
  void MenuViewSortFL_Click();
  void MenuViewSortDia_Click();
  void MenuViewSortDesc_Click();
  void MenuPopupFilterSelection_Click();
  void MenuPopupFilterExclude_Click();
  void MenuPopupFilterDelete_Click();
  void MenuPopupFilterReset_Click();
  void MenuPopupFilterHyperlinkGoTo_Click();
  void MenuPopupFilterHyperlinkEdit_Click();
  void MenuPopupFilterCancel_Click();
  // ---- structural and mouse edits (src/editing/) ----
  void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  // Plot's MouseDown and MouseMove belong to the edits, while its MouseUp is declared with the
  // plots below.
  void Plot_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void Plot_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void Plot_LostFocus();
  void TextThisY_KeyDown(int16_t& KeyCode, int16_t Shift);
  void Timer1_Timer();
  void MenuEdit_Click();
  void MenuEditUndo_Click();
  void MenuEditInsert_Click();
  void MenuEditInsertSurface_Click();
  void MenuEditInsertLibrary_Click();
  void MenuEditDelete_Click();
  void MenuEditDeleteSurface_Click();
  void MenuEditDeleteElement_Click();
  void MenuEditDeleteTrain_Click();
  void MenuEditMove_Click();
  void MenuEditMoveSurface_Click();
  void MenuEditMoveElement_Click();
  void MenuEditMoveTrain_Click();
  void MenuEditMoveRx_Click();
  void MenuEditMoveVertex_Click();
  void MenuEditMoveCursor_Click();
  void MenuEditFlip_Click();
  void MenuEditFlipSurface_Click();
  void MenuEditFlipElement_Click();
  void MenuEditFlipRx_Click();
  void MenuEditRescale_Click();
  void MenuEditRescaleDiameter_Click();
  void MenuEditRescaleFL_Click();
  void MenuEditRescaleBoth_Click();
  void MenuViewMove_Click();
  // ---- XY aberration plots (src/plots/) ----
  void Plot_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
  void HiYAxisLabel_Validate(int16_t& Cancel);
  void LoYAxisLabel_Validate(int16_t& Cancel);
  void HiXAxisLabel_Validate(int16_t& Cancel);
  void LoXAxisLabel_Validate(int16_t& Cancel);
  void MenuPlot_Click();
  void MenuPlotYDst_Click();
  void MenuPlotYL_Click();
  void MenuPlotYScale_Click();
  void MenuPlotXR_Click();
  void MenuPlotXEcc_Click();
  void MenuPlotXB_Click();
  void MenuPlotXC_Click();
  void MenuPlotXD_Click();
  void MenuPlotXThick_Click();
  void MenuPlotXIndex_Click();
  void MenuPlotXObject_Click();
  void MenuPlotXZone_Click();
  void MenuPlotXScale_Click();
  void MenuPlotRange_Click();
  void MenuPlotRange1_Click();
  void MenuPlotRange2_Click();
  void MenuPlotRange5_Click();
  void MenuPlotRange10_Click();
  void MenuPlotRange25_Click();
  void MenuPlotRange50_Click();
  void MenuPlotRangeMinMax_Click();
  void MenuPlotPlot_Click();
  void MenuPlotNextY_Click();
  void MenuPlotResetX_Click();
  void MenuPlotShowTol_Click();
  void MenuPlotHTanU_Click();
  void MenuPlotHL_Click();
  // ---- spot diagrams and image quality (src/imaging/) ----
  void MenuTraceSpot_Click();
  void MenuTraceSpotParaxial_Click();
  void MenuTraceSpotDLC_Click();
  void MenuTraceSpotMidpoint_Click();
  void MenuTraceSpotOther_Click();
  void MenuTraceSpotArcsec_Click();
  void MenuTraceSpotEncircled_Click();
  void MenuTraceSpotDouble_Click();
  void MenuTraceSpotNumber2000_Click();
  void MenuTraceSpotNumber1250_Click();
  void MenuTraceSpotNumber700_Click();
  void MenuTraceSpotNumber300_Click();
  void MenuTraceSpotPoly_Click();
  void MenuTraceSpotAiry_Click();
  void MenuTraceSpotAutoscale_Click();
  // ---- lens-file exchange (src/exchange/) ----
  int16_t zmxImport(const QString& path);
  bool zmxFindMedia(double code);
  void MenuFileImport_Click();
  void MenuFileLink_Click();
  void MenuFileExport_Click();
  void MenuFileUnlockLibrary_Click();
  void MenuFileMaintain_Click();

 private:
  void buildMenus();
  void applyLayout();
  // Puts a box inside the drawing (an axis box or a legend) where the layout puts it, wide
  // enough for its whole text on one line: a longer text widens it by the side it keeps (the
  // Y boxes and the low X box their left edge, the X title its centre, the high X box and the
  // legends their right edge). Runs at the layout and at every change of the box's text.
  void placePlotBox(forms::TextBox& box);
  void setDesignProperties();
  void wireEvents();
};

}  // namespace vm::app
