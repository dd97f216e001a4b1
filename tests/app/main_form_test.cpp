// The main window in its four layouts: every member the program addresses by name, the
// captions, fonts and places that differ by layout, the menus built from their table, and the
// layout constants the handlers read.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "app/app_state.h"
#include "app/main_form.h"
#include "platform/scripted_dialogs.h"

using namespace vm;
using namespace vm::forms;
using app::LayoutSize;

namespace {

// Each layout appears once here, and ValuesIn runs every EveryLayout test once per entry, so a
// layout added to this array is checked by all of those tests.
const LayoutSize kSizes[] = {LayoutSize::Small, LayoutSize::Medium, LayoutSize::MediumWide, LayoutSize::Large};

// Uses the preset's formSize string both as a trace label and, with spaces removed, as the suffix
// of each parameterised test name.
QString sizeName(LayoutSize s) { return layoutPreset(s).formSize; }

// Members are constructed in declaration order, so dialogs exists before state is built from it
// and state exists before form is built from it. Swapping these lines would hand a constructor an
// object that is not built yet. Each test gets a fresh trio.
class EveryLayout : public ::testing::TestWithParam<LayoutSize> {
 protected:
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  // GetParam() is the layout this instance of the suite runs with.
  MainForm form{state, GetParam()};
};

// The lambda removes spaces because gtest accepts only letters, digits and underscores in a
// parameter name.
INSTANTIATE_TEST_SUITE_P(Layouts, EveryLayout, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return sizeName(info.param).remove(' ').toStdString(); });

// The controls of the window (the menus are checked against their table below).
struct Named {
  // The name that form.control looks up, with an index for arrays and without one otherwise.
  const char* name;
  // The kind each looked-up control must report.
  ControlKind kind;
  // An lbound below zero marks a single control; otherwise both bounds are inclusive, so LabelD
  // with bounds 0 and 17 has 18 elements.
  int lbound = -1, ubound = -1;  // a control array
};
// Every entry is checked in each of the four layouts. Of the menus, only the two item arrays are
// listed, because the table tests below cover the others.
const Named kControls[] = {
    {"Plot", ControlKind::PictureBox},          {"CommonDialog1", ControlKind::CommonDialog},
    {"YAxisLabel", ControlKind::TextBox},       {"HiYAxisLabel", ControlKind::TextBox},
    {"LoYAxisLabel", ControlKind::TextBox},     {"HiXAxisLabel", ControlKind::TextBox},
    {"LoXAxisLabel", ControlKind::TextBox},     {"XAxisLabel", ControlKind::TextBox},
    {"LegendParaxial", ControlKind::TextBox},   {"LegendDLC", ControlKind::TextBox},
    {"LegendMidPoint", ControlKind::TextBox},   {"LabelTopHeader", ControlKind::Label},
    {"CommandExpand", ControlKind::CommandButton}, {"TextObjectMedium", ControlKind::TextBox},
    {"TextObjectDistance", ControlKind::TextBox}, {"TextObjectAngle", ControlKind::TextBox},
    {"TextObjectHeight", ControlKind::TextBox}, {"TextUnits", ControlKind::ComboBox},
    {"ComboDesignNM", ControlKind::ComboBox},   {"TextZone", ControlKind::TextBox},
    {"TextSurf", ControlKind::TextBox},         {"TextThisX", ControlKind::TextBox},
    {"TextThisY", ControlKind::TextBox},        {"GridDetail", ControlKind::DataGrid},
    {"GridListing", ControlKind::DataGrid},     {"DataDetail", ControlKind::DataControl},
    {"DataListing", ControlKind::DataControl},  {"LabelHeader", ControlKind::Label},
    {"LabelD", ControlKind::Label, 0, 17},      {"TextD", ControlKind::TextBox, 0, 23},
    {"LabelObjectMedium", ControlKind::Label},  {"LabelObjDist", ControlKind::Label},
    {"LabelObjAng", ControlKind::Label},        {"LabelObjHt", ControlKind::Label},
    {"LabelUnits", ControlKind::Label},         {"LabelDesignNM", ControlKind::Label},
    {"LabelZone", ControlKind::Label},          {"LabelCurSurf", ControlKind::Label},
    {"LabelXVal", ControlKind::Label},          {"LabelYVal", ControlKind::Label},
    {"Line1", ControlKind::Line},               {"Line2", ControlKind::Line},
    {"Line3", ControlKind::Line},               {"Line4", ControlKind::Line},
    {"Timer1", ControlKind::Timer},
    {"MenuViewOptionsCadmiumBlue", ControlKind::Menu, 0, 12},
    {"MenuViewOptionsHydrogenRed", ControlKind::Menu, 0, 12},
};

