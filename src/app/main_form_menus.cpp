// The menus of the main window: captions, shortcuts, design states and the submenu tree,
// and the wiring of each menu item to its handler.
#include "app/main_form.h"

namespace vm::app {

namespace {

struct MenuRow {
  const char* name;
  const char* caption;
  const char* shortcut;
  const char* parent;  // "" for a menu of the menu bar
  bool enabled;
  bool checked;
  bool visible;
};

// In menu order; a parent comes before its items. Caption "-" is a separator.
const MenuRow kMenus[] = {
    {"MenuFile", "&File      ", "", "", true, false, true},
    {"MenuFileNewRx", "&New Rx", "Ctrl+N", "MenuFile", true, false, true},
    {"MenuFileSave", "&Save", "Ctrl+S", "MenuFile", false, false, true},
    {"MenuFileCopy", "Save &As", "Ctrl+C", "MenuFile", true, false, true},
    {"MenuFileFind", "&Find Rx", "F3", "MenuFile", true, false, true},
    {"MenuFileDelete", "&Delete Rx", "Ctrl+D", "MenuFile", true, false, true},
    {"MenuFileDiv1", "-", "", "MenuFile", true, false, true},
    {"MenuFileOpenGlassCat", "Open &Glass Cat", "", "MenuFile", true, false, true},
    {"MenuFileDiv2", "-", "", "MenuFile", true, false, true},
    {"MenuFilePrint", "&Print", "Ctrl+P", "MenuFile", true, false, true},
    {"MenuFileImport", "&Import", "", "MenuFile", true, false, true},
    {"MenuFileLink", "&Link", "", "MenuFile", true, false, true},
    {"MenuFileExport", "&Export", "", "MenuFile", true, false, true},
    {"MenuFileUnlockLibrary", "&Unlock Library", "Ctrl+U", "MenuFile", false, false, true},
    {"NenuFileDiv3", "-", "", "MenuFile", true, false, true},
    {"MenuFileMaintain", "vl &Maintenance", "", "MenuFile", true, false, true},
    {"MenuFileExit", "E&xit", "Ctrl+Q", "MenuFile", true, false, true},
    {"MenuEdit", "   &Edit       ", "", "", true, false, true},
    {"MenuEditUndo", "&Undo", "Ctrl+Z", "MenuEdit", false, false, true},
    {"MenuEditInsert", "&Insert or Append", "", "MenuEdit", true, false, true},
    {"MenuEditInsertSurface", "&Surface", "", "MenuEditInsert", true, false, true},
    {"MenuEditInsertLibrary", "&Rx", "", "MenuEditInsert", true, false, true},
    {"MenuEditDelete", "&Delete", "", "MenuEdit", true, false, true},
    {"MenuEditDeleteSurface", "&Surface", "", "MenuEditDelete", true, false, true},
    {"MenuEditDeleteElement", "&Element", "", "MenuEditDelete", true, false, true},
    {"MenuEditDeleteTrain", "&Train", "", "MenuEditDelete", true, false, true},
    {"MenuEditMove", "&Move", "", "MenuEdit", true, false, true},
    {"MenuEditMoveSurface", "&Surface", "", "MenuEditMove", true, false, true},
    {"MenuEditMoveElement", "&Element", "", "MenuEditMove", true, false, true},
    {"MenuEditMoveTrain", "&Train", "", "MenuEditMove", true, false, true},
    {"MenuEditMoveRx", "&Rx", "", "MenuEditMove", true, false, true},
    {"MenuEditMoveSep22", "-", "", "MenuEditMove", true, false, true},
    {"MenuEditMoveVertex", "Vertex of Current Surf to &Center", "Ctrl+V", "MenuEditMove", true, false, true},
    {"MenuEditMoveCursor", "Rx from Cursor Position to Center", "Ctrl+W", "MenuEditMove", true, false, true},
    {"MenuEditFlip", "&Flip", "", "MenuEdit", true, false, true},
    {"MenuEditFlipSurface", "&Surface", "", "MenuEditFlip", true, false, true},
    {"MenuEditFlipElement", "&Element", "", "MenuEditFlip", true, false, true},
    {"MenuEditFlipRx", "&Rx", "", "MenuEditFlip", true, false, true},
    {"MenuEditDiv1", "-", "", "MenuEdit", true, false, true},
    {"MenuEditRescale", "&Rescale", "", "MenuEdit", true, false, true},
    {"MenuEditRescaleDiameter", "&Diameter", "", "MenuEditRescale", true, false, true},
    {"MenuEditRescaleFL", "&Focal Length", "", "MenuEditRescale", true, false, true},
    {"MenuEditRescaleBoth", "&Both", "", "MenuEditRescale", true, false, true},
    {"MenuView", "    &View       ", "", "", true, false, true},
    {"MenuViewvlView", "&vlView", "Ctrl+B", "MenuView", true, false, true},
    {"MenuViewRefresh", "&Refresh", "", "MenuView", true, false, true},
    {"MenuViewMove", "&Move Rx", "", "MenuView", true, false, true},
    {"MenuViewZoomIn", "Zoom &In", "F11", "MenuView", true, false, true},
    {"MenuViewZoomOut", "Zoom &Out", "F12", "MenuView", true, false, true},
    {"MenuViewOptionsReset", "De&faults", "", "MenuView", true, false, true},
    {"MenuViewDiv2", "-", "", "MenuView", true, false, true},
    {"MenuViewFilter", "&Filter", "", "MenuView", true, false, true},
    {"MenuViewFilterReset", "Enter or &Reset Filter", "Ctrl+F", "MenuViewFilter", true, false, true},
    {"MenuViewFilterSelection", "By &Selection", "", "MenuViewFilter", true, false, true},
    {"MenuViewFilterExclude", "&Excluding Selection", "", "MenuViewFilter", true, false, true},
    {"MenuViewSort", "&Sort", "", "MenuView", true, false, true},
    {"MenuViewSortRxName", "&RxName", "", "MenuViewSort", true, false, true},
    {"MenuViewSortDescrip", "Descriptio&n", "", "MenuViewSort", true, false, true},
    {"MenuViewSortMfg", "&Mfg", "", "MenuViewSort", true, false, true},
    {"MenuViewSortFL", "&FL", "", "MenuViewSort", true, false, true},
    {"MenuViewSortDia", "&Dia", "", "MenuViewSort", true, false, true},
    {"MenuViewSortDivider", "-", "", "MenuViewSort", true, false, true},
    {"MenuViewSortDesc", "Descendin&g", "", "MenuViewSort", true, false, true},
    {"MenuTrace", "   &Trace         ", "", "", true, false, true},
    {"MenuTraceAxialOblique", "&Axial && Oblique", "", "MenuTrace", true, false, true},
    {"MenuTraceSpot", "&Spot Diagram", "", "MenuTrace", true, false, true},
    {"MenuTraceSpotParaxial", "&Paraxial Image Plane", "", "MenuTraceSpot", true, true, true},
    {"MenuTraceSpotDLC", "&DLC", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotMidpoint", "&Midpoint", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotOther", "&Other", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSep3", "-", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotArcsec", "Arcsec Scaling", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSep3B", "-", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotEncircled", "&Encircled Energy", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotDouble", "&Resolution (Double Star) Test", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSep15", "-", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotNumber", "&Number of Rays", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotNumber2000", "&2000", "", "MenuTraceSpotNumber", true, false, true},
    {"MenuTraceSpotNumber1250", "&1250", "", "MenuTraceSpotNumber", true, false, true},
    {"MenuTraceSpotNumber700", "&700", "", "MenuTraceSpotNumber", true, false, true},
    {"MenuTraceSpotNumber300", "&300", "", "MenuTraceSpotNumber", true, true, true},
    {"MenuTraceSpotSep5", "-", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotPoly", "Poly&chromatic", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotsep3", "-", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotAiry", "Show Air&y Disk and First Maximum", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotSep4", "-", "", "MenuTraceSpot", true, false, true},
    {"MenuTraceSpotAutoscale", "&Autoscale", "Ctrl+A", "MenuTraceSpot", true, true, true},
    {"MenuTraceExtended", "&Extended Objects", "", "MenuTrace", false, false, true},
    {"MenuTraceSep1", "-", "", "MenuTrace", true, false, true},
    {"MenuViewOptions", "&Options", "", "MenuTrace", true, false, true},
    {"MenuTraceDraw", "&Draw Rays", "", "MenuViewOptions", true, false, true},
    {"MenuTraceDrawMarginal", "&Marginal", "", "MenuTraceDraw", true, true, true},
    {"MenuTraceDrawZonal", "&Zonal", "", "MenuTraceDraw", true, false, true},
    {"MenuTraceDrawChromatic", "&Chromatic", "", "MenuTraceDraw", true, false, true},
    {"MenuTraceDrawOblique", "&Oblique", "", "MenuTraceDraw", true, true, true},
    {"MenuTraceDrawFan", "&Fan", "", "MenuTraceDraw", true, false, true},
    {"MenuTraceDrawMultiple", "Multiple &Uo", "", "MenuTraceDraw", true, false, true},
    {"MenuTraceDrawSep1", "-", "", "MenuViewOptions", true, false, true},
    {"MenuViewOptionsCadmium", "Chr Trace - Select '&Blue' Wavelength", "", "MenuViewOptions", true, false, true},
    {"MenuViewOptionsHydrogen", "Chr Trace - Select '&Red' Wavelength", "", "MenuViewOptions", true, false, true},
    {"MenuTraceSep2", "-", "", "MenuViewOptions", true, false, true},
    {"MenuTraceDrawParaxial", "Mark &Paraxial Image Plane", "", "MenuViewOptions", true, false, true},
    {"MenuTraceWhiteBackground", "&White Background Color", "", "MenuViewOptions", true, false, true},
    {"MenuPlot", "&XY Plot", "", "", false, false, true},
    {"MenuPlotY", "&Y-axis", "", "MenuPlot", true, false, true},
    {"MenuPlotYLAPrime", "&LA', LZA', OSC && Chr'", "", "MenuPlotY", true, true, true},
    {"MenuPlotYDst", "&Coma, Distortion, Field Curvature", "", "MenuPlotY", true, true, true},
    {"MenuPlotYL", "L', L&z'", "", "MenuPlotY", true, false, true},
    {"PlotYSeparator", "-", "", "MenuPlotY", true, false, true},
    {"MenuPlotYScale", "&AutoScale", "Ctrl+Y", "MenuPlotY", true, true, true},
    {"MenuPlotX", "&X-axis", "", "MenuPlot", true, false, true},
    {"MenuPlotXR", "&Rc ( )", "", "MenuPlotX", true, true, true},
    {"MenuPlotXEcc", "&Ecc ( )", "", "MenuPlotX", true, false, true},
    {"MenuPlotXB", "&B ( )", "", "MenuPlotX", true, false, true},
    {"MenuPlotXC", "&C ( )", "", "MenuPlotX", true, false, true},
    {"MenuPlotXD", "&D ( )", "", "MenuPlotX", true, false, true},
    {"MenuPlotXThick", "&Thick or Dist ( )", "", "MenuPlotX", true, false, true},
    {"MenuPlotXIndex", "&Index", "", "MenuPlotX", true, false, true},
    {"MenuPlotXObject", "&Obj Distance", "", "MenuPlotX", true, false, true},
    {"MenuPlotXZone", "&Zone", "", "MenuPlotX", true, false, true},
    {"MenuPlotXSeparator", "-", "", "MenuPlotX", true, false, true},
    {"MenuPlotXScale", "&AutoScale", "Ctrl+X", "MenuPlotX", true, true, true},
    {"MenuPlotRange", "&Range +/-", "", "MenuPlot", true, false, true},
    {"MenuPlotRange1", "&1%", "", "MenuPlotRange", true, true, true},
    {"MenuPlotRange2", "&2%", "", "MenuPlotRange", true, false, true},
    {"MenuPlotRange5", "&5%", "", "MenuPlotRange", true, false, true},
    {"MenuPlotRange10", "1&0%", "", "MenuPlotRange", true, false, true},
    {"MenuPlotRange25", "&Twenty-five %", "", "MenuPlotRange", true, false, true},
    {"MenuPlotRange50", "&Fifty %", "", "MenuPlotRange", true, false, true},
    {"MenuPlotRangeSep", "-", "", "MenuPlotRange", true, false, true},
    {"MenuPlotRangeMinMax", "&Min-to-Max", "", "MenuPlotRange", true, false, true},
    {"MenuPlotPlot", "&Plot", "", "MenuPlot", true, false, true},
    {"MenuPlotNextY", "&Next Y", "F8", "MenuPlot", true, false, true},
    {"MenuPlotResetX", "Reset X-&Val", "", "MenuPlot", true, false, true},
    {"Break", "-", "", "MenuPlot", true, false, true},
    {"MenuPlotShowTol", "&Show Tol Lines", "", "MenuPlot", true, false, true},
    {"Break2", "-", "", "MenuPlot", true, false, true},
    {"MenuPlotHTanU", "H' - Tan&U'", "", "MenuPlot", true, false, true},
    {"MenuPlotHL", "H' - &L", "", "MenuPlot", true, false, true},
    {"MenuHelp", "        &Help", "", "", true, false, true},
    {"MenuHelpAbout", "&About Velmora", "", "MenuHelp", true, false, true},
    {"MenuHelpPrimer", "&Primer", "", "MenuHelp", true, false, true},
    {"MenuHelpTutorial", "&Tutorial", "", "MenuHelp", true, false, true},
    {"MenuHelpDocumentation", "&Documentation", "Shift+F1", "MenuHelp", true, false, true},
    {"MenuPopupFilter", "Filter", "", "", true, false, false},
    {"MenuPopupFilterSelection", "Filter By &Selection", "", "MenuPopupFilter", true, false, true},
    {"MenuPopupFilterExclude", "Filter &Excluding Selection", "", "MenuPopupFilter", true, false, true},
    {"MenuPopupFilterDelete", "&Delete All Records Containing Selection", "", "MenuPopupFilter", true, false, true},
    {"MenuPopupFilterReset", "Enter or &Reset Filter", "", "MenuPopupFilter", true, false, true},
    {"MenuPopupFilterHyperlink", "R&x Reference", "", "MenuPopupFilter", true, false, true},
    {"MenuPopupFilterHyperlinkGoTo", "&Open", "", "MenuPopupFilterHyperlink", true, false, true},
    {"MenuPopupFilterHyperlinkEdit", "&Edit", "", "MenuPopupFilterHyperlink", true, false, true},
    {"MenuPopupFilterCancel", "&Cancel", "", "MenuPopupFilter", true, false, true},
    {"MenuImport", "                   Importing", "", "", true, false, false},
};

}  // namespace

void MainForm::buildMenus() {
  for (const MenuRow& row : kMenus) {
    auto* item = static_cast<forms::MenuItem*>(control(QString::fromLatin1(row.name)));
    Q_ASSERT(item && item->kind() == forms::ControlKind::Menu);
    item->setCaption(QString::fromUtf8(row.caption));
    item->setShortcut(QString::fromLatin1(row.shortcut));
    item->setEnabled(row.enabled);
    item->setChecked(row.checked);
    item->setVisible(row.visible);
    if (row.parent[0] != '\0') {
      auto* parent = static_cast<forms::MenuItem*>(control(QString::fromLatin1(row.parent)));
      Q_ASSERT(parent);
      parent->addItem(item);
    }
    // The wavelength arrays follow the head they belong to.
    if (item == &MenuViewOptionsCadmium || item == &MenuViewOptionsHydrogen) {
      const bool blue = item == &MenuViewOptionsCadmium;
      auto& array = blue ? MenuViewOptionsCadmiumBlue : MenuViewOptionsHydrogenRed;
      for (int k = 0; k <= 12; ++k) {
        array[k].setCaption(wavelengthCaptions().at(blue ? k : k + 2));
        item->addItem(&array[k]);
      }
    }
  }

  for (int k = 0; k <= 12; ++k) {
    const auto index = static_cast<int16_t>(k);
    MenuViewOptionsCadmiumBlue[k].Click.connect([this, index] { MenuViewOptionsCadmiumBlue_Click(index); });
    MenuViewOptionsHydrogenRed[k].Click.connect([this, index] { MenuViewOptionsHydrogenRed_Click(index); });
  }
  MenuFile.Click.connect([this] { MenuFile_Click(); });
  MenuFileNewRx.Click.connect([this] { MenuFileNewRx_Click(); });
  MenuFileSave.Click.connect([this] { MenuFileSave_Click(); });
  MenuFileCopy.Click.connect([this] { MenuFileCopy_Click(); });
  MenuFileFind.Click.connect([this] { MenuFileFind_Click(); });
  MenuFileDelete.Click.connect([this] { MenuFileDelete_Click(); });
  MenuFileOpenGlassCat.Click.connect([this] { MenuFileOpenGlassCat_Click(); });
  MenuFilePrint.Click.connect([this] { MenuFilePrint_Click(); });
  MenuFileImport.Click.connect([this] { MenuFileImport_Click(); });
  MenuFileLink.Click.connect([this] { MenuFileLink_Click(); });
  MenuFileExport.Click.connect([this] { MenuFileExport_Click(); });
  MenuFileUnlockLibrary.Click.connect([this] { MenuFileUnlockLibrary_Click(); });
  MenuFileMaintain.Click.connect([this] { MenuFileMaintain_Click(); });
  MenuFileExit.Click.connect([this] { MenuFileExit_Click(); });
  MenuEdit.Click.connect([this] { MenuEdit_Click(); });
  MenuEditUndo.Click.connect([this] { MenuEditUndo_Click(); });
  MenuEditInsert.Click.connect([this] { MenuEditInsert_Click(); });
  MenuEditInsertSurface.Click.connect([this] { MenuEditInsertSurface_Click(); });
  MenuEditInsertLibrary.Click.connect([this] { MenuEditInsertLibrary_Click(); });
  MenuEditDelete.Click.connect([this] { MenuEditDelete_Click(); });
  MenuEditDeleteSurface.Click.connect([this] { MenuEditDeleteSurface_Click(); });
  MenuEditDeleteElement.Click.connect([this] { MenuEditDeleteElement_Click(); });
  MenuEditDeleteTrain.Click.connect([this] { MenuEditDeleteTrain_Click(); });
  MenuEditMove.Click.connect([this] { MenuEditMove_Click(); });
  MenuEditMoveSurface.Click.connect([this] { MenuEditMoveSurface_Click(); });
  MenuEditMoveElement.Click.connect([this] { MenuEditMoveElement_Click(); });
  MenuEditMoveTrain.Click.connect([this] { MenuEditMoveTrain_Click(); });
  MenuEditMoveRx.Click.connect([this] { MenuEditMoveRx_Click(); });
  MenuEditMoveVertex.Click.connect([this] { MenuEditMoveVertex_Click(); });
  MenuEditMoveCursor.Click.connect([this] { MenuEditMoveCursor_Click(); });
  MenuEditFlip.Click.connect([this] { MenuEditFlip_Click(); });
  MenuEditFlipSurface.Click.connect([this] { MenuEditFlipSurface_Click(); });
  MenuEditFlipElement.Click.connect([this] { MenuEditFlipElement_Click(); });
  MenuEditFlipRx.Click.connect([this] { MenuEditFlipRx_Click(); });
  MenuEditRescale.Click.connect([this] { MenuEditRescale_Click(); });
  MenuEditRescaleDiameter.Click.connect([this] { MenuEditRescaleDiameter_Click(); });
  MenuEditRescaleFL.Click.connect([this] { MenuEditRescaleFL_Click(); });
  MenuEditRescaleBoth.Click.connect([this] { MenuEditRescaleBoth_Click(); });
  MenuView.Click.connect([this] { MenuView_Click(); });
  MenuViewvlView.Click.connect([this] { MenuViewvlView_Click(); });
  MenuViewRefresh.Click.connect([this] { MenuViewRefresh_Click(); });
  MenuViewMove.Click.connect([this] { MenuViewMove_Click(); });
  MenuViewZoomIn.Click.connect([this] { MenuViewZoomIn_Click(); });
  MenuViewZoomOut.Click.connect([this] { MenuViewZoomOut_Click(); });
  MenuViewOptionsReset.Click.connect([this] { MenuViewOptionsReset_Click(); });
  MenuViewFilter.Click.connect([this] { MenuViewFilter_Click(); });
  MenuViewFilterReset.Click.connect([this] { MenuViewFilterReset_Click(); });
  MenuViewFilterSelection.Click.connect([this] { MenuViewFilterSelection_Click(); });
  MenuViewFilterExclude.Click.connect([this] { MenuViewFilterExclude_Click(); });
  MenuViewSort.Click.connect([this] { MenuViewSort_Click(); });
  MenuViewSortRxName.Click.connect([this] { MenuViewSortRxName_Click(); });
  MenuViewSortDescrip.Click.connect([this] { MenuViewSortDescrip_Click(); });
  MenuViewSortMfg.Click.connect([this] { MenuViewSortMfg_Click(); });
  MenuViewSortFL.Click.connect([this] { MenuViewSortFL_Click(); });
  MenuViewSortDia.Click.connect([this] { MenuViewSortDia_Click(); });
  MenuViewSortDesc.Click.connect([this] { MenuViewSortDesc_Click(); });
  MenuTrace.Click.connect([this] { MenuTrace_Click(); });
  MenuTraceAxialOblique.Click.connect([this] { MenuTraceAxialOblique_Click(); });
  MenuTraceSpot.Click.connect([this] { MenuTraceSpot_Click(); });
  MenuTraceSpotParaxial.Click.connect([this] { MenuTraceSpotParaxial_Click(); });
  MenuTraceSpotDLC.Click.connect([this] { MenuTraceSpotDLC_Click(); });
  MenuTraceSpotMidpoint.Click.connect([this] { MenuTraceSpotMidpoint_Click(); });
  MenuTraceSpotOther.Click.connect([this] { MenuTraceSpotOther_Click(); });
  MenuTraceSpotArcsec.Click.connect([this] { MenuTraceSpotArcsec_Click(); });
  MenuTraceSpotEncircled.Click.connect([this] { MenuTraceSpotEncircled_Click(); });
  MenuTraceSpotDouble.Click.connect([this] { MenuTraceSpotDouble_Click(); });
  MenuTraceSpotNumber2000.Click.connect([this] { MenuTraceSpotNumber2000_Click(); });
  MenuTraceSpotNumber1250.Click.connect([this] { MenuTraceSpotNumber1250_Click(); });
  MenuTraceSpotNumber700.Click.connect([this] { MenuTraceSpotNumber700_Click(); });
  MenuTraceSpotNumber300.Click.connect([this] { MenuTraceSpotNumber300_Click(); });
  MenuTraceSpotPoly.Click.connect([this] { MenuTraceSpotPoly_Click(); });
  MenuTraceSpotAiry.Click.connect([this] { MenuTraceSpotAiry_Click(); });
  MenuTraceSpotAutoscale.Click.connect([this] { MenuTraceSpotAutoscale_Click(); });
  MenuTraceExtended.Click.connect([this] { MenuTraceExtended_Click(); });
  MenuTraceDrawMarginal.Click.connect([this] { MenuTraceDrawMarginal_Click(); });
  MenuTraceDrawZonal.Click.connect([this] { MenuTraceDrawZonal_Click(); });
  MenuTraceDrawChromatic.Click.connect([this] { MenuTraceDrawChromatic_Click(); });
  MenuTraceDrawOblique.Click.connect([this] { MenuTraceDrawOblique_Click(); });
  MenuTraceDrawFan.Click.connect([this] { MenuTraceDrawFan_Click(); });
  MenuTraceDrawMultiple.Click.connect([this] { MenuTraceDrawMultiple_Click(); });
  MenuTraceDrawParaxial.Click.connect([this] { MenuTraceDrawParaxial_Click(); });
  MenuTraceWhiteBackground.Click.connect([this] { MenuTraceWhiteBackground_Click(); });
  MenuPlot.Click.connect([this] { MenuPlot_Click(); });
  MenuPlotYDst.Click.connect([this] { MenuPlotYDst_Click(); });
  MenuPlotYL.Click.connect([this] { MenuPlotYL_Click(); });
  MenuPlotYScale.Click.connect([this] { MenuPlotYScale_Click(); });
  MenuPlotXR.Click.connect([this] { MenuPlotXR_Click(); });
  MenuPlotXEcc.Click.connect([this] { MenuPlotXEcc_Click(); });
  MenuPlotXB.Click.connect([this] { MenuPlotXB_Click(); });
  MenuPlotXC.Click.connect([this] { MenuPlotXC_Click(); });
  MenuPlotXD.Click.connect([this] { MenuPlotXD_Click(); });
  MenuPlotXThick.Click.connect([this] { MenuPlotXThick_Click(); });
  MenuPlotXIndex.Click.connect([this] { MenuPlotXIndex_Click(); });
  MenuPlotXObject.Click.connect([this] { MenuPlotXObject_Click(); });
  MenuPlotXZone.Click.connect([this] { MenuPlotXZone_Click(); });
  MenuPlotXScale.Click.connect([this] { MenuPlotXScale_Click(); });
  MenuPlotRange.Click.connect([this] { MenuPlotRange_Click(); });
  MenuPlotRange1.Click.connect([this] { MenuPlotRange1_Click(); });
  MenuPlotRange2.Click.connect([this] { MenuPlotRange2_Click(); });
  MenuPlotRange5.Click.connect([this] { MenuPlotRange5_Click(); });
  MenuPlotRange10.Click.connect([this] { MenuPlotRange10_Click(); });
  MenuPlotRange25.Click.connect([this] { MenuPlotRange25_Click(); });
  MenuPlotRange50.Click.connect([this] { MenuPlotRange50_Click(); });
  MenuPlotRangeMinMax.Click.connect([this] { MenuPlotRangeMinMax_Click(); });
  MenuPlotPlot.Click.connect([this] { MenuPlotPlot_Click(); });
  MenuPlotNextY.Click.connect([this] { MenuPlotNextY_Click(); });
  MenuPlotResetX.Click.connect([this] { MenuPlotResetX_Click(); });
  MenuPlotShowTol.Click.connect([this] { MenuPlotShowTol_Click(); });
  MenuPlotHTanU.Click.connect([this] { MenuPlotHTanU_Click(); });
  MenuPlotHL.Click.connect([this] { MenuPlotHL_Click(); });
  MenuHelpAbout.Click.connect([this] { MenuHelpAbout_Click(); });
  MenuHelpPrimer.Click.connect([this] { MenuHelpPrimer_Click(); });
  MenuHelpTutorial.Click.connect([this] { MenuHelpTutorial_Click(); });
  MenuHelpDocumentation.Click.connect([this] { MenuHelpDocumentation_Click(); });
  MenuPopupFilterSelection.Click.connect([this] { MenuPopupFilterSelection_Click(); });
  MenuPopupFilterExclude.Click.connect([this] { MenuPopupFilterExclude_Click(); });
  MenuPopupFilterDelete.Click.connect([this] { MenuPopupFilterDelete_Click(); });
  MenuPopupFilterReset.Click.connect([this] { MenuPopupFilterReset_Click(); });
  MenuPopupFilterHyperlinkGoTo.Click.connect([this] { MenuPopupFilterHyperlinkGoTo_Click(); });
  MenuPopupFilterHyperlinkEdit.Click.connect([this] { MenuPopupFilterHyperlinkEdit_Click(); });
  MenuPopupFilterCancel.Click.connect([this] { MenuPopupFilterCancel_Click(); });
}

}  // namespace vm::app