// A single control must resolve by name and have its kind. For an array, every index from lbound
// to ubound must resolve with the kind, and ubound + 1 must not. For TextD that means 24 lookups
// succeed and TextD 24 returns null. Nothing below lbound is probed.
TEST_P(EveryLayout, HasEveryNamedControlOfItsKind) {
  for (const Named& n : kControls) {
    SCOPED_TRACE(n.name);
    if (n.lbound < 0) {
      Control* c = form.control(n.name);
      // ASSERT ends the test here, because the next line dereferences c.
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->kind(), n.kind);
      continue;
    }
    EXPECT_EQ(form.control(n.name), nullptr);  // an array is reached by index only
    for (int i = n.lbound; i <= n.ubound; ++i) {
      Control* c = form.control(n.name, i);
      // Same reason as above: c is dereferenced next, and the index is streamed so the message
      // shows which element is missing.
      ASSERT_NE(c, nullptr) << i;
      EXPECT_EQ(c->kind(), n.kind);
    }
    // This pins the upper bound: an array that grew by one element would fail here.
    EXPECT_EQ(form.control(n.name, n.ubound + 1), nullptr);
  }
}

TEST_P(EveryLayout, NamesNothingTwice) {
  std::set<QString> seen;
  // set::insert reports false in .second when the name is already present, and the failure message
  // prints the repeated name.
  for (Control* c : form.controls()) EXPECT_TRUE(seen.insert(c->displayName()).second) << c->displayName().toStdString();
}

// The menus come from one table (app/main_form_menus.cpp), whose rows carry the handlers; how a
// row becomes an item is checked in tests/platform/menu_table_test.cpp and what the user sees
// of them in tests/gui/menu_table_window_test.cpp. Here: the table covers the window's
// menus once, and each command runs a handler of its own.
TEST_P(EveryLayout, EveryMenuItemComesFromOneRowAndSitsInItsMenu) {
  // Counts how many table rows point at each item, keyed by the item's address.
  std::map<const MenuItem*, int> rows;
  for (const MenuRow<MainForm>& row : MainForm::menuRows()) {
    // row.item is a pointer to a MainForm member; form.*row.item selects that member of this
    // particular form. That is how one static table serves every form instance.
    const MenuItem& item = form.*row.item;
    ++rows[&item];
    SCOPED_TRACE(item.name().toStdString());
    // A row with no parent must yield a top-level item, whose parentMenu is null.
    EXPECT_EQ(item.parentMenu(), row.parent ? &(form.*row.parent) : nullptr);
    // An item's Click is connected exactly when its row supplies a handler. A row without one
    // leaves Click disconnected.
    EXPECT_EQ(item.Click.connected(), row.click != nullptr);
  }
  // Second pass: every non-array menu control must be named by exactly one row. operator[] inserts
  // 0 for an item no row named, so a missing row fails with 0 and a doubled row fails with 2.
  for (Control* c : form.controls()) {
    if (c->kind() != ControlKind::Menu || c->inArray()) continue;
    SCOPED_TRACE(c->displayName().toStdString());
    // The cast turns the control into the pointer type used as the map key.
    EXPECT_EQ(rows[static_cast<const MenuItem*>(c)], 1);
  }
}

// Compares every pair of rows that have handlers, each pair once (j starts after i). Rows without
// a handler are skipped, so any number of handlerless rows is allowed.
TEST_P(EveryLayout, NoTwoMenuItemsRunTheSameHandler) {
  const auto rows = MainForm::menuRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    // A row without a handler is skipped as the first element of a pair. The inner check cannot
    // fail when rows j has no handler, because rows i has one here.
    if (!rows[i].click) continue;
    for (size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_FALSE(rows[j].click == rows[i].click)
          << (form.*rows[i].item).name().toStdString() << " and " << (form.*rows[j].item).name().toStdString();
  }
}

// Whatever the user can choose runs a handler: every command but the first Y-axis group, which
// always carries its check mark and has none; a separator runs none. (A menu may run one as it
// opens; the hidden caption the import shows in the menu bar is no command.)
TEST_P(EveryLayout, EveryCommandRunsAHandler) {
  // Walks the same table as the tests above, but checks each row by what its item is rather than
  // by where it sits.
  for (const MenuRow<MainForm>& row : MainForm::menuRows()) {
    const MenuItem& item = form.*row.item;
    SCOPED_TRACE(item.name().toStdString());
    // A separator must have no handler.
    if (item.isSeparator()) {
      EXPECT_EQ(row.click, nullptr);
    } else if (!item.hasItems() && !item.isTopLevel()) {
      EXPECT_EQ(row.click != nullptr, &item != &form.MenuPlotYLAPrime);
    }
  }
  // The two arrays are not table rows, so all 13 elements of each, indices 0 to 12, are checked
  // here directly.
  for (int k = 0; k <= 12; ++k) {
    EXPECT_TRUE(form.MenuViewOptionsCadmiumBlue[k].Click.connected()) << k;
    EXPECT_TRUE(form.MenuViewOptionsHydrogenRed[k].Click.connected()) << k;
  }
}

TEST_P(EveryLayout, MenuBarInItsOrder) {
  std::vector<QString> bar;
  // The bar is compared as a whole ordered list, so a reordering fails just as a missing item
  // does.
  for (MenuItem* m : form.menuBar()) bar.push_back(m->name());
  EXPECT_EQ(bar, (std::vector<QString>{"MenuFile", "MenuEdit", "MenuView", "MenuTrace", "MenuPlot", "MenuHelp",
                                       "MenuPopupFilter", "MenuImport"}));
  // The last two bar entries exist but are hidden.
  EXPECT_FALSE(form.MenuPopupFilter.visible());
  EXPECT_FALSE(form.MenuImport.visible());
  // 13 children each, matching the 0 to 12 bounds of the two item arrays listed in kControls.
  EXPECT_EQ(form.MenuViewOptionsCadmium.items().size(), 13u);
  EXPECT_EQ(form.MenuViewOptionsHydrogen.items().size(), 13u);
  EXPECT_TRUE(form.MenuFileDiv1.isSeparator());
  EXPECT_EQ(form.MenuTraceAxialOblique.plainCaption(), "Axial & Oblique");
}

TEST_P(EveryLayout, WavelengthListsCarryTheirLines) {
  // ASSERT, because the following lines index up to 14.
  ASSERT_EQ(form.ComboDesignNM.listCount(), 15);
  EXPECT_EQ(form.ComboDesignNM.list(0), " 334.1 UVA");
  EXPECT_EQ(form.ComboDesignNM.list(7), " 587.6 Helium d");
  EXPECT_EQ(form.ComboDesignNM.list(14), "1970.1 Mercury IR");
  // Each line's itemData equals its position, from 0 to 14.
  for (int k = 0; k < 15; ++k) EXPECT_EQ(form.ComboDesignNM.itemData(k), k);
  // Spot rows: indices 0, 5, 7 and 12 cover both ends and the middle of the arrays. Strings
  // compare exactly, including the leading spaces and the trailing space after "Mercury t".
  const struct {
    int index;
    const char* blue;
    const char* red;
  } rows[] = {{0, " 334.1 UVA", " 404.7 Mercury h"},
              {5, " 486.1 Hydrogen F", " 587.6 Helium d"},
              {7, " 587.6 Helium d", " 656.3 Hydrogen C"},
              {12, "1014.0 Mercury t ", "1970.1 Mercury IR"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(form.MenuViewOptionsCadmiumBlue[r.index].caption(), r.blue);
    EXPECT_EQ(form.MenuViewOptionsHydrogenRed[r.index].caption(), r.red);
    // No Blue item starts checked.
    EXPECT_FALSE(form.MenuViewOptionsCadmiumBlue[r.index].checked());
    EXPECT_EQ(form.MenuViewOptionsCadmiumBlue[r.index].parentMenu(), &form.MenuViewOptionsCadmium);
    EXPECT_TRUE(form.MenuViewOptionsHydrogenRed[r.index].Click.connected());
  }
}

// Properties that are identical in every layout. Layout-dependent ones are in the MainFormLayouts
// tests further down.
TEST_P(EveryLayout, ControlsHaveTheirDesignProperties) {
  EXPECT_EQ(form.CommandExpand.caption(), "+");
  EXPECT_EQ(form.YAxisLabel.text(), "YAxis");
  EXPECT_EQ(form.XAxisLabel.text(), "XAxis");
  EXPECT_EQ(form.XAxisLabel.alignment(), kAlignCenter);
  EXPECT_EQ(form.LegendParaxial.text(), "---- Paraxial");
  EXPECT_EQ(form.LegendDLC.text(), "---- DLC");
  EXPECT_EQ(form.LegendMidPoint.text(), "---- Midpoint");
  // Colours are compared as raw integer values.
  EXPECT_EQ(form.LegendParaxial.foreColor(), 0x000000FF);
  EXPECT_EQ(form.LegendDLC.foreColor(), 0x00008000);
  EXPECT_EQ(form.LegendMidPoint.foreColor(), 0x00808000);
  // These seven boxes start hidden with a black background and have Plot as their container. Their
  // coordinates are therefore relative to Plot, which is why EveryControlLiesInsideItsForm skips
  // them.
  for (TextBox* box : {&form.YAxisLabel, &form.HiYAxisLabel, &form.LoYAxisLabel, &form.HiXAxisLabel,
                       &form.LoXAxisLabel, &form.XAxisLabel, &form.LegendParaxial}) {
    EXPECT_FALSE(box->visible());
    EXPECT_EQ(box->backColor(), vbBlack);
    EXPECT_EQ(box->container(), &form.Plot);
  }
  EXPECT_EQ(form.YAxisLabel.foreColor(), 0x0000C0C0);
  EXPECT_TRUE(form.YAxisLabel.locked());
  EXPECT_FALSE(form.HiYAxisLabel.locked());
  EXPECT_TRUE(form.HiYAxisLabel.multiLine());
  EXPECT_EQ(form.Plot.backColor(), vbWhite);
  EXPECT_TRUE(form.Plot.autoRedraw());
  EXPECT_EQ(form.LabelTopHeader.backColor(), 0x00808080);
  EXPECT_EQ(form.TextObjectAngle.text(), "0");
  EXPECT_EQ(form.TextObjectHeight.text(), "0");
  EXPECT_EQ(form.TextObjectDistance.alignment(), kAlignCenter);
  EXPECT_EQ(form.TextUnits.listCount(), 2);
  EXPECT_EQ(form.TextUnits.list(0), "in");
  EXPECT_EQ(form.TextUnits.list(1), "mm");
  EXPECT_FALSE(form.TextZone.visible());
  EXPECT_EQ(form.TextZone.alignment(), kAlignRight);
  EXPECT_TRUE(form.TextSurf.locked());
  EXPECT_TRUE(form.TextThisY.locked());
  EXPECT_EQ(form.TextThisX.alignment(), kAlignRight);
  // All 24 readout boxes share the same four properties.
  for (int i = 0; i < 24; ++i) {
    EXPECT_TRUE(form.TextD[i].locked());
    EXPECT_EQ(form.TextD[i].borderStyle(), 0);
    EXPECT_EQ(form.TextD[i].alignment(), kAlignRight);
    EXPECT_EQ(form.TextD[i].backColor(), vbButtonFace);
  }
  EXPECT_EQ(form.LabelD[0].caption(), "Paraxial l ' ");
  EXPECT_EQ(form.LabelD[9].caption(), "Chromatic L'(Blue) - L'(Red)");
  EXPECT_EQ(form.LabelD[17].caption(), "f/ number");
  EXPECT_EQ(form.Line1.borderColor(), vbInactiveTitleBar);
  EXPECT_EQ(form.Timer1.interval(), 100);
  EXPECT_FALSE(form.Timer1.enabled());
  // The form's own foreground colour and font, separate from those of its controls.
  EXPECT_EQ(form.foreColor(), 0x000000FF);
  EXPECT_EQ(form.font(), (Font{"MS Sans Serif", 12, false}));
}

TEST_P(EveryLayout, DataControlsAreBoundAndWritableInEveryLayout) {
  EXPECT_EQ(form.DataDetail.recordSource(), "Select * from [Rx Detail Temp] order by Surf");
  EXPECT_EQ(form.DataListing.recordSource(), "Rx");
  EXPECT_EQ(form.DataDetail.connect(), "Access 2000;");
  // Medium Wide marked both read-only at design; the handlers write through them everywhere.
  EXPECT_FALSE(form.DataDetail.readOnly());
  EXPECT_FALSE(form.DataListing.readOnly());
  // Only Medium Wide carries the design-time flag in its preset. The readOnly checks above still
  // hold in every layout.
  EXPECT_EQ(form.preset.dataReadOnlyAtDesign, GetParam() == LayoutSize::MediumWide);
  EXPECT_EQ(form.GridDetail.dataSource(), &form.DataDetail);
  EXPECT_EQ(form.GridListing.dataSource(), &form.DataListing);
  // Five object boxes, including the units combo, are bound to DataListing. Each field name must
  // match exactly, spaces included.
  const std::pair<Control*, const char*> bound[] = {
      {&form.TextObjectMedium, "Object Medium"}, {&form.TextObjectDistance, "Object Dist"},
      {&form.TextObjectAngle, "Object Angle"},   {&form.TextObjectHeight, "Object Height"},
      {&form.TextUnits, "Units"},
  };
  for (const auto& [c, field] : bound) {
    EXPECT_EQ(c->dataSource(), &form.DataListing) << field;
    EXPECT_EQ(c->dataField(), field);
  }
}

// The window's data controls know their tables' fields from the program's lists, before any
// records are read and whatever a file's table holds: a field of another table is a fault of
// the program.
TEST_P(EveryLayout, DataControlsKnowTheFieldsOfTheirTables) {
  // Each data control is probed with one field of its own table, which reads as null before any
  // record is read, and one field of the other table, which throws logic_error instead of
  // returning a value.
  EXPECT_TRUE(form.DataListing.field(app::RxField::BlueNm).isNull());
  EXPECT_THROW(form.DataListing.field(app::SurfaceField::Surf), std::logic_error);
  EXPECT_TRUE(form.DataDetail.field(app::SurfaceField::Components).isNull());
  EXPECT_THROW(form.DataDetail.field(app::RxField::Units), std::logic_error);
}

// Code reaches the grids' cells by field name (MainForm::listing, MainForm::detail): every field
// of [Rx] and [Rx Detail] has its column, and that column shows that field.
TEST_P(EveryLayout, EveryFieldHasTheGridColumnThatShowsIt) {
  // Enumerators are reached by casting each index from 0 to kRxFieldCount - 1. The loop therefore
  // covers every field only while the enum runs contiguously from 0.
  for (int k = 0; k < app::kRxFieldCount; ++k) {
    const auto f = static_cast<RxField>(k);
    SCOPED_TRACE(app::FieldName(f).toStdString());
    EXPECT_EQ(form.listing(f).dataField(), app::FieldName(f));
  }
  // This ties the column table to the enum count, so GridPosition has an entry for every field the
  // loop visits.
  ASSERT_EQ(app::kSurfaceFieldCount, app::kSurfaceColumns.size());
  std::set<int> columns;
  for (int k = 0; k < app::kSurfaceFieldCount; ++k) {
    const auto f = static_cast<SurfaceField>(k);
    SCOPED_TRACE(app::FieldName(f).toStdString());
    // The collected positions are compared with the grid's column count on the line after the
    // loop. Together with the round trip through GridField, this means no two fields share a
    // column and no column lacks a field.
    columns.insert(app::GridPosition(f));
    EXPECT_EQ(form.detail(f).dataField(), app::FieldName(f));
    // GridField must invert GridPosition for every field.
    EXPECT_EQ(app::GridField(app::GridPosition(f)), f);
  }
  EXPECT_EQ(columns.size(), static_cast<size_t>(form.GridDetail.columnCount()));
  // Out-of-range positions at either end give nullopt, not a field.
  EXPECT_EQ(app::GridField(-1), std::nullopt);
  EXPECT_EQ(app::GridField(form.GridDetail.columnCount()), std::nullopt);
}

// Each detail pair is a caption and a bound field. Three differ: Distance shows XDist, Rc shows
// R_of_C and Tilt shows mAxis.
TEST_P(EveryLayout, GridColumnsInTheOrderTheCodeNumbersThem) {
  const char* detail[][2] = {{"RxName", "RxName"}, {"Surf", "Surf"},     {"Type", "Type"},
                             {"Medium", "Medium"}, {"Diameter", "Diameter"}, {"Distance", "XDist"},
                             {"Rc", "R_of_C"},     {"Ecc", "Ecc"},       {"B-Val", "BVal"},
                             {"C-Val", "CVal"},    {"D-Val", "DVal"},    {"Tilt", "mAxis"},
                             {"YDist", "YDist"},   {"Components", "Components"}};
  ASSERT_EQ(form.GridDetail.columnCount(), 14);
  for (int k = 0; k < 14; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(form.GridDetail.column(k).caption(), detail[k][0]);
    EXPECT_EQ(form.GridDetail.column(k).dataField(), detail[k][1]);
    // Columns 0 (RxName), 12 (YDist) and 13 (Components) are hidden; the other eleven are visible.
    EXPECT_EQ(form.GridDetail.column(k).visible(), k != 0 && k != 12 && k != 13);
  }
  // Listing fields in column order. Index k here is the number the code uses for that column.
  const char* fields[] = {"RxName", "Description", "Mfg", "Design FL", "Dia(1)", "Units", "Design nm",
                          "Object Dist", "Object Medium", "SFactor", "Xo", "Yo", "RelF", "RelD",
                          "ReadOnly", "Author", "Object Angle", "Object Height", "Link", "Red nm", "Blue nm"};
  ASSERT_EQ(form.GridListing.columnCount(), 21);
  for (int k = 0; k < 21; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(form.GridListing.column(k).dataField(), fields[k]);
    // Captions 3 and 7 differ by layout and are checked in CaptionsThatDifferByLayout. Column 18,
    // bound to Link, is captioned "Reference". Every other caption equals its field name.
    if (k != 3 && k != 7) {
      EXPECT_EQ(form.GridListing.column(k).caption(), k == 18 ? "Reference" : fields[k]);
    }
  }
}

TEST_P(EveryLayout, ReadoutBlockHasSevenColumnsOfSixRows) {
  // Rows are evenly spaced from the first top to the last.
  const float step = (form.TextD[5].top() - form.TextD[0].top()) / 5;
  // Box i sits in row i % 6, so boxes 0 to 5 form the first column and the 24 boxes fill four
  // columns. FLOAT_EQ tolerates the rounding of step.
  for (int i = 0; i < 24; ++i) EXPECT_FLOAT_EQ(form.TextD[i].top(), form.TextD[0].top() + (i % 6) * step) << i;
  // Label i shares its row with box i. The 18 labels fill three columns, giving seven columns in
  // all.
  for (int i = 0; i < 18; ++i) EXPECT_EQ(form.LabelD[i].top(), form.TextD[i].top());
  // The separators stand between the columns they part.
  EXPECT_GT(form.Line1.x1(), form.TextD[0].left() + form.TextD[0].width() - 1);
  EXPECT_LT(form.Line1.x1(), form.LabelD[6].left());
  // Line2 parts the box column holding TextD 12 from the label column starting at LabelD 12, under
  // the same edge allowance.
  EXPECT_GT(form.Line2.x1(), form.TextD[12].left() + form.TextD[12].width() - 1);
  EXPECT_LT(form.Line2.x1(), form.LabelD[12].left());
  EXPECT_TRUE(form.LabelHeader.caption().contains("Image Distance"));
  EXPECT_TRUE(form.LabelHeader.caption().contains("Tolerance"));
}

// No control is cut off: each lies inside its form, from the form's left and top edges to the
// right edge of the drawing (the widest of the full-width regions: the bands and the grids end
// there too) and, for the layouts that open at their design size (Small and Medium on a large
// screen), above the form's bottom. Medium Wide and Large always fill the screen, whose height
// the tables do not know. Controls inside the drawing are placed within it by the plots that show them.
TEST_P(EveryLayout, EveryControlLiesInsideItsForm) {
  // The right limit is the Plot's right edge, not the form width. In Medium Wide and Large the
  // Plot ends at 360 + 18375 = 18735 and 360 + 21015 = 21375, beyond their listed widths of 15240.
  const float right = form.Plot.left() + form.Plot.width();
  // Only these two layouts have their bottom edge checked.
  const bool designSize = GetParam() == LayoutSize::Small || GetParam() == LayoutSize::Medium;
  for (Control* c : form.controls()) {
    switch (c->kind()) {
      case ControlKind::Menu:
      case ControlKind::Timer:
      case ControlKind::DataControl:
      // Menus, timers, data controls and the common dialog have no place on the window to check.
      case ControlKind::CommonDialog: continue;
      default: break;
    }
    // A contained control's coordinates are relative to its container, so they are not compared
    // with the form.
    if (c->container()) continue;
    SCOPED_TRACE(c->displayName().toStdString());
    float l = c->left(), t = c->top(), r = c->left() + c->width(), b = c->top() + c->height();
    // A line has endpoints, not a box. Taking min and max handles a line drawn right to left or
    // bottom to top the same way.
    if (c->kind() == ControlKind::Line) {
      const auto* line = static_cast<const Line*>(c);
      l = std::min(line->x1(), line->x2());
      r = std::max(line->x1(), line->x2());
      t = std::min(line->y1(), line->y2());
      b = std::max(line->y1(), line->y2());
    }
    EXPECT_GE(l, 0);
    EXPECT_GE(t, 0);
    EXPECT_LE(r, right);
    if (designSize) {
      EXPECT_LE(b, form.height());
    }
  }
}

// ---- what differs by layout ----

struct LayoutRow {
  // The layout to build, paired with the values that layout must produce.
  LayoutSize size;
  const char* windowName;
  const char* caption;
  float width, height;
  // Checked against PlotAspect and centringDivisor with FLOAT_EQ, since they are fractional.
  float plotAspect, divisor;
  float listingTop, listingHeight;
  // Row count and row height for the expanded detail grid, checked against the preset's
  // detailRowsExpanded and detailRowHeightExpanded.
  int expandedRows;
  float expandedRowHeight;
  // Row count and row height for the trace state, checked against detailRowsTrace and
  // detailRowHeightTrace.
  int traceRows;
  float traceRowHeight;
};
// One row per layout. Medium and Medium Wide share every listing and row constant and differ in
// width, height and plot aspect. Large alone uses divisor 1.96.
const LayoutRow kLayouts[] = {
    {LayoutSize::Small, "StartFormSmall", "Velmora by Tolvane Labs - Form S", 11760, 7980, 1.451f, 1.88f, 4800, 3125, 5, 240.675f, 5, 240.675f},
    {LayoutSize::Medium, "StartFormMedium", "Velmora by Tolvane Labs - Form M", 15150, 10200, 1.42f, 1.88f, 6120, 4020, 6, 284, 6, 280},
    {LayoutSize::MediumWide, "StartFormMediumW", "Velmora by Tolvane Labs - Form MW", 15240, 10515, 1.77f, 1.88f, 6120, 4020, 6, 284, 6, 280},
    {LayoutSize::Large, "StartFormLarge", "Velmora by Tolvane Labs - Form L", 15240, 10500, 1.764f, 1.96f, 7035, 5145, 8, 285, 8, 285},
};

// Not parameterised: each iteration builds its own dialogs, state and form, so the layouts cannot
// affect one another.
TEST(MainFormLayouts, WindowAndConstantsOfEachLayout) {
  for (const LayoutRow& r : kLayouts) {
    SCOPED_TRACE(r.windowName);
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    MainForm form(state, r.size);
    EXPECT_EQ(form.name(), r.windowName);
    EXPECT_EQ(form.caption(), r.caption);
    // Window sizes are compared exactly, not with a tolerance.
    EXPECT_EQ(form.width(), r.width);
    EXPECT_EQ(form.height(), r.height);
    // The form's preset is the table of constants the handlers read.
    const app::LayoutPreset& p = form.preset;
    EXPECT_FLOAT_EQ(p.PlotAspect, r.plotAspect);
    EXPECT_FLOAT_EQ(p.centringDivisor, r.divisor);
    EXPECT_EQ(p.listingTopCollapsed, r.listingTop);
    EXPECT_EQ(p.listingHeightCollapsed, r.listingHeight);
    EXPECT_EQ(p.detailRowsExpanded, r.expandedRows);
    EXPECT_FLOAT_EQ(p.detailRowHeightExpanded, r.expandedRowHeight);
    EXPECT_EQ(p.detailRowsTrace, r.traceRows);
    EXPECT_FLOAT_EQ(p.detailRowHeightTrace, r.traceRowHeight);
  }
}

// The rows probe each threshold from both sides. Small is maximised at 800×600 but not at 801×600
// or 800×601, and Medium likewise around 1024×768. Medium Wide and Large are maximised even at
// 4000×3000.
TEST(MainFormLayouts, MaximisedAtLoad) {
  const struct {
    LayoutSize size;
    float w, h;
    bool maximised;
  } rows[] = {
      {LayoutSize::Small, 800, 600, true},    {LayoutSize::Small, 801, 600, false},
      {LayoutSize::Small, 800, 601, false},   {LayoutSize::Medium, 1024, 768, true},
      {LayoutSize::Medium, 1025, 768, false}, {LayoutSize::Medium, 1024, 769, false},
      {LayoutSize::MediumWide, 4000, 3000, true}, {LayoutSize::Large, 4000, 3000, true},
  };
  for (const auto& r : rows) {
    // std::to_string prints floats with six decimals, so the trace reads like
    // "800.000000x600.000000".
    SCOPED_TRACE(sizeName(r.size).toStdString() + " " + std::to_string(r.w) + "x" + std::to_string(r.h));
    EXPECT_EQ(layoutPreset(r.size).maximisedAtLoad(r.w, r.h), r.maximised);
  }
}

// Captions and alignments of the object band and the listing headers that change with the layout.
TEST(MainFormLayouts, CaptionsThatDifferByLayout) {
  const struct {
    LayoutSize size;
    const char *medium, *dist, *angle, *height, *curSurf, *head3, *head7;
    // Compared with the int16_t alignment constants, kAlignRight and kAlignCenter.
    int16_t mediumAlign, xyAlign;
  } rows[] = {
      {LayoutSize::Small, "Object Medium", "Dist", "Angle", "Height", "Cur Surf", "Design FL", "Object Dist", kAlignRight, kAlignCenter},
      {LayoutSize::Medium, "Obj Medium", "Obj Dist", "Obj Angle", "Obj Height", "Current Surf", "FL", "Obj Dist", kAlignCenter, kAlignCenter},
      {LayoutSize::MediumWide, "Obj Medium", "Obj Dist", "Obj Angle", "Obj Height", "Current Surface", "Design FL", "Object Dist", kAlignCenter, kAlignRight},
      {LayoutSize::Large, "Obj Medium", "Obj Dist", "Obj Angle", "Obj Height", "Current Surface", "Design FL", "Object Dist", kAlignCenter, kAlignRight},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(sizeName(r.size).toStdString());
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    MainForm form(state, r.size);
    EXPECT_EQ(form.LabelObjectMedium.caption(), r.medium);
    EXPECT_EQ(form.LabelObjDist.caption(), r.dist);
    EXPECT_EQ(form.LabelObjAng.caption(), r.angle);
    EXPECT_EQ(form.LabelObjHt.caption(), r.height);
    EXPECT_EQ(form.LabelCurSurf.caption(), r.curSurf);
    // Listing columns 3 and 7 are the two headers the earlier column test leaves unchecked. Medium
    // shortens column 3 to "FL" and column 7 to "Obj Dist".
    EXPECT_EQ(form.GridListing.column(3).caption(), r.head3);
    EXPECT_EQ(form.GridListing.column(7).caption(), r.head7);
    EXPECT_EQ(form.LabelObjectMedium.alignment(), r.mediumAlign);
    // X-Val and Y-Val always share one alignment: centred in Small and Medium, right-aligned in
    // the two wide layouts.
    EXPECT_EQ(form.LabelXVal.alignment(), r.xyAlign);
    EXPECT_EQ(form.LabelYVal.alignment(), r.xyAlign);
    // The captions that are the same everywhere.
    EXPECT_EQ(form.LabelUnits.caption(), "Units");
    EXPECT_EQ(form.LabelDesignNM.caption(), "Design nm");
    EXPECT_EQ(form.LabelZone.caption(), "Zone ");
    EXPECT_EQ(form.LabelXVal.caption(), "X-Val");
    EXPECT_EQ(form.LabelYVal.caption(), "Y-Val");
  }
}

// Spot checks of single controls, looked up by name alone. Array elements are checked in
// ReadoutPlaces.
TEST(MainFormLayouts, PlacesOfTheRegions) {
  const struct {
    LayoutSize size;
    const char* name;
    float l, t, w, h;
  } rows[] = {
      {LayoutSize::Small, "Plot", 120, 15, 11550, 4020},
      {LayoutSize::Medium, "Plot", 240, 15, 14760, 5235},
      {LayoutSize::MediumWide, "Plot", 360, 15, 18375, 5235},
      {LayoutSize::Large, "Plot", 360, 15, 21015, 6000},
      {LayoutSize::Small, "TextObjectDistance", 1906, 4380, 855, 360},
      {LayoutSize::Medium, "ComboDesignNM", 7680, 5712, 1935, 360},
      {LayoutSize::MediumWide, "TextZone", 11925, 5700, 1455, 375},
      // Y-Val ends inside the band as far as it stands from X-Val: 21375 - 91 and 14996 - 90.
      {LayoutSize::Large, "TextThisY", 19440, 6540, 1844, 405},
      {LayoutSize::Medium, "TextThisY", 13680, 5712, 1226, 360},
      {LayoutSize::Small, "GridDetail", 120, 4813, 11550, 1185},
      {LayoutSize::Large, "GridListing", 360, 8040, 21015, 855},
      {LayoutSize::Medium, "LabelHeader", 240, 8070, 14756, 330},
      {LayoutSize::MediumWide, "LabelTopHeader", 360, 5250, 18375, 405},
      {LayoutSize::Small, "CommandExpand", 120, 4380, 330, 360},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(sizeName(r.size).toStdString() + " " + r.name);
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    MainForm form(state, r.size);
    // Fails with the row's name in the trace if the name is mistyped or missing.
    Control* c = form.control(r.name);
    ASSERT_NE(c, nullptr);
    // Position and size are compared exactly.
    EXPECT_EQ(c->left(), r.l);
    EXPECT_EQ(c->top(), r.t);
    EXPECT_EQ(c->width(), r.w);
    EXPECT_EQ(c->height(), r.h);
  }
}

// Like PlacesOfTheRegions, but for elements of the two readout arrays, looked up by name and
// index.
TEST(MainFormLayouts, ReadoutPlaces) {
  const struct {
    LayoutSize size;
    const char* name;
    int index;
    float l, t, w, h;
  } rows[] = {
      {LayoutSize::Small, "LabelD", 0, 120, 6510, 1110, 195},  // from the list's left edge to its box
      {LayoutSize::Small, "LabelD", 9, 2985, 7194, 2175, 195},  // the longest caption
      {LayoutSize::Small, "TextD", 6, 5160, 6510, 1350, 229},
      {LayoutSize::Small, "TextD", 23, 10080, 7650, 1500, 195},
      {LayoutSize::Medium, "TextD", 0, 2310, 8430, 2055, 330},
      {LayoutSize::Medium, "LabelD", 17, 10665, 9810, 1995, 330},
      {LayoutSize::MediumWide, "TextD", 14, 11640, 8982, 1200, 330},
      {LayoutSize::Large, "LabelD", 6, 7920, 10110, 2715, 330},
      {LayoutSize::Large, "TextD", 21, 17280, 11154, 1755, 330},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(sizeName(r.size).toStdString() + " " + r.name + std::to_string(r.index));
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    MainForm form(state, r.size);
    // Lookup by index. A row naming an index past the array's bounds fails at the ASSERT below.
    Control* c = form.control(r.name, r.index);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->left(), r.l);
    EXPECT_EQ(c->top(), r.t);
    EXPECT_EQ(c->width(), r.w);
    EXPECT_EQ(c->height(), r.h);
  }
}

// Five font groups whose sizes vary by layout, plus two controls, CommandExpand and Plot, whose
// font is the same everywhere. The third Font field is the bold flag.
TEST(MainFormLayouts, FontsByGroup) {
  const struct {
    LayoutSize size;
    float objectBox, units, caption, readout, legend;
  } rows[] = {
      {LayoutSize::Small, 9, 9, 8.25f, 8.25f, 9.75f},
      {LayoutSize::Medium, 9.75f, 9.75f, 9.75f, 9.75f, 12},
      {LayoutSize::MediumWide, 11.25f, 9.75f, 11.25f, 9.75f, 12},
      {LayoutSize::Large, 11.25f, 9.75f, 11.25f, 9.75f, 12},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(sizeName(r.size).toStdString());
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    MainForm form(state, r.size);
    // Two controls from different groups stand for each size. For example, TextObjectMedium and
    // TextThisY share the object-box size.
    EXPECT_EQ(form.TextObjectMedium.font(), (Font{"MS Reference Sans Serif", r.objectBox, false}));
    EXPECT_EQ(form.TextThisY.font(), (Font{"MS Reference Sans Serif", r.objectBox, false}));
    EXPECT_EQ(form.TextUnits.font(), (Font{"MS Reference Sans Serif", r.units, false}));
    EXPECT_EQ(form.ComboDesignNM.font(), (Font{"MS Reference Sans Serif", r.units, false}));
    EXPECT_EQ(form.LabelCurSurf.font(), (Font{"MS Reference Sans Serif", r.caption, true}));
    EXPECT_EQ(form.TextD[12].font(), (Font{"MS Sans Serif", r.readout, false}));
    EXPECT_EQ(form.LabelD[3].font(), (Font{"MS Sans Serif", r.readout, false}));
    EXPECT_EQ(form.LabelHeader.font(), (Font{"MS Sans Serif", r.legend, true}));
    EXPECT_EQ(form.LegendDLC.font(), (Font{"MS Sans Serif", r.legend, true}));
    EXPECT_EQ(form.CommandExpand.font(), (Font{"MS Sans Serif", 12, true}));
    EXPECT_EQ(form.Plot.font(), (Font{"MS Sans Serif", 8.25f, false}));
  }
}

// Columns 1, 3 and 11 are Surf, Medium and Tilt in the detail order above. Their widths grow with
// the layout, except that Medium Wide and Large share a Surf width of 585.
TEST(MainFormLayouts, SurfaceGridColumnWidths) {
  const struct {
    LayoutSize size;
    float surf, medium, tilt;
  } rows[] = {{LayoutSize::Small, 450, 1200, 870}, {LayoutSize::Medium, 480, 1440, 1110},
              {LayoutSize::MediumWide, 585, 1800, 1350}, {LayoutSize::Large, 585, 1875, 2220}};
  for (const auto& r : rows) {
    SCOPED_TRACE(sizeName(r.size).toStdString());
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    MainForm form(state, r.size);
    // Widths are compared exactly.
    EXPECT_EQ(form.GridDetail.column(1).width(), r.surf);
    EXPECT_EQ(form.GridDetail.column(3).width(), r.medium);
    EXPECT_EQ(form.GridDetail.column(11).width(), r.tilt);
  }
}

}  // namespace
